#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace orventa::codepage {
namespace {

// The converters are ready before the program can run out of descriptors:
// with none left, conversions still work.
TEST(Codepage, ConvertsWithNoDescriptorLeft) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        rlimit none = limit;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &none);
        bool works = utf8ToSjis("日") == std::optional<std::string>("\x93\xfa") &&
                     sjisToUtf8("\x93\xfa") == std::optional<std::string>("日");
        _exit(works ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the conversion ended the program";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace orventa::codepage
