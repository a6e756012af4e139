// The headless start of the list program over a folder of 1200 songs, from
// exec to the end of its key script (the list shown, nothing typed), against
// a plain process that lists the same folder and reads the head of every file
// (readdir, fstatat, open, read, close), the baseline. Both are started the
// same way and timed to their exit; medians of alternating runs.
#include "../catalogue/bench_tree.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace bench = orventa::bench;

constexpr int SONGS = 1200;
constexpr int ROUNDS = 31;

// The byte count becomes the exit status: 0 once anything was read, 1 for an empty or unreadable
// folder. That also gives the reads a result that is used.
int plainProcess(const char* dir) {
    DIR* d = opendir(dir);
    if (d == nullptr) {
        return 1;
    }
    char head[600];
    unsigned long sum = 0;
    while (const dirent* e = readdir(d)) {
        struct stat st;
        // The name test comes first, so dot entries cost no fstatat. The stat result only decides
        // whether to skip, but its cost belongs in the baseline.
        if (e->d_name[0] == '.' || fstatat(dirfd(d), e->d_name, &st, 0) != 0) {
            continue;
        }
        const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const ssize_t got = read(fd, head, sizeof head);
            sum += got > 0 ? static_cast<unsigned long>(got) : 0;
            close(fd);
        }
    }
    closedir(d);
    return sum == 0;
}

// A Standard MIDI file whose first track names its title, then holds 2 KB of
// notes, about as long as the heads of real songs.
std::string smfSong(int n) {
    const std::string title = "Overture and March " + std::to_string(n);
    // The explicit length 3 is needed because the literal starts with a NUL, which would otherwise
    // end the string at once. The title length must fit one byte below 128 to be a valid MIDI
    // variable-length number; the longest title here, for song 1199, has 23 characters.
    std::string track = std::string("\x00\xFF\x03", 3) + static_cast<char>(title.size()) + title;
    for (int i = 0; i < 512; ++i) {
        track += std::string("\x00\x90\x3C\x40", 4);
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string smf = "MThd";
    // Header length 6, format 0, one track, 0x60 = 96 ticks per quarter note.
    smf += std::string("\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 10);
    smf += "MTrk";
    // The track length is stored big-endian, high byte first. Song 0 has a 20-character title, so
    // its track is 4 + 20 + 2048 + 4 = 2076 bytes, written as 00 00 08 1C.
    for (int shift = 24; shift >= 0; shift -= 8) {
        smf += static_cast<char>((track.size() >> shift) & 0xFF);
    }
    return smf + track;
}

// Runs args[0] to its exit and returns the wall time in seconds. posix_spawn does not search PATH,
// so args[0] must be a path, and env is the child's whole environment. The pointer arrays borrow
// from both vectors.
double runProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& workDir) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The clock starts after the arrays and file actions are built, so only spawn, run and exit
    // are timed.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the clock would stop while the child
    // still runs.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// Sorts its own copy, leaving the caller's order alone. The list must not be empty; 31 values give
// index 15, with 15 on either side.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // This program is also its own baseline child, so this test must precede the fixture code, or
    // each child would build folders and spawn more children.
    if (argc == 3 && std::string_view(argv[1]) == "--plain") {
        return plainProcess(argv[2]);
    }
    const auto songs = bench::makeTempDir("orventa-start-bench");
    const auto scratch = bench::makeTempDir("orventa-start-scratch");
    for (int i = 0; i < SONGS; ++i) {
        bench::writeFile(songs / bench::numberedName('S', i, ".MID"), smfSong(i));
    }
    bench::writeFile(scratch / "keys", "");
    // An absolute path still holds after the child changes its directory.
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::vector<std::string> core = {ORVENTA_CORE};
    const std::vector<std::string> plain = {self, "--plain", songs.string()};
    std::vector<std::string> env = {
        "ORVENTA_SCREEN=headless",  "ORVENTA_KEYS=" + (scratch / "keys").string(),
        "ORVENTA_DUMP=/dev/null",   "ORVENTA_DRIVES=A=" + songs.string(),
        "HOME=" + scratch.string(), "LANG=C.UTF-8"};
    if (const char* path = std::getenv("PATH")) {
        env.push_back(std::string("PATH=") + path);
    }
    // Untimed warm-up of each, so neither side's first timed run pays for a cold file cache.
    runProcess(core, env, songs.string());
    runProcess(plain, env, songs.string());
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int i = 0; i < ROUNDS; ++i) {
        ours.push_back(runProcess(core, env, songs.string()));
        theirs.push_back(runProcess(plain, env, songs.string()));
    }
    std::printf("headless start over %d songs, median of %d runs\n", SONGS, ROUNDS);
    std::printf("  plain readdir+stat+open+read process (baseline): %7.2f ms\n",
                median(theirs) * 1e3);
    std::printf("  orventa-core to the end of its key script:       %7.2f ms  ratio %.2f (goal "
                "<= 1.30)\n",
                median(ours) * 1e3, median(ours) / median(theirs));
    std::filesystem::remove_all(songs);
    std::filesystem::remove_all(scratch);
    return 0;
}
