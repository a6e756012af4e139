// The adapter's run: check the song, choose the output, play, log.
// Messages go to stderr while no screen is shown, one line each.
#include "player/player.h"

#include "convert/song_conversion.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "player/now_playing.h"
#include "player/player_switches.h"
#include "player/smf_file.h"
#include "player/synth_playback.h"
#include "player/wav_file.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>

namespace orventa::player {
namespace {

constexpr int BLOCK_FRAMES = 512;
// After the last event the sound dies away until it falls below the level
// of SILENCE, for at most this long: a WAV keeps the whole decay, a live song
// does not keep the next one waiting.
constexpr int WAV_TAIL_FRAMES_MAX = 3 * SAMPLE_RATE;
constexpr int LIVE_TAIL_FRAMES_MAX = SAMPLE_RATE;
constexpr int SILENCE = 64;
constexpr int SCREEN_UPDATE_MS = 50;
constexpr uint16_t KEY_ESC = 0x001B;
constexpr uint16_t KEY_SPACE = 0x3420;

// General MIDI fonts, best first.
constexpr std::array<const char*, 2> SOUND_FONTS = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// A song ready for the synthesizer: the SMF's bytes (the SMF part of the
// file, or its conversion) and the title the screen shows.
struct PreparedSong {
    std::string bytes;
    SmfInfo info;
    std::string sjisTitle;
};

std::string hostText(std::string_view sjis) {
    return codepage::sjisToUtf8(sjis).value_or(std::string(sjis));
}

void say(const std::string& dosPath, const std::string& message) {
    std::fprintf(stderr, "orventa: %s: %s\n", hostText(dosPath).c_str(), message.c_str());
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

void logCall(int code, const std::string& dosPath, const std::vector<std::string>& args,
             const PlayerSwitches& switches) {
    const char* logPath = std::getenv("ORVENTA_PLAYER_LOG");
    if (logPath == nullptr || logPath[0] == '\0') {
        return;
    }
    std::vector<std::string> given;
    for (const std::string& arg : args) {
        if (!arg.empty() && arg[0] == '/') {
            given.push_back(arg);
        }
    }
    std::string line = std::to_string(code) + "\t" + hostText(dosPath) + "\t" +
                       hostText(joined(given)) + "\t" + hostText(joined(switches.applied)) + "\n";
    int fd = open(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // One write per line keeps lines whole when calls share the log.
        if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            std::fprintf(stderr, "orventa: the player log %s is not written whole\n", logPath);
        }
        close(fd);
    }
}

bool interactive(const AudioChoice& audio, const PlayerSwitches& switches) {
    const char* screen = std::getenv("ORVENTA_SCREEN");
    bool headless = screen != nullptr && std::string_view(screen) == "headless";
    return !headless && !switches.hideScreen && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) &&
           (audio.output == AudioOutput::Auto || audio.output == AudioOutput::Null);
}

bool silent(const int16_t* stereo, int frames) {
    for (int i = 0; i < frames * 2; ++i) {
        if (stereo[i] > SILENCE || stereo[i] < -SILENCE) {
            return false;
        }
    }
    return true;
}

// Renders the song and its dying sound; sink gets each block. paced keeps
// to real time. stopCode is read between blocks: a value other than -1 ends
// the rendering with that code.
template <typename Sink>
void renderSong(SongPlayback& playback, bool paced, const std::atomic<int>& stopCode, Sink sink) {
    int16_t block[BLOCK_FRAMES * 2];
    auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    int tail = 0;
    const int tailMax = paced ? LIVE_TAIL_FRAMES_MAX : WAV_TAIL_FRAMES_MAX;
    while (stopCode.load() == -1 && tail < tailMax) {
        bool songLeft = !playback.songEnded();
        playback.render(block, BLOCK_FRAMES);
        sink(block, BLOCK_FRAMES);
        frames += BLOCK_FRAMES;
        if (!songLeft) {
            tail = silent(block, BLOCK_FRAMES) ? tailMax : tail + BLOCK_FRAMES;
        }
        if (paced) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(frames * 1000000 / SAMPLE_RATE));
        }
    }
}

