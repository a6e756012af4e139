#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

namespace orventa::codepage {
namespace {

TEST(Codepage, RoundTripsJapaneseThroughCp932) {
    struct Case {
        const char* utf8;
        const char* sjis;
    } cases[] = {
        {"ソート中", "\x83\x5c\x81\x5b\x83\x67\x92\x86"},
        {"～", "\x81\x60"}, // CP932, not JIS: wave dash is U+FF5E
        {"－", "\x81\x7c"},
        {"①", "\x87\x40"}, // NEC row 13
        {"ｱ", "\xb1"},
        {"A:\\", "A:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToSjis(c.utf8), std::optional<std::string>(c.sjis));
        EXPECT_EQ(sjisToUtf8(c.sjis), std::optional<std::string>(c.utf8));
    }
}

TEST(Codepage, RefusesWhatHasNoFormOnTheOtherSide) {
    EXPECT_EQ(utf8ToSjis("a😀b"), std::nullopt);
    EXPECT_EQ(utf8ToSjis("\xff"), std::nullopt);
    EXPECT_EQ(sjisToUtf8("\x82"), std::nullopt); // a lone lead byte
}

TEST(Codepage, DroppingConversionKeepsTheRest) {
    EXPECT_EQ(utf8ToSjisDropping("a😀b日"), "ab\x93\xfa");
}

} // namespace
} // namespace orventa::codepage
