// The adapter's run: check the song, choose the output, play, log.
// Messages go to stderr while no screen is shown, one line each.
#include "player/player.h"

#include "convert/song_conversion.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/message_text.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "platform/pc98/pc98.h"
#include "player/library_log.h"
#include "player/now_playing.h"
#include "player/player_switches.h"
#include "player/port_play.h"
#include "player/smf_file.h"
#include "player/synth_playback.h"
#include "player/synthesizer.h"
#include "player/wav_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <unistd.h>

namespace orventa::player {
namespace {

constexpr int BLOCK_FRAMES = 512;
constexpr int SCREEN_UPDATE_MS = 50;
constexpr double SEEK_SECONDS = 10;
// Longer than any real song, even a long medley: a length beyond a day comes
// from a damaged or hostile delta time, and would only fill the disk.
constexpr double WAV_SONG_SECONDS_MAX = 24 * 3600;

// The gains ↑ and ↓ step through.
constexpr std::array<double, 15> GAIN_STEPS = {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5,
                                               0.6,  0.7, 0.8,  1.0, 1.25, 1.5, 2.0};

// General MIDI fonts, best first.
constexpr std::array<const char*, 2> SOUND_FONTS = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// What holds from one call to the next in a process (one play).
struct PlayState {
    double gain = GAIN_DEFAULT;     // of the song playing
    std::optional<double> userGain; // as the user last set it on the screen
    // The WAV files written, each with the song written into it.
    std::map<std::string, std::string> wavSongs;
    int placeNumber = 0; // of the song in its play list, 0 outside one
    int placeCount = 0;
};

PlayState& playState() {
    static PlayState state;
    return state;
}

// The synthesizer of the PlaySession that lives, if one does.
Synthesizer* sessionSynthesizer = nullptr;

// A song ready for the synthesizer: the SMF's bytes (the SMF part of the
// file, or its conversion) and the title the screen shows.
struct PreparedSong {
    std::string bytes;
    SmfInfo info;
    std::string sjisTitle;
};

std::string hostText(std::string_view sjis) {
    // Text that does not convert is passed on byte for byte, so a message or log line still names
    // the song.
    return codepage::sjisToUtf8(sjis).value_or(std::string(sjis));
}

// A line the user must read: on the shell's screen.
void say(const std::string& dosPath, const std::string& message) {
    pc98::leaveHandedOverScreen();
    dprintf(terminalErrorFd(), "orventa: %s: %s\n", hostText(dosPath).c_str(), message.c_str());
}

// Why a song without a note is not played: one rule, checked on the notes
// the SMF holds before the song plays, and on those FluidSynth's reader gave
// after (it refuses some damaged tracks whole). Notes the switches silence
// still count: the user asked for that silence.
enum class NoNote { Held, Read };

int sayNoNote(const std::string& dosPath, NoNote why) {
    say(dosPath, why == NoNote::Held ? "the song holds no note: nothing to play"
                                     : "FluidSynth reads no note of the damaged song: nothing "
                                       "to play");
    return NOT_PLAYABLE;
}

std::string joined(const std::vector<std::string>& words, const char* between = " ") {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : between) + word;
    }
    return text;
}

void logCall(int code, const std::string& dosPath, const std::vector<std::string>& args,
             const PlayerSwitches& switches, const std::string& driverName) {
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
                       hostText(joined(given)) + "\t" + hostText(joined(switches.applied)) +
                       (driverName.empty() ? "" : "\t" + driverName) + "\n";
    // One write per line keeps lines whole when calls share the log. A log
    // that fails says so once, not once a song.
    static bool failureShown = false;
    std::string problem;
    int fd = open(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::strerror(errno);
    } else {
        ssize_t written = write(fd, line.data(), line.size());
        if (written < 0) {
            problem = std::strerror(errno);
        } else if (static_cast<std::size_t>(written) != line.size()) {
            problem = "written in part";
        }
        if (close(fd) != 0 && problem.empty()) {
            problem = std::strerror(errno);
        }
    }
    if (!problem.empty() && !failureShown) {
        failureShown = true;
        dprintf(terminalErrorFd(), "orventa: the player log %s is not written: %s\n",
                codepage::escapedControls(logPath).c_str(), problem.c_str());
    }
}

