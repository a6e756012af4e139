// The drive-mode choice: all drives are listed from the catalogue cache, so
// the choice is offered only while RUVEZEV names its directory.
#include "platform/dos/dos.h"
#include "settings/option_descriptions.h"
#include "settings/option_dialogs.h"

namespace orventa {

bool driveModeDialog() {
    if (!dos::getEnv("RUVEZEV").has_value()) {
        return false;
    }
    runChoiceOption(choice::allDriveMode);
    return true;
}

} // namespace orventa
