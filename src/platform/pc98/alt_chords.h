// Alt chords among the keys the terminal reports. A terminal sends Alt and a
// character as ESC and the character in one write; read as ESC and then the
// character, Alt+Y would open the list's quit question and answer it at once.
// No PC-9801 key gives a chord, so it is dropped whole, while an ESC typed as
// a key of its own (its next key comes in a later read) stays ESC.
#pragma once

#include <deque>
#include <optional>

namespace orventa::pc98 {

class AltChordFilter {
  public:
    // key: as ncurses reports it (a byte, or a function key above 0xFF).
    // atOnce: it was there, without a wait, when the ESC before it was read;
    // it counts only while an ESC is held.
    void feed(int key, bool atOnce);
    // Nothing more is there after a held ESC: it was a key of its own.
    void idle();
    // An ESC waits for the key after it, which decides what it was.
    bool holdsEscape() const { return escapeHeld_; }
    // The next key to pass on, if any.
    std::optional<int> take();

  private:
    void pass(int key);

    bool escapeHeld_ = false;
    // UTF-8 continuation bytes still to drop of a chord's character.
    int continuationsLeft_ = 0;
    std::deque<int> ready_;
};

} // namespace orventa::pc98
