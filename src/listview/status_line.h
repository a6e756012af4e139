// Screen row 2 (the options that matter while choosing songs, the drive and
// play modes, the list order), the FM BIOS field on row 25, and row 3 (the
// listed directory), with the two list keys that flip the play modes.
#pragma once

#include <string_view>

namespace orventa {

// Row 2 and the field at (40, 25) from liveOptions and allDriveMode; the
// cursor is left at (10, 10).
void drawStatusLine();
// Row 3: listDir with a trailing backslash, or the all-drive notice.
void drawDirectoryLine(std::string_view listDir);

// Each flips its mode in liveOptions and redraws row 2; both work on an
// empty list.
void toggleBatchMode();
void toggleRepeatMode();

} // namespace orventa
