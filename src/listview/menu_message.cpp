// The key line that the list's menus share.
#include "listview/menu_message.h"

#include "platform/codepage/codepage.h"

namespace orventa {

const std::string& menuMessage() {
    static const std::string text = codepage::sjis("↑↓：カーソル移動   改行：決定   ＥＳＣ：中止");
    return text;
}

} // namespace orventa
