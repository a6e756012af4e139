// showHelp: finds the topic in the help file and shows it. The file is read
// afresh on every call and closed before the window opens.
#include "help/help_viewer.h"

#include "help/help_file.h"
#include "help/help_page.h"
#include "platform/codepage/codepage.h"
#include "platform/dos/dos.h"
#include "screen/fields.h"

namespace orventa {

HelpState helpState;

void setHelpStartDir(std::string_view dosDir) {
    helpState.startDir = dosDir;
}

void showHelp(int topic) {
    dos::DosFile* file = openHelpFile(helpState.startDir);
    if (!file) {
        showMessageWait(
            codepage::sjis("  ヘルプファイルが見つかりません ( 何かキーを押して下さい )"));
        return;
    }
    const auto found = readTopic(fileLines(file), topic);
    dos::closeFile(file);
    if (found) {
        showHelpPage(*found);
    }
}

} // namespace orventa
