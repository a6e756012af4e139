// The events of one converted track, the notes sounding, and the bounds.
#include "convert/track_events.h"

#include "catalogue/song_bytes.h"

#include <algorithm>

namespace orventa::convert {

// Collects a track's events with a tick and a rank and sorts them into an SmfTrack at the end.
// Events from control and note all pass through place, which counts them in the budget the song's
// tracks share; once a bound is passed, the count stays above its limit and later events are
// dropped. A note's end is not written when the note starts, but when the same key is struck again
// or when finish runs. finishSong finishes the tracks first and judges the budget afterwards.
void TrackEvents::place(uint64_t tick, int rank, SmfEvent event) {
    ++budget_.events;
    if (budget_.full() || tick > CONVERT_MAX_TICK) {
        // Past a bound: finishSong refuses the song, so nothing more is kept.
        budget_.events = CONVERT_MAX_EVENTS + 1;
        return;
    }
    event.tick = static_cast<uint32_t>(tick);
    events_.push_back({tick, rank, std::move(event)});
}

bool Repeats::open(std::size_t firstEvent) {
    if (open_.size() == DEPTH_MAX) {
        return false;
    }
    open_.push_back({firstEvent, -1});
    return true;
}

// The count matters only when the end is first met. With count 3, passesLeft starts at 2, so two
// arrivals jump back and the third closes the repeat: three plays. Count 1 closes at once.
void Repeats::close(int count, std::size_t& at) {
    if (open_.empty()) {
        return;
    }
    Repeat& repeat = open_.back();
    if (repeat.passesLeft < 0) {
        repeat.passesLeft = (count == 0 ? 2 : count) - 1;
    }
    if (repeat.passesLeft-- > 0) {
        // One 4-byte event before the start, so that the reader's advance by 4 lands on it. For a
        // start of 0 the unsigned value wraps, and the advance wraps it back to 0.
        at = repeat.start - 4;
    } else {
        // Once removed, an inner repeat opens afresh with its full count on the next pass of the
        // outer one.
        open_.pop_back();
    }
}

void TrackEvents::control(uint64_t tick, SmfEvent event) {
    place(tick, 0, std::move(event));
}

void TrackEvents::note(uint64_t tick, int channel, int key, uint64_t gate, int velocity,
                       SameKey sameKey) {
    if (gate == 0 || velocity <= 0 || key < 0 || key > 127) {
        return;
    }
    // Channel 2, key 60 gives slot 316; finish splits it again with the shift and the mask.
    const int slot = channel << 7 | key;
    const uint64_t end = tick + gate;
    auto it = sounding_.find(slot);
    if (it != sounding_.end()) {
        Sounding& old = it->second;
        // A sound ending exactly at this tick still counts as sounding, so notes that touch are
        // tied.
        if (sameKey == SameKey::Tie && old.end >= tick) {
            old.end = end;
            return;
        }
        if (old.end > tick && old.start == tick) {
            // Two strikes at one tick are one sound, lasting the longer gate.
            old.end = std::max(old.end, end);
            return;
        }
        // An old note whose gate ran out at 40 ends at 40, even if the new strike comes at 60; one
        // due to last until 100 is cut at 60. Rank 1 puts the end before the new start of rank 2
        // on the same tick.
        place(std::min(old.end, tick), 1, channelEvent(0, 0x80 | channel, key, 0));
        sounding_.erase(it);
    }
    place(tick, 2, channelEvent(0, 0x90 | channel, key, std::min(velocity, 127)));
    sounding_[slot] = {tick, end};
}

SmfTrack TrackEvents::finish() {
    for (const auto& [slot, sound] : sounding_) {
        place(sound.end, 1, channelEvent(0, 0x80 | slot >> 7, slot & 0x7F, 0));
    }
    sounding_.clear();
    // Ends are placed late, so the events are not yet in tick order. The sort must be stable:
    // controls on one tick keep the order they were added in, as a bank select must precede its
    // program change.
    std::stable_sort(events_.begin(), events_.end(), [](const Placed& a, const Placed& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
    });
    SmfTrack track;
    track.events.reserve(events_.size());
    for (Placed& placed : events_) {
        track.events.push_back(std::move(placed.event));
    }
    events_.clear();
    return track;
}

std::string trimmedTitle(std::string_view field) {
    while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) {
        field.remove_suffix(1);
    }
    return std::string(field);
}

uint32_t microsecondsPerQuarter(uint32_t beatsPerMinute) {
    return beatsPerMinute == 0 ? 500000 : 60000000 / beatsPerMinute;
}

// The file stores the denominator as a power of two: 6/8 is written as 6 and 3. A denominator of 6
// stops at power 3, where 8 differs from 6, and adds nothing. The largest accepted is 128.
void addTimeSignature(TrackEvents& track, int numerator, int denominator) {
    int power = 0;
    while ((1 << power) < denominator && power < 7) {
        ++power;
    }
    if (numerator <= 0 || denominator <= 0 || (1 << power) != denominator) {
        return;
    }
    const std::string data{static_cast<char>(numerator), static_cast<char>(power), 24, 8};
    track.control(0, metaEvent(0, 0x58, data));
}

void startConductor(TrackEvents& conductor, std::string_view header, uint32_t beatsPerMinute) {
    const std::string title = trimmedTitle(header.substr(2, 30));
    if (!title.empty()) {
        conductor.control(0, metaEvent(0, 0x03, title));
    }
    addTimeSignature(conductor, byteAt(header, 0x22), byteAt(header, 0x23));
    conductor.control(0, tempoEvent(0, microsecondsPerQuarter(beatsPerMinute)));
}

std::optional<std::string> finishSong(uint16_t division, TrackEvents& conductor,
                                      std::vector<TrackEvents>& tracks, const ConvertBudget& budget,
                                      std::string& errorText) {
    std::vector<SmfTrack> smfTracks;
    smfTracks.push_back(conductor.finish());
    for (TrackEvents& track : tracks) {
        if (!track.empty()) {
            smfTracks.push_back(track.finish());
        }
    }
    // Checked only now because finish places the last note ends, and these can pass a bound
    // themselves.
    if (budget.full()) {
        errorText = "the song is longer than a song can be: its data is damaged";
        return std::nullopt;
    }
    std::optional<std::string> smf = writeSmf(division, smfTracks);
    if (!smf) {
        errorText = "the song is larger than a Standard MIDI file may be made";
    }
    return smf;
}

} // namespace orventa::convert
