// Memory the cache build keeps, per file it walks: the heap in use after a
// build of a tree against before it, over trees that differ in files that
// are no songs and in songs. The plain walk (bench_tree.h) keeps nothing, so
// its growth, measured the same way in the same run, is the baseline.
#include "bench_tree.h"
#include "catalogue/cache_files.h"
#include "platform/dos/dos.h"

#include <malloc.h>

namespace {

using namespace orventa;

// dirs folders of 100 files, songs of them songs in each.
std::filesystem::path makeTree(int dirs, int songs) {
    const auto root = bench::makeTempDir("orventa-memory-bench");
    const std::string otherBytes(700, 'o');
    for (int dir = 0; dir < dirs; ++dir) {
        const auto sub = root / bench::numberedName('D', dir / 50) / bench::numberedName('E', dir);
        std::filesystem::create_directories(sub);
        for (int i = 0; i < 100; ++i) {
            if (i < songs) {
                const auto [extension, bytes] = bench::songOfFormat(i);
                bench::writeFile(sub / bench::numberedName('S', i, extension), bytes);
            } else {
                bench::writeFile(sub / bench::numberedName('F', i, ".TXT"), otherBytes);
            }
        }
    }
    return root;
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// The heap the run leaves in use, from a fresh DOS layer.
template <typename Run> long long growthOf(Run run) {
    dos::resetDos();
    malloc_trim(0);
    const std::size_t before = heapInUse();
    run();
    return static_cast<long long>(heapInUse()) - static_cast<long long>(before);
}

struct Tree {
    const char* label;
    int dirs;
    int songs; // per folder of 100
};

} // namespace

int main() {
    const auto cache = bench::makeTempDir("orventa-memory-cache");
    songTable.startDir = "C:\\";
    songTable.songLimit = 30000;
    CacheBuildObserver quiet;
    const Tree trees[] = {
        {"10,000 files, no songs", 100, 0},
        {"30,000 files, no songs", 300, 0},
        {"10,000 files, 1,000 songs", 100, 10},
    };
    long long ours[3];
    long long plain[3];
    for (int t = 0; t < 3; ++t) {
        const auto root = makeTree(trees[t].dirs, trees[t].songs);
        ours[t] = growthOf([&] {
            dos::mountDrive('A', root.string());
            dos::mountDrive('C', cache.string());
            buildCache("A", quiet);
        });
        plain[t] = growthOf([&] { bench::plainWalk(root.string(), true); });
        std::printf("%-26s build keeps %10lld bytes, plain walk %6lld bytes\n", trees[t].label,
                    ours[t], plain[t]);
        std::filesystem::remove_all(root);
    }
    std::printf("growth per file walked that is no song: %.1f bytes (plain walk %.1f)\n",
                double(ours[1] - ours[0]) / 20000, double(plain[1] - plain[0]) / 20000);
    std::printf("growth per song found:                  %.1f bytes (plain walk %.1f)\n",
                double(ours[2] - ours[0]) / 1000, double(plain[2] - plain[0]) / 1000);
    std::filesystem::remove_all(cache);
    return 0;
}
