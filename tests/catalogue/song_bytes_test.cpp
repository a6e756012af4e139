// The byte reader the title readers, the title writers and the player share.
#include "catalogue/song_bytes.h"

#include <gtest/gtest.h>
#include <span>
#include <string_view>

namespace orventa {
namespace {

constexpr std::string_view BYTES("MThd\x00\x00\x00\x06\xFF\x80", 10);

TEST(SongBytes, BigEndianNumbersReadZeroPastTheEnd) {
    struct Case {
        std::size_t offset;
        int count;
        std::uint32_t value;
    };
    const Case cases[] = {
        {4, 4, 6},        {8, 2, 0xFF80},     {8, 1, 0xFF},
        {7, 3, 0x06FF80}, {8, 4, 0xFF800000}, // the two bytes after the end are zeros
        {10, 4, 0},       {1000, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", " << c.count << " bytes");
        EXPECT_EQ(bigEndianAt(BYTES, c.offset, c.count), c.value);
    }
}

TEST(SongBytes, TextAtAnOffsetNeverMatchesPastTheEnd) {
    EXPECT_TRUE(hasBytesAt(BYTES, 0, "MThd"));
    EXPECT_FALSE(hasBytesAt(BYTES, 1, "MThd"));
    EXPECT_TRUE(hasBytesAt(BYTES, 4, std::string_view("\x00\x00", 2)));
    // Past the end are zeros, never the text.
    EXPECT_FALSE(hasBytesAt(BYTES, 8, std::string_view("\xFF\x80\x01", 3)));
    EXPECT_TRUE(hasBytesAt(BYTES, 8, std::string_view("\xFF\x80\x00", 3)));
}

TEST(SongBytes, AFileHeadSpanReadsAsItsBytes) {
    const unsigned char head[] = {0x12, 0x34};
    const std::span<const unsigned char> bytes(head);
    EXPECT_EQ(bigEndianAt(bytes, 0, 2), 0x1234u);
    EXPECT_EQ(byteAt(bytes, 2), 0);
}

} // namespace
} // namespace orventa