// Shows the screen and reads ESC and SPACE until the song has played.
int watchSong(SongPlayback& playback, const NowPlayingText& text, const PlayerSwitches& switches,
              const std::function<bool()>& finished) {
    bool shown = openNowPlaying(text) == 0;
    int code = PLAYED;
    while (!finished()) {
        if (!shown) {
            std::this_thread::sleep_for(std::chrono::milliseconds(SCREEN_UPDATE_MS));
            continue;
        }
        updateNowPlaying(playback.elapsedSeconds(), playback.totalSeconds(),
                         playback.takeActivity());
        uint16_t key = pollPlayerKey(SCREEN_UPDATE_MS);
        if (key == KEY_ESC || key == KEY_SPACE) {
            code = key == KEY_ESC ? STOPPED : PLAYED;
            playback.stop();
            break;
        }
    }
    if (shown && code == PLAYED && switches.waitKeyAfterPlay && finished()) {
        showAfterPlayPrompt();
        code = waitPlayerKey() == KEY_ESC ? STOPPED : PLAYED;
    }
    if (shown) {
        closeNowPlaying();
    }
    return code;
}

int playToWav(SongPlayback& playback, const AudioChoice& audio, const std::string& dosPath) {
    std::string base(codepage::splitPath(dosPath).name);
    std::string target = audio.wavDir + "/" + hostText(base) + ".wav";
    WavFile wav;
    if (wav.open(target, SAMPLE_RATE) != 0) {
        say(dosPath, "cannot write " + target + " (ORVENTA_AUDIO=wav:DIR)");
        return NO_OUTPUT;
    }
    std::atomic<int> never{-1};
    playback.startRendering();
    renderSong(playback, false, never,
               [&](const int16_t* block, int frames) { wav.write(block, frames); });
    if (wav.commit() != 0) {
        say(dosPath, "cannot write " + target + " (ORVENTA_AUDIO=wav:DIR)");
        return NO_OUTPUT;
    }
    return PLAYED;
}

int playLive(SongPlayback& playback, const AudioChoice& audio, const PlayerSwitches& switches,
             const NowPlayingText& text, const std::string& dosPath) {
    bool watched = interactive(audio, switches);
    if (audio.output == AudioOutput::Auto) {
        std::string errorText;
        if (playback.startWithAudioDriver(errorText) != 0) {
            say(dosPath, errorText);
            return NO_OUTPUT;
        }
        // The driver plays on while the last notes die away.
        auto finished = [&, endedAt =
                                std::optional<std::chrono::steady_clock::time_point>()]() mutable {
            if (!playback.songEnded()) {
                return false;
            }
            auto now = std::chrono::steady_clock::now();
            endedAt = endedAt.value_or(now);
            return !playback.playing() ||
                   now - *endedAt >
                       std::chrono::milliseconds(1000 * LIVE_TAIL_FRAMES_MAX / SAMPLE_RATE);
        };
        if (watched) {
            return watchSong(playback, text, switches, finished);
        }
        while (!finished()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(SCREEN_UPDATE_MS));
        }
        return PLAYED;
    }
    std::atomic<int> stopCode{-1};
    std::atomic<bool> done{false};
    playback.startRendering();
    if (!watched) {
        renderSong(playback, true, stopCode, [](const int16_t*, int) {});
        return PLAYED;
    }
    std::thread renderer([&] {
        renderSong(playback, true, stopCode, [](const int16_t*, int) {});
        done = true;
    });
    int code = watchSong(playback, text, switches, [&] { return done.load(); });
    stopCode = code;
    renderer.join();
    return code;
}

