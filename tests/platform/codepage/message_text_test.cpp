// Quoted text in messages: control characters escaped, everything else kept.
#include "platform/codepage/message_text.h"

#include <gtest/gtest.h>

namespace orventa::codepage {
namespace {

TEST(EscapedControls, ControlCharactersAreEscapedTheRestKept) {
    // The view carries its length, so the six-byte case goes on past its NUL to 0x7F; a plain
    // literal would end there. Backslashes and bytes from 0x80 up stay as they are, whichever
    // encoding they belong to.
    const struct {
        std::string_view text;
        const char* shown;
    } cases[] = {
        {"A=/home/me/midi", "A=/home/me/midi"},
        {"A=/x\nB=/y", "A=/x\\nB=/y"},
        {"\r\t", "\\r\\t"},
        {std::string_view("\x1b[2J\0\x7f", 6), "\\x1b[2J\\x00\\x7f"},
        {"A:\\MUSIC \xE6\x97\xA5\x93\xFA", "A:\\MUSIC \xE6\x97\xA5\x93\xFA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(escapedControls(c.text), c.shown);
    }
}

} // namespace
} // namespace orventa::codepage