// ORVENTA_GAIN: nullopt when it is no number from 0 to GAIN_MAX.
std::optional<double> gainSetting(const char* value) {
    if (value == nullptr || value[0] == '\0') {
        return GAIN_DEFAULT;
    }
    char* end = nullptr;
    double gain = std::strtod(value, &end);
    if (*end != '\0' || !(gain >= 0 && gain <= GAIN_MAX)) {
        return std::nullopt;
    }
    return gain;
}

double steppedGain(double gain, int direction) {
    if (direction > 0) {
        auto above = std::upper_bound(GAIN_STEPS.begin(), GAIN_STEPS.end(), gain + 1e-9);
        return above != GAIN_STEPS.end() ? *above : std::max(gain, GAIN_STEPS.back());
    }
    auto below = std::lower_bound(GAIN_STEPS.begin(), GAIN_STEPS.end(), gain - 1e-9);
    return below != GAIN_STEPS.begin() ? *std::prev(below) : std::min(gain, GAIN_STEPS.front());
}

bool interactive(const AudioChoice& audio, const PlayerSwitches& switches) {
    const char* screen = std::getenv("ORVENTA_SCREEN");
    bool headless = screen != nullptr && std::string_view(screen) == "headless";
    return !headless && !switches.hideScreen && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) &&
           audio.output != AudioOutput::Wav && audio.output != AudioOutput::None;
}

// Renders the song until its sound has died away; sink gets each block and
// answers false to end early. paced keeps to real time. stopCode is read
// between blocks: a value other than -1 ends the rendering with that code.
template <typename Sink>
void renderSong(SongPlayback& playback, bool paced, const std::atomic<int>& stopCode, Sink sink) {
    int16_t block[BLOCK_FRAMES * 2];
    auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    while (stopCode.load() == -1 && !playback.rungOut()) {
        playback.render(block, BLOCK_FRAMES);
        if (!sink(block, BLOCK_FRAMES)) {
            return;
        }
        frames += BLOCK_FRAMES;
        if (paced) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(frames * 1000000 / SAMPLE_RATE));
        }
    }
}

NowPlayingState stateOf(SongPlayback& playback) {
    return {playback.elapsedSeconds(), playback.totalSeconds(), playback.takeActivity(),
            playback.paused(), playState().gain};
}

// Shows the screen and answers its keys until the song has played.
int watchSong(SongPlayback& playback, const NowPlayingText& text, const PlayerSwitches& switches,
              const std::function<bool()>& finished) {
    bool shown = openNowPlaying(text) == 0;
    int code = PLAYED;
    while (!finished()) {
        if (!shown) {
            std::this_thread::sleep_for(std::chrono::milliseconds(SCREEN_UPDATE_MS));
            continue;
        }
        updateNowPlaying(stateOf(playback));
        PlayerAction action = playerActionOf(pollPlayerKey(SCREEN_UPDATE_MS));
        if (action == PlayerAction::Stop || action == PlayerAction::Next) {
            code = action == PlayerAction::Stop ? STOPPED : PLAYED;
            playback.stop();
            break;
        }
        if (action == PlayerAction::Pause) {
            playback.setPaused(!playback.paused());
        } else if (action == PlayerAction::Back || action == PlayerAction::Forward) {
            playback.seekBy(action == PlayerAction::Back ? -SEEK_SECONDS : SEEK_SECONDS);
        } else if (action == PlayerAction::Louder || action == PlayerAction::Softer) {
            PlayState& state = playState();
            state.gain = steppedGain(state.gain, action == PlayerAction::Louder ? 1 : -1);
            state.userGain = state.gain;
            playback.setGain(state.gain);
        }
    }
    if (shown && code == PLAYED && switches.waitKeyAfterPlay && finished()) {
        showAfterPlayPrompt();
        code = playerActionOf(waitPlayerKey()) == PlayerAction::Stop ? STOPPED : PLAYED;
    }
    if (shown) {
        closeNowPlaying();
    }
    return code;
}

