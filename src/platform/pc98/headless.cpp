// The headless backend of the tests: keys from a script, no terminal, and
// the screen dump (rows of UTF-8 characters, then rows of attribute bytes in
// hex) written when the script runs out.
#include "contract/exit_codes.h"
#include "contract/key_scripts.h"
#include "platform/codepage/message_text.h"
#include "platform/pc98/glyphs.h"
#include "platform/pc98/key_script.h"
#include "platform/pc98/layer_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::pc98 {
namespace {

void queueKeys(std::string_view keyScript) {
    for (KeyPress& press : parseKeyScript(keyScript)) {
        layerState.keys.push_back(std::move(press));
    }
}

bool writeAndClose(std::FILE* f, const std::string& data) {
    bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    bool closed = std::fclose(f) == 0;
    return written && closed;
}

// Whole or not at all: a dump that fails half-way must not pass for a screen.
// A device or a pipe (/dev/null, /dev/stdout) is written in place; renaming a
// copy over it would put a plain file where it stood.
bool writeWholeFile(const std::string& path, const std::string& data) {
    struct stat target {};
    if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        return f != nullptr && writeAndClose(f, data);
    }
    std::string tempPath = path + ".part";
    std::FILE* f = std::fopen(tempPath.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    if (!writeAndClose(f, data) || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        std::remove(tempPath.c_str());
        return false;
    }
    return true;
}

} // namespace

int startHeadless(std::string_view keyScript) {
    if (layerState.backend == Backend::Terminal) {
        restoreMachine();
    }
    layerState.backend = Backend::Headless;
    queueKeys(keyScript);
    return 0;
}

int startHeadlessFromEnvironment() {
    const char* keysPath = std::getenv("ORVENTA_KEYS");
    std::string script;
    if (keysPath != nullptr) {
        std::string problem;
        if (std::optional<std::string> read = readKeyFile(keysPath, problem)) {
            script = std::move(*read);
        } else {
            std::fprintf(stderr, "orventa: cannot read the key script %s: %s\n",
                         codepage::escapedControls(keysPath).c_str(), problem.c_str());
            return -1;
        }
    }
    return startHeadless(script);
}

std::string dumpVram() {
    ScreenImage image;
    buildScreenImage(layerState.vram, false, image);
    std::string out;
    for (int y = 0; y < VRAM_ROWS; ++y) {
        for (int x = 0; x < VRAM_COLUMNS; ++x) {
            const TermCell& cell = image[y * VRAM_COLUMNS + x];
            if (cell.continuation) {
                continue;
            }
            appendUtf8(out, cell.glyph.base);
            if (cell.glyph.mark != 0) {
                appendUtf8(out, cell.glyph.mark);
            }
        }
        out += '\n';
    }
    out += '\n';
    static constexpr char HEX[] = "0123456789abcdef";
    for (int y = 0; y < VRAM_ROWS; ++y) {
        for (int x = 0; x < VRAM_COLUMNS; ++x) {
            auto attr = static_cast<uint8_t>(layerState.vram.attrs[y * VRAM_COLUMNS + x]);
            out += HEX[attr >> 4];
            out += HEX[attr & 0x0F];
        }
        out += '\n';
    }
    return out;
}

void endOfKeyScript() {
    const char* dumpPath = std::getenv("ORVENTA_DUMP");
    bool dumped = dumpPath == nullptr || writeWholeFile(dumpPath, dumpVram());
    if (!dumped) {
        std::fprintf(stderr, "orventa: cannot write the screen dump %s\n",
                     codepage::escapedControls(dumpPath).c_str());
    }
    restoreMachine();
    // The screen was never written: a test reading the dump must not pass.
    std::exit(exitValue(dumped ? ExitCode::ScriptsUsedUp : ExitCode::DumpNotWritten));
}

} // namespace orventa::pc98
