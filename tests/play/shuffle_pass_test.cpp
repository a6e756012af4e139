// The shuffle pass over the play list file: the song pairs in a new order,
// everything else as written; files it does not take for one of ours, and a
// rewrite that fails, leave the file byte for byte as it was.
#include "catalogue/random_numbers.h"
#include "contract/play_files.h"
#include "platform/dos/file_seam.h"
#include "play/shuffle_pass.h"
#include "play_fixture.h"

#include <algorithm>
#include <cerrno>

namespace orventa {
namespace {

namespace fs = std::filesystem;
using test::PlayFixture;

class ShufflePass : public PlayFixture {
  protected:
    inline static const std::string PLAY_FILE = std::string("A:\\TOOLS\\") + PLAY_FILE_NAME;

    // A play list of n song pairs, line A "DR:A:\Dk\", line B "SONGk.MID".
    static std::string playList(int n) {
        std::string text = "NOREPMODE\r\nRANDOMMODE\r\n";
        for (int k = 1; k <= n; ++k) {
            text += "DR:A:\\D" + std::to_string(k) + "\\\r\nSONG" + std::to_string(k) + ".MID\r\n";
        }
        return text + "DR:A:\\MUSIC\r\nEND:\r\n";
    }

    // The text as a text stream reads it.
    static std::string linesOf(std::string bytes) {
        std::erase(bytes, '\r');
        return bytes;
    }
};

TEST_F(ShufflePass, OneOrTwoSongsKeepTheirOrder) {
    for (int n : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(n) + " songs");
        writeHost(PLAY_FILE, playList(n));
        EXPECT_EQ(shufflePlayList(), 0);
        EXPECT_EQ(readHost(PLAY_FILE), playList(n));
    }
}

// Each pair moves whole; the mode lines and the end pair stay where they are.
// Intended: every step exchanges two different pairs, so three sweeps over
// three songs make nine exchanges, an odd permutation; the new order is one
// of the three that exchange two songs, never the old one or a rotation.
TEST_F(ShufflePass, ThreeSongsComeOutWithTwoOfThemExchanged) {
    std::set<std::string> orders;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        seedRandom(seed);
        writeHost(PLAY_FILE, playList(3));
        ASSERT_EQ(shufflePlayList(), 0);
        std::optional<PlayListPairs> list = parsePlayList(linesOf(readHost(PLAY_FILE)));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->modeLines[0], "NOREPMODE");
        ASSERT_EQ(list->pairs.size(), 4u);
        EXPECT_EQ(list->pairs[3].first, "DR:A:\\MUSIC");
        std::string order;
        for (int i = 0; i < 3; ++i) {
            const std::string digit = list->pairs[i].first.substr(7, 1);
            EXPECT_EQ(list->pairs[i].second, "SONG" + digit + ".MID");
            order += digit;
        }
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "123");
        orders.insert(order);
    }
    EXPECT_EQ(orders, (std::set<std::string>{"132", "213", "321"}));
}

// The exchange partner of position i is (n * r) / 32768, drawn again while it
// is i itself, in three sweeps: the orders that these seeds give.
TEST_F(ShufflePass, TheOrderFollowsTheGenerator) {
    for (const auto& [seed, order] : {std::pair{1u, "41235"}, std::pair{2u, "52134"}}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        seedRandom(seed);
        writeHost(PLAY_FILE, playList(5));
        ASSERT_EQ(shufflePlayList(), 0);
        std::optional<PlayListPairs> list = parsePlayList(linesOf(readHost(PLAY_FILE)));
        ASSERT_TRUE(list);
        std::string songs;
        for (int i = 0; i < 5; ++i) {
            songs += list->pairs[i].second.substr(4, 1);
        }
        EXPECT_EQ(songs, order);
    }
}

TEST_F(ShufflePass, FilesNotOfOursAreLeftAsTheyWere) {
    const std::string longLine(PLAY_LIST_LINE_MAX, 'x');
    std::string noEnd = playList(3);
    noEnd.resize(noEnd.size() - std::string("END:\r\n").size());
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    };
    const Case cases[] = {
        {"a line at the limit", "A\r\nB\r\n" + longLine + "\r\nX\r\nDR:A:\\\r\nEND:\r\n", 0},
        {"a line over the limit", "A\r\nB\r\n" + longLine + "x\r\nX\r\nDR:A:\\\r\nEND:\r\n", 1},
        {"no end pair", noEnd, 1},
        {"END: as a line A", "A\r\nB\r\nEND:\r\n", 1},
        {"only the mode lines", "NOREPMODE\r\nNORANDMODE\r\n", 1},
        {"an empty file", "", 1},
        {"1200 songs", playList(PLAY_LIST_PAIRS_MAX), 0},
        {"1201 songs", playList(PLAY_LIST_PAIRS_MAX + 1), 1},
        {"a last line without its line end", "A\r\nB\r\nDR:A:\\\r\nEND:", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeHost(PLAY_FILE, c.bytes);
        EXPECT_EQ(shufflePlayList(), c.result);
        if (c.result == 1) {
            EXPECT_EQ(readHost(PLAY_FILE), c.bytes);
        }
    }
    fs::remove(host(PLAY_FILE));
    EXPECT_EQ(shufflePlayList(), 1);
    EXPECT_FALSE(exists(PLAY_FILE)) << "a missing file is not made";
}

TEST_F(ShufflePass, AFailedRewriteLeavesTheOldFile) {
    const std::string old = playList(5);
    for (int n = 1;; ++n) {
        SCOPED_TRACE("call " + std::to_string(n));
        writeHost(PLAY_FILE, old);
        dos::FailingFileSeam failing(n, EIO, dos::CALL_MUTATING | dos::CALL_READ);
        int result;
        {
            dos::ScopedFileSeam seam(failing);
            result = shufflePlayList();
        }
        const std::string now = readHost(PLAY_FILE);
        for (const std::string& name : namesIn("A:\\TOOLS")) {
            EXPECT_NE(name[0], '.') << "a temporary is left: " << name;
        }
        if (!failing.failed()) {
            EXPECT_EQ(result, 0);
            break;
        }
        if (result == 0) {
            // A failed close of the file that was read.
            EXPECT_TRUE(parsePlayList(linesOf(now)));
        } else {
            EXPECT_EQ(now, old);
        }
    }
}

} // namespace
} // namespace orventa