// Reads the song and makes it a Standard MIDI file: PLAYED when it is
// ready, else NOT_PLAYABLE with its line said.
int prepareSong(const std::string& dosPath, PreparedSong& song) {
    std::optional<std::string> hostPath = dos::hostPathOf(dosPath);
    std::optional<std::string> bytes = hostPath ? readSongFile(*hostPath) : std::nullopt;
    if (!bytes) {
        say(dosPath, "cannot open the song");
        return NOT_PLAYABLE;
    }
    std::string errorText;
    const convert::SongFormat* format = nullptr;
    std::optional<std::string> smf =
        convert::convertToSmf(*bytes, codepage::splitPath(dosPath).ext, errorText, &format);
    std::optional<SmfInfo> info = smf ? readSmf(*smf) : std::nullopt;
    if (!info) {
        say(dosPath, smf ? "not a Standard MIDI file" : errorText);
        return NOT_PLAYABLE;
    }
    song.sjisTitle =
        format->readTitle != nullptr ? convert::titleOfSong(*format, *bytes, dosPath) : info->title;
    song.info = *info;
    song.bytes = std::move(*smf);
    return PLAYED;
}

int playSong(const std::string& dosPath, const PlayerSwitches& switches, const AudioChoice& audio) {
    PreparedSong song;
    if (prepareSong(dosPath, song) != PLAYED) {
        return NOT_PLAYABLE;
    }
    std::string font = soundFontPath();
    if (font.empty()) {
        say(dosPath, "no sound font: install fluid-soundfont-gm or timgm6mb-soundfont, or set "
                     "ORVENTA_SOUNDFONT");
        return NO_OUTPUT;
    }
    SongPlayback playback;
    std::string errorText;
    int opened = playback.open(font, std::string_view(song.bytes).substr(song.info.offset),
                               song.info, switches, errorText);
    if (opened != 0) {
        say(dosPath, errorText);
        return opened;
    }
    NowPlayingText text{song.sjisTitle, dosPath, joined(switches.applied),
                        joined(switches.notApplied)};
    if (!switches.notApplied.empty() && !interactive(audio, switches)) {
        say(dosPath, "not applied here: " + hostText(text.notApplied));
    }
    if (audio.output == AudioOutput::Wav) {
        return playToWav(playback, audio, dosPath);
    }
    return playLive(playback, audio, switches, text, dosPath);
}

} // namespace

AudioChoice audioChoiceOf(const char* value) {
    std::string_view text = value != nullptr ? value : "";
    if (text.empty() || text == "auto") {
        return {AudioOutput::Auto, {}};
    }
    if (text == "null") {
        return {AudioOutput::Null, {}};
    }
    if (text == "none") {
        return {AudioOutput::None, {}};
    }
    if (text.starts_with("wav:") && text.size() > 4) {
        return {AudioOutput::Wav, std::string(text.substr(4))};
    }
    return {AudioOutput::Bad, {}};
}

std::string soundFontPath() {
    const char* chosen = std::getenv("ORVENTA_SOUNDFONT");
    if (chosen != nullptr && chosen[0] != '\0') {
        return chosen;
    }
    for (const char* font : SOUND_FONTS) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(font, ignored)) {
            return font;
        }
    }
    return {};
}

int runPlayer(std::string_view, const std::vector<std::string>& args) {
    PlayerSwitches switches = parsePlayerSwitches(args);
    std::string dosPath = dos::fullPath(switches.songName).value_or(switches.songName);
    AudioChoice audio = audioChoiceOf(std::getenv("ORVENTA_AUDIO"));
    int code = PLAYED;
    if (switches.songName.empty()) {
        std::fprintf(stderr, "orventa: the player was given no song\n");
        code = NOT_PLAYABLE;
    } else if (audio.output == AudioOutput::Bad) {
        say(dosPath, "ORVENTA_AUDIO must be auto, null, wav:DIR or none");
        code = NO_OUTPUT;
    } else if (audio.output != AudioOutput::None) {
        code = playSong(dosPath, switches, audio);
    }
    logCall(code, dosPath, args, switches);
    return code;
}

} // namespace orventa::player
