// The progress window of the cache build and its stop messages, drawn from
// what the build reports; in screen coordinates of the 80 x 25 text screen.
#include "browse/cache_progress.h"

#include "catalogue/cache_files.h"
#include "platform/codepage/codepage.h"
#include "platform/pc98/pc98.h"
#include "screen/fields.h"
#include "screen/text_screen.h"

#include <string>

namespace orventa {
namespace {

constexpr int PROGRESS_X = 12;
constexpr int PROGRESS_Y = 11;
constexpr int PROGRESS_CELLS = 57;

class ProgressWindow : public CacheBuildObserver {
  public:
    // The directory row is presented at once: the walk waits on no key.
    void directoryEntered(std::string_view directory, std::string_view pattern) override {
        setAttribute(ATTR_YELLOW);
        setCursor(PROGRESS_X, PROGRESS_Y);
        blankCells(PROGRESS_CELLS);
        setCursor(PROGRESS_X, PROGRESS_Y);
        printText(std::string(directory) + std::string(pattern));
        pc98::presentVram();
    }

    void walkStopped(int reason) override {
        if (reason == WALK_SONG_LIMIT) {
            showMessageWait(codepage::sjis("処理が１２００曲に達したため中断しました"));
        } else if (reason == WALK_DISK_FULL) {
            showMessageWait(codepage::sjis("ディスク容量不足で途中中断しました"));
        }
    }
};

} // namespace

int buildCacheWithProgress(std::string_view driveLetters) {
    const bool windowOpen =
        openWindow(10, 10, 70, 12, FRAME_ROUND, ATTR_GREEN, ATTR_YELLOW, ATTR_YELLOW_REV,
                   ATTR_WHITE, codepage::sjis(" タイトルリストの作成 "), "") == 0;
    ProgressWindow progress;
    const int result = buildCache(driveLetters, progress);
    if (windowOpen) {
        closeWindow();
    }
    return result;
}

} // namespace orventa
