// The launcher's private directory (mode 0700): the key scripts of headless
// runs, and the temporary directory of the core unless the user named one.
// It is removed on every way out: by the launcher when it ends, and by a
// small watcher process, in a session of its own, when the launcher dies any
// other way (a signal, SIGKILL to it or to its whole process group included).
#pragma once

#include <string>

namespace orventa::launcher {

class PrivateDir {
  public:
    PrivateDir() = default;
    ~PrivateDir() { remove(); }
    PrivateDir(const PrivateDir&) = delete;
    PrivateDir& operator=(const PrivateDir&) = delete;

    // Makes the directory under TMPDIR (else /tmp) and starts its watcher:
    // 0, or -1 with a one-line message.
    int create(std::string& errorText);
    void remove();
    const std::string& hostPath() const { return path; }

  private:
    std::string path;
    int watcherPipe = -1;
};

} // namespace orventa::launcher
