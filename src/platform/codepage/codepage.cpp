// The iconv descriptors are opened once, before main, and kept: conversions
// run for every directory entry of a scan, so opening one per call would
// dominate.
#include "platform/codepage/codepage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

namespace orventa::codepage {
namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (isOpen()) {
            iconv_close(cd_);
        }
    }

    // Converts the whole input; with dropInvalid a character that does not
    // convert (one UTF-8 sequence) is skipped instead of failing the call.
    // Without a descriptor every conversion fails.
    std::optional<std::string> convert(std::string_view in, bool dropInvalid) {
        if (!isOpen()) {
            return std::nullopt;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[256];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                continue;
            }
            if (!dropInvalid) {
                return std::nullopt;
            }
            skipOneCharacter(src, srcLeft);
        }
        return out;
    }

  private:
    static void skipOneCharacter(char*& src, size_t& left) {
        size_t n = 1;
        while (n < left && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) {
            ++n;
        }
        src += n;
        left -= n;
    }

    bool isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    iconv_t cd_;
};

Converter& toSjis() {
    static Converter c("CP932", "UTF-8");
    return c;
}

Converter& fromSjis() {
    static Converter c("UTF-8", "CP932");
    return c;
}

// Loading a converter's tables needs file descriptors, and the C library
// remembers a load that failed; so both are opened before main, never first
// at a moment when the descriptors have run out.
const bool convertersOpened = (toSjis(), fromSjis(), true);

} // namespace

std::optional<std::string> utf8ToSjis(std::string_view utf8) {
    return toSjis().convert(utf8, false);
}

std::optional<std::string> sjisToUtf8(std::string_view sjis) {
    return fromSjis().convert(sjis, false);
}

std::string utf8ToSjisDropping(std::string_view utf8) {
    return *toSjis().convert(utf8, true);
}

std::string sjis(std::string_view utf8) {
    std::optional<std::string> text = utf8ToSjis(utf8);
    if (!text) {
        std::fprintf(stderr, "orventa: program text has no Shift-JIS form\n");
        std::abort();
    }
    return *text;
}

} // namespace orventa::codepage
