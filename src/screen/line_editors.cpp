// The line editors: an unsigned and a signed number in a right-aligned field,
// and a Shift-JIS string read byte by byte from the console. Each shows the
// hardware cursor only while it runs.
#include "platform/codepage/sjis_text.h"
#include "platform/pc98/pc98.h"
#include "screen/fields.h"
#include "screen/help_hook.h"

#include <algorithm>
#include <cstdio>

namespace orventa {

namespace {

// The "%<width>d" field of the number editors.
std::string numberField(long long value, int width) {
    char text[32];
    // The padding goes on the left, so 12 in a width of 4 gives two blanks and "12"; a number
    // longer than the width is not cut.
    std::snprintf(text, sizeof text, "%*lld", width, value);
    return text;
}

// The value starts from 0, so the first digit typed replaces the number shown instead of extending
// it. Input ends at a key whose low byte is below 0x20, or when the field is full: at width 3
// without a sign, typing 1, 2, 3 stores 123 and returns the key of the 3. A signed field takes one
// digit fewer, which leaves a column for the minus.
KeyCode editDecimal(int& variable, int width, int x, int y, int helpTopic, bool withSign) {
    setAttribute(ATTR_RED_REV);
    printAt(x, y, numberField(variable, width));
    showCursor(1);
    long long value = 0;
    bool typed = false;
    bool negative = false;
    KeyCode key = 0;
    for (int digits = 0; digits < (withSign ? width - 1 : width);) {
        setCursor(x + width - 1, y);
        key = readKey();
        const int ch = key & 0xFF;
        if (ch >= '0' && ch <= '9') {
            typed = true;
            value = value * 10 + (ch - '0');
            printAt(x, y, numberField(negative ? -value : value, width));
            ++digits;
        } else if (key == KEYCODE_HELP && helpTopic != 0) {
            openHelpTopic(helpTopic);
        } else if (ch < 0x20) {
            break;
        } else if (withSign && ch == '-') {
            negative = true;
        }
    }
    // With no digit typed the variable keeps its value. Typed digits are stored whichever key
    // ended the input, so a caller that treats ESC differently must look at the returned key.
    if (typed) {
        variable = static_cast<int>(negative ? -value : value);
    }
    showCursor(0);
    setAttribute(ATTR_RED);
    return key;
}

// The console's HELP byte opens the topic (unless it is -1) and is no input.
uint8_t readTypedByte(int helpTopic) {
    uint8_t b = readConsoleByte();
    while (b == 0x1F) {
        if (helpTopic != -1) {
            openHelpTopic(helpTopic);
        }
        b = readConsoleByte();
    }
    return b;
}

constexpr int EDIT_BUFFER_SIZE = 81;

} // namespace

KeyCode editNumber(int& variable, int width, int x, int y, int helpTopic) {
    return editDecimal(variable, width, x, y, helpTopic, false);
}

KeyCode editSignedNumber(int& variable, int width, int x, int y, int helpTopic) {
    return editDecimal(variable, width, x, y, helpTopic, true);
}

int editString(std::string& destination, int maxLength, int x, int y, int helpTopic) {
    maxLength = std::clamp(maxLength, 0, EDIT_BUFFER_SIZE - 1);
    char text[EDIT_BUFFER_SIZE];
    // Marks trail bytes. The byte value alone cannot tell, since a Shift-JIS trail byte may equal
    // an ASCII letter.
    bool secondByte[EDIT_BUFFER_SIZE] = {};
    int i = 0;
    showCursor(1);
    for (;;) {
        setCursor(x + i, y);
        const uint8_t b = readTypedByte(helpTopic);
        if (codepage::LINE_EDITOR_LEAD_BYTES.contains(b)) {
            // The trail byte is read even when the pair will not fit; otherwise it would be taken
            // as a character of its own. With maxLength 10 and i at 9 the pair is dropped, while a
            // one-byte character still fits.
            const uint8_t trail = readTypedByte(helpTopic);
            if (i + 1 < maxLength) {
                text[i] = static_cast<char>(b);
                text[i + 1] = static_cast<char>(trail);
                secondByte[i] = false;
                secondByte[i + 1] = true;
                printAt(x + i, y, std::string_view(text + i, 2));
                i += 2;
            }
        } else if (b == 0x08 && i > 0) {
            const int removed = secondByte[i - 1] ? 2 : 1;
            i -= removed;
            printAt(x + i, y, std::string(static_cast<size_t>(removed), ' '));
        } else if (b == 0x0D) {
            destination.assign(text, static_cast<size_t>(i));
            showCursor(0);
            return EDIT_ENTERED;
        } else if (b == 0x1B) {
            showCursor(0);
            return EDIT_CANCELLED;
        } else if (b >= 0x20 && i < maxLength) {
            text[i] = static_cast<char>(b);
            secondByte[i] = false;
            printAt(x + i, y, std::string_view(text + i, 1));
            ++i;
        }
    }
}

uint8_t readConsoleByte() {
    return pc98::readConsoleByte();
}

} // namespace orventa
