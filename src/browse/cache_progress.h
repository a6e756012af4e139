// The catalogue cache build as the user sees it: the progress window with
// the directory being searched, and the message of a stop at the song limit
// or for want of disk space.
#pragma once

#include <string_view>

namespace orventa {

// buildCache over driveLetters inside the progress window " タイトルリストの
// 作成 " (closed again before returning); a stop's message waits for a key
// over it. Returns what buildCache returns.
int buildCacheWithProgress(std::string_view driveLetters);

} // namespace orventa
