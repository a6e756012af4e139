// The cache build with its progress window over a tree of 20,000 files, few
// of them songs, against the plain walk of the same tree.
#include "bench_tree.h"
#include "browse/cache_progress.h"
#include "catalogue/cache_files.h"
#include "platform/dos/dos.h"
#include "screen/text_screen.h"

int main() {
    using namespace orventa;
    const auto root = bench::makeTempDir("orventa-build-bench");
    const auto cache = bench::makeTempDir("orventa-build-cache");
    // Half of the other files have excluded extensions; the rest are opened
    // and refused by the content test.
    const char* others[] = {".TXT", ".DOC", ".C", ".H", ".WAV", ".PNG", ".XYZ", ".ZIP"};
    const std::string otherBytes(4096, 'o');
    int file = 0;
    for (int dir = 0; dir < 200; ++dir) {
        const auto sub = root / bench::numberedName('D', dir / 20) / bench::numberedName('E', dir);
        std::filesystem::create_directories(sub);
        for (int i = 0; i < 100; ++i, ++file) {
            if (file % 100 == 0) {
                const auto [extension, bytes] = bench::songOfFormat(file / 100);
                bench::writeFile(sub / bench::numberedName('S', file, extension), bytes);
            } else {
                bench::writeFile(sub / bench::numberedName('F', file, others[file % 8]),
                                 otherBytes);
            }
        }
    }
    initScreen();
    songTable.startDir = "C:\\";
    int result = 0;
    bench::compare(
        "buildCache, 20000 files",
        [&] {
            dos::resetDos();
            dos::mountDrive('A', root.string());
            dos::mountDrive('C', cache.string());
            result = buildCacheWithProgress("A");
        },
        [&] { bench::plainWalk(root.string(), true); }, 9);
    std::printf("build result %d, songs written: %d\n", result, cacheBuildState.songsWritten);
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(cache);
    return 0;
}
