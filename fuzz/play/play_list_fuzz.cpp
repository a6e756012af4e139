// The shuffle pass reads the play list from a directory anyone can write
// to: any text either is refused or parses to at most 1200 song pairs and
// the end pair, and a shuffle moves whole pairs only.
#include "play/shuffle_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool wellFormed(const orventa::PlayListPairs& list) {
    if (list.pairs.empty() ||
        list.pairs.size() > static_cast<std::size_t>(orventa::PLAY_LIST_PAIRS_MAX) + 1 ||
        list.pairs.back().second != "END:") {
        return false;
    }
    for (std::size_t i = 0; i + 1 < list.pairs.size(); ++i) {
        if (list.pairs[i].second == "END:") {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<orventa::PlayListPairs> list = orventa::parsePlayList(text);
    if (!list) {
        return 0;
    }
    if (!wellFormed(*list)) {
        std::abort();
    }
    orventa::PlayListPairs shuffled = *list;
    orventa::shufflePairs(shuffled);
    std::optional<orventa::PlayListPairs> again =
        orventa::parsePlayList(orventa::formatPlayList(shuffled));
    if (!again || again->modeLines != list->modeLines ||
        again->pairs.back() != list->pairs.back()) {
        std::abort();
    }
    std::sort(again->pairs.begin(), again->pairs.end());
    std::sort(list->pairs.begin(), list->pairs.end());
    if (again->pairs != list->pairs) {
        std::abort();
    }
    return 0;
}
