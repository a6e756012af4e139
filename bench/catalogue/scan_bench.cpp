// scanDirectory of 1200 song files of mixed formats against the plain loop.
#include "bench_tree.h"
#include "catalogue/directory_scan.h"
#include "platform/dos/dos.h"

int main() {
    using namespace orventa;
    const auto root = bench::makeTempDir("orventa-scan-bench");
    for (int i = 0; i < SONG_LIMIT; ++i) {
        const auto [extension, bytes] = bench::songOfFormat(i);
        bench::writeFile(root / bench::numberedName('S', i, extension), bytes);
    }
    int songs = 0;
    // A first scan lists the directory afresh; a reload (another filter, a
    // changed title) finds the DOS layer's listing already made.
    bench::compare(
        "scanDirectory, 1200 songs, first scan",
        [&] {
            dos::resetDos();
            dos::mountDrive('A', root.string());
            songs = scanDirectory("A:\\", 0xFFFF);
        },
        [&] { bench::plainWalk(root.string(), false); }, 15);
    bench::compare(
        "scanDirectory, 1200 songs, reload", [&] { songs = scanDirectory("A:\\", 0xFFFF); },
        [&] { bench::plainWalk(root.string(), false); }, 15);
    std::printf("songs listed: %d\n", songs);
    freeSongTable();
    std::filesystem::remove_all(root);
    return 0;
}