// DIR/NAME.wav, or NAME~2.wav, NAME~3.wav ... when another song of the play
// was written to that name.
std::string wavTargetOf(const AudioChoice& audio, const std::string& dosPath) {
    std::string base = hostText(codepage::splitPath(dosPath).name);
    std::map<std::string, std::string>& written = playState().wavSongs;
    for (int n = 1;; ++n) {
        std::string target =
            audio.wavDir + "/" + base + (n == 1 ? "" : "~" + std::to_string(n)) + ".wav";
        auto found = written.find(target);
        if (found == written.end() || found->second == dosPath) {
            return target;
        }
    }
}

int playToWav(SongPlayback& playback, const AudioChoice& audio, const PlayerSwitches& switches,
              const std::string& dosPath) {
    double seconds = playback.totalSeconds() * std::max(switches.repeatCount, 1);
    if (seconds > WAV_SONG_SECONDS_MAX) {
        say(dosPath, "the song would last " +
                         std::to_string(static_cast<long long>(seconds / 3600)) +
                         " hours, longer than any real song (24 at most): not rendered");
        return NOT_PLAYABLE;
    }
    std::string target = wavTargetOf(audio, dosPath);
    WavFile wav;
    if (wav.open(target, SAMPLE_RATE) != 0) {
        say(dosPath,
            "cannot write " + target + ": " + std::strerror(errno) + " (ORVENTA_AUDIO=wav:DIR)");
        return NO_OUTPUT;
    }
    std::atomic<int> never{-1};
    bool writeFailed = false;
    playback.startRendering();
    renderSong(playback, false, never, [&](const int16_t* block, int frames) {
        writeFailed = wav.write(block, frames) != 0;
        return !writeFailed && !wav.full();
    });
    if (playback.endedWithoutANote()) {
        return sayNoNote(dosPath, NoNote::Read); // and the file is not written
    }
    if (writeFailed || wav.commit() != 0) {
        say(dosPath, "cannot write " + target + ": " + std::strerror(wav.errorNumber()) +
                         " (ORVENTA_AUDIO=wav:DIR)");
        return NO_OUTPUT;
    }
    playState().wavSongs[target] = dosPath;
    if (wav.full()) {
        say(dosPath, target + " stops at the 4 GB a WAV file can hold (6 h 45 min): the rest of "
                              "the song is not in it");
    }
    return PLAYED;
}

// Opens the driver ORVENTA_AUDIO names, or the first desktop driver that
// opens; its name, or empty with the line said. The driver the song before
// played on is kept while it is one of those.
std::string openAudioDriver(SongPlayback& playback, Synthesizer& synthesizer,
                            const AudioChoice& audio, const std::string& dosPath) {
    // Trying JACK must not start a server of its own.
    setenv("JACK_NO_START_SERVER", "1", 0);
    std::vector<std::string> installed = installedAudioDrivers();
    std::vector<std::string> tried = driversToTry(audio, installed);
    if (audio.output == AudioOutput::Driver && tried.empty()) {
        say(dosPath, "ORVENTA_AUDIO names " + audio.driverName +
                         ", which is no audio driver of this FluidSynth (it has " +
                         joined(installed, ", ") + ")");
        return {};
    }
    const std::string& kept = synthesizer.driverName();
    if (std::find(tried.begin(), tried.end(), kept) != tried.end() &&
        synthesizer.driverDevice() == audio.device) {
        tried = {kept};
    }
    for (const std::string& driverName : tried) {
        if (playback.startWithAudioDriver(driverName, audio.device) == 0) {
            return driverName;
        }
    }
    std::string what = audio.output == AudioOutput::Driver
                           ? audio.driverName + (audio.device.empty() ? "" : ":" + audio.device)
                           : joined(tried, ", ");
    say(dosPath, "no audio output opened (tried " + what +
                     "): set ORVENTA_AUDIO=NAME or NAME:DEVICE for another driver or device, "
                     "null to play without sound, or wav:DIR to write WAV files");
    return {};
}

