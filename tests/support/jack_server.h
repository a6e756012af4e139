// A JACK server of a test's own on the dummy driver, and a receiving MIDI
// port on it that keeps what arrives with its arrival time. The server has
// its own name, is made the default of this process (JACK_DEFAULT_SERVER)
// and is stopped with the fixture; it dies with the test if the test dies.
// Header-only, for tests and benchmarks.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orventa::test {

inline void quietJack(const char*) {}

// jackd on PATH, or empty.
inline std::string jackdPath() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/jackd";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return {};
}

class JackServer {
  public:
    static constexpr int SAMPLE_RATE = 48000;

    // JACK keeps at most SLOTS servers in its registry, and frees the entry
    // of one that died unstopped only when a server of the same name starts:
    // the names are taken from that many, the first free one.
    static constexpr int SLOTS = 8;

    explicit JackServer(int periodFrames = 32) : period(periodFrames) {
        jack_set_error_function(quietJack);
        jack_set_info_function(quietJack);
        std::string jackd = jackdPath();
        if (jackd.empty()) {
            whyNot = "jackd is not installed (Debian's jackd2)";
            return;
        }
        for (int slot = 0; slot < SLOTS; ++slot) {
            name = "orventa-test-" + std::to_string(slot);
            if (start(jackd)) {
                setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
                return;
            }
            if (pid > 0) {
                whyNot = "jackd " + name + " did not start";
                return;
            }
        }
        whyNot = "jackd did not start: JACK's " + std::to_string(SLOTS) + " servers are in use";
    }

    ~JackServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool running() const { return whyNot.empty(); }

    // The period's length, for what a benchmark reports.
    double periodMs() const { return 1000.0 * period / SAMPLE_RATE; }

    std::string name;
    std::string whyNot; // empty while it runs

  private:
    // Whether the server runs; pid stays -1 when it ended at once (its name
    // is taken).
    bool start(const std::string& jackd) {
        if (answers()) {
            return false; // another's
        }
        std::string periodText = std::to_string(period);
        std::string rateText = std::to_string(SAMPLE_RATE);
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int devNull = ::open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            // A loaded machine must not make the server drop a slow client.
            execl(jackd.c_str(), "jackd", "-n", name.c_str(), "-t", "2000", "-d", "dummy", "-r",
                  rateText.c_str(), "-p", periodText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid > 0 && waitReady();
    }

    bool answers() const {
        jack_status_t status{};
        jack_client_t* client = jack_client_open(
            "orventa-test-wait", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
            &status, name.c_str());
        if (client != nullptr) {
            jack_client_close(client);
        }
        return client != nullptr;
    }

    bool ended() {
        int state = 0;
        if (waitpid(pid, &state, WNOHANG) == pid) {
            pid = -1;
        }
        return pid == -1;
    }

    // A server of that name that answers must be this one: another's makes
    // this one end.
    bool waitReady() {
        for (int i = 0; i < 500; ++i) {
            if (answers()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return !ended();
            }
            if (ended()) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    int period;
    pid_t pid = -1;
};

// A message as it arrived: milliseconds since the receiver opened.
struct ReceivedMidi {
    double ms;
    std::vector<uint8_t> bytes;
};

// What every stop ends with: All Sound Off and Reset All Controllers on
// each channel in turn.
inline std::vector<std::vector<uint8_t>> controllersOff() {
    std::vector<std::vector<uint8_t>> messages;
    for (uint8_t channel = 0; channel < 16; ++channel) {
        messages.push_back({static_cast<uint8_t>(0xB0 | channel), 120, 0});
        messages.push_back({static_cast<uint8_t>(0xB0 | channel), 121, 0});
    }
    return messages;
}

// The input port "orventa-receiver:in" on the default JACK server; SysEx
// is kept, clock and active sensing are not. JACK's thread never waits for
// the test's: what arrives goes into slots published by a count.
class MidiReceiver {
  public:
    static constexpr const char* PORT_NAME = "orventa-receiver:in";
    static constexpr std::size_t SLOTS = 4096;
    static constexpr std::size_t BYTES_MAX = 32;

    MidiReceiver() : in(RtMidi::UNIX_JACK, "orventa-receiver") {
        in.ignoreTypes(false, true, true);
        in.setCallback(onMessage, this);
        in.openVirtualPort("in");
    }

    std::vector<ReceivedMidi> received() const {
        std::vector<ReceivedMidi> messages;
        std::size_t count = filled.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = slots[i];
            messages.push_back({slot.ms, {slot.bytes.begin(), slot.bytes.begin() + slot.size}});
        }
        return messages;
    }

    // Whether count messages have come within timeoutMs.
    bool waitFor(std::size_t count, int timeoutMs = 5000) const {
        for (int waited = 0; waited < timeoutMs; waited += 5) {
            if (filled.load() >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return filled.load() >= count;
    }

  private:
    struct Slot {
        double ms;
        std::array<uint8_t, BYTES_MAX> bytes;
        std::size_t size;
    };

    static void onMessage(double, std::vector<unsigned char>* message, void* data) {
        auto* self = static_cast<MidiReceiver*>(data);
        std::size_t count = self->filled.load(std::memory_order_relaxed);
        if (count == SLOTS) {
            return;
        }
        Slot& slot = self->slots[count];
        slot.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            self->opened)
                      .count();
        slot.size = std::min(message->size(), BYTES_MAX);
        std::copy_n(message->begin(), slot.size, slot.bytes.begin());
        self->filled.store(count + 1, std::memory_order_release);
    }

    std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
    std::vector<Slot> slots = std::vector<Slot>(SLOTS);
    std::atomic<std::size_t> filled{0};
    RtMidiIn in;
};

} // namespace orventa::test
