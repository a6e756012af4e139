// A directory scan as the catalogue makes one: 1200 files found with
// find-first/find-next, each opened, its first 600 bytes read, closed. The
// same scan with plain POSIX calls (readdir, fstatat for the time stamp and
// size that a DOS search hands over, open, read, close) is the baseline.
// A second case lists folders of 10,000, 20,000 and 40,000 names that share
// one alias base, where every name needs an alias, against the plain
// readdir+fstatat loop over the same folder: the ratio stays level when the
// aliases grow as the walk does. The names share one source (LONGNAME_00001
// ...) or, harder, a hundred sources that meet in the cut base (LONGNA00_...
// to LONGNA99_..., all LONGNA~N).
// Prints the median time of each and their ratio; measures, never fails.
#include "platform/dos/dos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace dos = orventa::dos;

constexpr int FILES = 1200;
constexpr int ROUNDS = 31;
constexpr std::size_t HEAD_BYTES = 600;
constexpr int COLLIDING_SIZES[] = {10000, 20000, 40000};
constexpr int COLLIDING_ROUNDS = 7;

std::string makeTempDir() {
    std::string dir = (std::filesystem::temp_directory_path() / "orventa-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return dir;
}

std::string makeCollection() {
    std::string dir = makeTempDir();
    std::string body(2048, 'x');
    for (int i = 0; i < FILES; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/SONG%04d.MID", i);
        FILE* f = std::fopen((dir + name).c_str(), "wb");
        if (f == nullptr || std::fwrite(body.data(), 1, body.size(), f) != body.size() ||
            std::fclose(f) != 0) {
            std::perror("fixture");
            std::exit(1);
        }
    }
    return dir;
}

// Empty files: the listing, not the reading, is measured.
struct NameShape {
    const char* label;
    const char* format; // of the number, and of the number modulo 100
};
constexpr NameShape SHAPES[] = {
    {"one source", "/LONGNAME_%2$05d.MID"},
    {"100 sources, one cut base", "/LONGNA%1$02d_%2$05d.MID"},
};

std::string makeCollidingFolder(int files, const char* format) {
    std::string dir = makeTempDir();
    for (int i = 1; i <= files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, format, i % 100, i);
        int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || close(fd) != 0) {
            std::perror("fixture");
            std::exit(1);
        }
    }
    return dir;
}

// Keeps the compiler from dropping the reads.
unsigned long sink = 0;

void scanPlain(const std::string& dir, bool withStat) {
    DIR* d = opendir(dir.c_str());
    char head[HEAD_BYTES];
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        struct stat st;
        if (withStat && fstatat(dirfd(d), e->d_name, &st, 0) != 0) {
            continue;
        }
        int fd = open((dir + "/" + e->d_name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        sink += static_cast<unsigned long>(read(fd, head, sizeof head));
        close(fd);
    }
    closedir(d);
}

void scanLayer() {
    dos::FindData found;
    char head[HEAD_BYTES];
    for (int rc = dos::findFirst("A:\\*.*", 0x21, found); rc == 0; rc = dos::findNext(found)) {
        dos::DosFile* f = dos::openFile("A:\\" + found.name, "rb");
        if (f == nullptr) {
            continue;
        }
        sink += dos::readFile(head, sizeof head, f);
        dos::closeFile(f);
    }
}

void listPlain(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
        struct stat st;
        if (e->d_name[0] != '.' && fstatat(dirfd(d), e->d_name, &st, 0) == 0) {
            sink += static_cast<unsigned long>(st.st_size) + 1;
        }
    }
    closedir(d);
}

void listLayer() {
    dos::FindData found;
    for (int rc = dos::findFirst("A:\\*.*", 0x21, found); rc == 0; rc = dos::findNext(found)) {
        sink += found.name.size();
    }
}

template <typename Scan> double timeOnce(Scan scan) {
    auto start = Clock::now();
    scan();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    std::string dir = makeCollection();
    std::vector<double> plain, plainNoStat, cold, warm;
    for (int round = 0; round < ROUNDS; ++round) {
        plain.push_back(timeOnce([&] { scanPlain(dir, true); }));
        plainNoStat.push_back(timeOnce([&] { scanPlain(dir, false); }));
        // Cold: the layer lists the directory in this scan.
        dos::resetDos();
        dos::mountDrive('A', dir);
        cold.push_back(timeOnce(scanLayer));
        // Warm: the listing is cached and only checked against the directory.
        warm.push_back(timeOnce(scanLayer));
    }
    double base = median(plain);
    std::printf("dos scan of %d files, median of %d rounds\n", FILES, ROUNDS);
    std::printf("  plain readdir+fstatat+open/read/close  %9.0f us\n", base);
    std::printf("  plain readdir+open/read/close          %9.0f us\n", median(plainNoStat));
    std::printf("  layer, directory listed in the scan    %9.0f us  ratio %.2f\n", median(cold),
                median(cold) / base);
    std::printf("  layer, directory listing cached        %9.0f us  ratio %.2f\n", median(warm),
                median(warm) / base);
    std::printf("  (ratio against the plain loop without fstatat: %.2f cold, %.2f warm)\n",
                median(cold) / median(plainNoStat), median(warm) / median(plainNoStat));
    std::filesystem::remove_all(dir);

    for (const NameShape& shape : SHAPES) {
        for (int files : COLLIDING_SIZES) {
            std::string colliding = makeCollidingFolder(files, shape.format);
            std::vector<double> plainList, layerList;
            for (int round = 0; round < COLLIDING_ROUNDS; ++round) {
                plainList.push_back(timeOnce([&] { listPlain(colliding); }));
                dos::resetDos();
                dos::mountDrive('A', colliding);
                layerList.push_back(timeOnce(listLayer));
            }
            std::printf("listing of %d names sharing one alias base (%s), median of %d rounds\n",
                        files, shape.label, COLLIDING_ROUNDS);
            std::printf("  plain readdir+fstatat                  %9.0f us\n", median(plainList));
            std::printf("  layer find-first/next, listed cold     %9.0f us  ratio %.2f\n",
                        median(layerList), median(layerList) / median(plainList));
            std::filesystem::remove_all(colliding);
        }
    }
    return sink == 0;
}