int playLive(SongPlayback& playback, Synthesizer& synthesizer, const AudioChoice& audio,
             const PlayerSwitches& switches, NowPlayingText& text, const std::string& dosPath) {
    bool watched = interactive(audio, switches);
    if (audio.output != AudioOutput::Null) {
        text.outputName = openAudioDriver(playback, synthesizer, audio, dosPath);
        if (text.outputName.empty()) {
            return NO_OUTPUT;
        }
        auto finished = [&] { return playback.rungOut(); };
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
    auto discard = [](const int16_t*, int) { return true; };
    playback.startRendering();
    if (!watched) {
        renderSong(playback, true, stopCode, discard);
        return PLAYED;
    }
    std::thread renderer([&] {
        renderSong(playback, true, stopCode, discard);
        done = true;
    });
    int code = watchSong(playback, text, switches, [&] { return done.load(); });
    stopCode = code;
    renderer.join();
    return code;
}

// Reads the song and makes it a Standard MIDI file: PLAYED when it is
// ready, else NOT_PLAYABLE with its line said, also when it holds no note
// (a damaged file, a song converted to no note).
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
    if (info->noteCount == 0) {
        return sayNoNote(dosPath, NoNote::Held);
    }
    song.sjisTitle =
        format->readTitle != nullptr ? convert::titleOfSong(*format, *bytes, dosPath) : info->title;
    song.info = *info;
    song.bytes = std::move(*smf);
    return PLAYED;
}

NowPlayingText nowPlayingTextOf(const PreparedSong& song, const std::string& dosPath,
                                const PlayerSwitches& switches, const AudioChoice& audio) {
    NowPlayingText text{song.sjisTitle,
                        dosPath,
                        joined(switches.applied),
                        joined(switches.notApplied),
                        "",
                        playState().placeNumber,
                        playState().placeCount};
    if (!switches.notApplied.empty() && !interactive(audio, switches)) {
        say(dosPath, "not applied here: " + hostText(text.notApplied));
    }
    return text;
}

// The port takes the place of the play's synthesizer, which keeps its
// driver for a song after.
int playToMidiPort(const PreparedSong& song, const std::string& dosPath,
                   const PlayerSwitches& switches, const AudioChoice& audio,
                   std::string& driverName) {
    LibraryLog libraryLog;
    NowPlayingText text = nowPlayingTextOf(song, dosPath, switches, audio);
    SongWatch watch;
    if (interactive(audio, switches)) {
        watch = [&](SongPlayback& playback, const std::string& outputName,
                    const std::function<bool()>& finished) {
            text.outputName = outputName;
            return watchSong(playback, text, switches, finished);
        };
    }
    PortPlay played =
        playSongToPort(audio.midiPort, std::string_view(song.bytes).substr(song.info.offset),
                       song.info, switches, playState().gain, watch);
    driverName = played.outputName;
    if (!played.errorText.empty()) {
        say(dosPath, played.errorText);
    }
    return played.code == PLAYED && played.noNoteRead ? sayNoNote(dosPath, NoNote::Read)
                                                      : played.code;
}

