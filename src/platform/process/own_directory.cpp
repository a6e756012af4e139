// The running executable as the kernel names it, so that a program finds
// the programs installed beside it whatever the PATH says.
#include "platform/process/process.h"

#include <unistd.h>

namespace orventa::process {

std::string ownDirectory() {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return ".";
    }
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

} // namespace orventa::process
