// A program in a real terminal: one pane of a private tmux server, its screen
// read back with capture-pane. The command runs under a wrapper that, when it
// ends, prints "ended CODE, terminal modes same" (or "changed") and keeps the
// pane open. Header-only, for tests alone.
#pragma once

#include "support/test_support.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace orventa::test {

class TmuxSession {
  public:
    static bool available() { return shellOutput("tmux -V 2>/dev/null").rfind("tmux", 0) == 0; }

    // name tells this test's servers from the others running at the time.
    explicit TmuxSession(const std::string& name)
        : serverBase("tmux -L " + name + "-" + std::to_string(::getpid())) {}
    ~TmuxSession() { stop(); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Runs program (a shell word) with envText's variables in dir, in a
    // width × height pane; the wrapper is written to the file script.
    void start(const std::filesystem::path& script, const std::filesystem::path& dir,
               const std::string& envText, const std::string& program, int width = 80,
               int height = 25) {
        // A server of its own for each start: one that was just told to
        // stop may still be going away.
        stop();
        server = serverBase + "-" + std::to_string(++starts);
        std::ofstream(script) << "before=$(stty -g)\n"
                                 "\"$@\"\n"
                                 "status=$?\n"
                                 "[ \"$(stty -g)\" = \"$before\" ] && m=same || m=changed\n"
                                 "echo \"ended $status, terminal modes $m\"\n"
                                 "exec sleep 60\n";
        shellOutput(server + " -f /dev/null new-session -d -x " + std::to_string(width) + " -y " +
                    std::to_string(height) + " 'cd " + dir.string() + " && env " + envText +
                    " sh " + script.string() + " " + program + "'");
    }
    void stop() {
        if (server.empty()) {
            return;
        }
        // The server leaves its socket behind; one per start would pile up.
        std::string socketPath = shellOutput(server + " display-message -p '#{socket_path}'");
        shellOutput(server + " kill-server 2>/dev/null");
        if (!socketPath.empty() && socketPath.back() == '\n') {
            socketPath.pop_back();
            std::error_code ignored;
            std::filesystem::remove(socketPath, ignored);
        }
    }
    // The tmux command of the running server, for commands of a test's own
    // ("resize-window", "respawn-pane -k", "display-message").
    const std::string& tmux() const { return server; }

    // tmux key names ("Space", "Escape", "BSpace", "Enter", "y").
    void sendKeys(const std::string& keys) { shellOutput(server + " send-keys " + keys); }
    std::string pane(const std::string& flags = "") const {
        return shellOutput(server + " capture-pane -p " + flags + " 2>/dev/null");
    }
    // Polls the pane until it shows the text (or, not present, no longer
    // shows it), for at most seconds: generous by default, since under a
    // loaded test run a sound font alone can take seconds.
    bool waitFor(const std::string& text, int seconds = 20, bool present = true) const {
        for (int i = 0; i < seconds * 20; ++i) {
            if ((pane().find(text) != std::string::npos) == present) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    std::string serverBase;
    std::string server;
    int starts = 0;
};

} // namespace orventa::test
