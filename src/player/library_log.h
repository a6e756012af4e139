// Where the messages of FluidSynth and of the libraries under it (ALSA's
// error handler, JACK's client, PulseAudio's) go: a log file in the private
// temporary directory, or beside ORVENTA_PLAYER_LOG, never the terminal.
// While a LibraryLog lives, the process's stderr is that file; the player's
// own lines reach the terminal through terminalErrorFd.
#pragma once

#include <string>

namespace orventa::player {

inline constexpr char LIBRARY_LOG_NAME[] = "orventa-synth.log";

// The launcher's private directory, where the log goes unless
// ORVENTA_PLAYER_LOG is set.
void setLibraryLogDirectory(const std::string& hostDir);

// The log's host path: beside ORVENTA_PLAYER_LOG, else in the directory set
// above; empty when there is neither (the messages are then dropped).
std::string libraryLogPath();

class LibraryLog {
  public:
    LibraryLog();
    ~LibraryLog();
    LibraryLog(const LibraryLog&) = delete;
    LibraryLog& operator=(const LibraryLog&) = delete;

  private:
    int savedStderr = -1;
};

// The terminal's stderr, also while a LibraryLog lives.
int terminalErrorFd();
// Appends text to the log while a LibraryLog lives; drops it otherwise.
void writeLibraryLog(const std::string& text);

} // namespace orventa::player
