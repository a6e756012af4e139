// A drive A: for batch tests, and a host that records what the interpreter
// asks of it: player calls with the directory they ran in, echoes, reports.
#pragma once

#include "launcher/batch_interpreter.h"
#include "platform/dos/dos_fixture.h"

#include <deque>
#include <string>
#include <vector>

namespace orventa::launcher::testing {

class RecordingHost : public BatchHost {
  public:
    int runPlayer(std::string_view program, const std::vector<std::string>& args) override {
        std::string call = std::string(program) + " " + dos::getCurrentDirectory().value_or("?");
        for (const std::string& arg : args) {
            call += " " + arg;
        }
        calls.push_back(call);
        int code = 0;
        if (!codes.empty()) {
            code = codes.front();
            codes.pop_front();
        } else {
            code = defaultCode;
        }
        return code;
    }
    void echo(std::string_view sjisText) override { echoes.emplace_back(sjisText); }
    void report(std::string_view sjisLine) override { reports.emplace_back(sjisLine); }

    std::deque<int> codes; // the player's results, in call order
    int defaultCode = 0;   // once codes are used up
    std::vector<std::string> calls;
    std::vector<std::string> echoes;
    std::vector<std::string> reports;
};

class BatchFixture : public dos::testing::DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("MUSIC");
        makeDir("SMF");
        makeDir("TOOLS");
    }
    // A batch file as DOS text (CR LF), from lines.
    void writeBatch(const std::string& relative, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        makeFile(relative, text);
    }

    RecordingHost host;
};

} // namespace orventa::launcher::testing
