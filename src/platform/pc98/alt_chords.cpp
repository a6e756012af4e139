// Alt chords: ESC and a printable character (ASCII, or the lead byte of a
// UTF-8 one, whose continuation bytes go with it) in the same burst.
#include "platform/pc98/alt_chords.h"

namespace orventa::pc98 {
namespace {

constexpr int ESC = 0x1B;

// The continuation bytes a UTF-8 lead byte announces; -1 for a byte that
// starts no printable character.
int chordContinuations(int key) {
    if (key >= 0x20 && key <= 0x7E) {
        return 0;
    }
    if (key >= 0xC2 && key <= 0xDF) {
        return 1;
    }
    if (key >= 0xE0 && key <= 0xEF) {
        return 2;
    }
    if (key >= 0xF0 && key <= 0xF4) {
        return 3;
    }
    return -1;
}

} // namespace

void AltChordFilter::feed(int key, bool atOnce) {
    if (escapeHeld_) {
        escapeHeld_ = false;
        int continuations = atOnce ? chordContinuations(key) : -1;
        if (continuations >= 0) {
            continuationsLeft_ = continuations;
            return;
        }
        ready_.push_back(ESC);
        pass(key);
        return;
    }
    if (continuationsLeft_ > 0 && key >= 0x80 && key <= 0xBF) {
        --continuationsLeft_;
        return;
    }
    continuationsLeft_ = 0;
    pass(key);
}

void AltChordFilter::pass(int key) {
    if (key == ESC) {
        escapeHeld_ = true;
    } else {
        ready_.push_back(key);
    }
}

void AltChordFilter::idle() {
    if (escapeHeld_) {
        escapeHeld_ = false;
        ready_.push_back(ESC);
    }
}

std::optional<int> AltChordFilter::take() {
    if (ready_.empty()) {
        return std::nullopt;
    }
    int key = ready_.front();
    ready_.pop_front();
    return key;
}

} // namespace orventa::pc98