// driverName gets the audio driver or the MIDI port that played, if one did.
int playSong(Synthesizer& synthesizer, const std::string& dosPath, const PlayerSwitches& switches,
             const AudioChoice& audio, std::string& driverName) {
    PreparedSong song;
    if (prepareSong(dosPath, song) != PLAYED) {
        return NOT_PLAYABLE;
    }
    if (audio.output == AudioOutput::Midi) {
        return playToMidiPort(song, dosPath, switches, audio, driverName);
    }
    std::string font = soundFontPath();
    if (font.empty()) {
        say(dosPath, "no sound font: install fluid-soundfont-gm or timgm6mb-soundfont, or set "
                     "ORVENTA_SOUNDFONT");
        return NO_OUTPUT;
    }
    LibraryLog libraryLog;
    // A song rendered here needs no driver: the one of the song before goes.
    if (audio.output == AudioOutput::Wav || audio.output == AudioOutput::Null) {
        synthesizer.closeDriver();
    }
    SongPlayback playback(synthesizer);
    std::string errorText;
    int opened = playback.open(font, std::string_view(song.bytes).substr(song.info.offset),
                               song.info, switches, playState().gain, errorText);
    if (opened != 0) {
        say(dosPath, errorText);
        return opened;
    }
    NowPlayingText text = nowPlayingTextOf(song, dosPath, switches, audio);
    if (audio.output == AudioOutput::Wav) {
        return playToWav(playback, audio, switches, dosPath);
    }
    if (audio.output == AudioOutput::Null) {
        text.outputName = "null";
    }
    int code = playLive(playback, synthesizer, audio, switches, text, dosPath);
    driverName = audio.output == AudioOutput::Null ? "" : text.outputName;
    return code == PLAYED && playback.endedWithoutANote() ? sayNoNote(dosPath, NoNote::Read) : code;
}

} // namespace

std::string soundFontPath() {
    const char* chosen = std::getenv("ORVENTA_SOUNDFONT");
    if (chosen != nullptr && chosen[0] != '\0') {
        // The chosen path is returned without looking for the file; the built-in paths below are
        // tested.
        return chosen;
    }
    for (const char* font : SOUND_FONTS) {
        // Taking the error code keeps the check from throwing; a path that cannot be examined
        // counts as absent.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(font, ignored)) {
            return font;
        }
    }
    return {};
}

PlaySession::PlaySession() : synthesizer(std::make_unique<Synthesizer>()) {
    sessionSynthesizer = synthesizer.get();
}

// The driver's and the synthesizer's last messages go to the log too.
PlaySession::~PlaySession() {
    sessionSynthesizer = nullptr;
    LibraryLog libraryLog;
    synthesizer.reset();
}

void setPlayListPlace(int number, int count) {
    playState().placeNumber = number;
    playState().placeCount = count;
}

int runPlayer(std::string_view, const std::vector<std::string>& args) {
    PlayerSwitches switches = parsePlayerSwitches(args);
    std::string dosPath = dos::fullPath(switches.songName).value_or(switches.songName);
    AudioChoice audio = audioChoiceOf(std::getenv("ORVENTA_AUDIO"));
    std::optional<double> gain = gainSetting(std::getenv("ORVENTA_GAIN"));
    std::string driverName;
    int code = PLAYED;
    if (switches.songName.empty()) {
        std::fprintf(stderr, "orventa: the player was given no song\n");
        code = NOT_PLAYABLE;
    } else if (audio.output == AudioOutput::Bad) {
        say(dosPath,
            "ORVENTA_AUDIO must be auto, NAME, NAME:DEVICE, null, wav:DIR, midi:PORT or none");
        code = NO_OUTPUT;
    } else if (!gain) {
        say(dosPath, "ORVENTA_GAIN must be a number from 0 to 10 (FluidSynth's synth.gain)");
        code = NO_OUTPUT;
    } else if (audio.output != AudioOutput::None) {
        playState().gain = playState().userGain.value_or(*gain);
        std::optional<Synthesizer> own;
        Synthesizer& synthesizer =
            sessionSynthesizer != nullptr ? *sessionSynthesizer : own.emplace();
        code = playSong(synthesizer, dosPath, switches, audio, driverName);
    }
    logCall(code, dosPath, args, switches, driverName);
    return code;
}

} // namespace orventa::player
