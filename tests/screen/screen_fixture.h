// The screen tests' common ground: a headless PC-9801 layer with a blank white
// screen, a freshly initialised text screen, and ways to look at the VRAM.
#pragma once

#include "platform/codepage/codepage.h"
#include "platform/pc98/pc98.h"
#include "screen/fields.h"
#include "screen/text_screen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace orventa {

inline uint16_t& charAt(int x, int y) {
    return pc98::textVram().chars[(y - 1) * 80 + (x - 1)];
}

inline uint16_t& attrAt(int x, int y) {
    return pc98::textVram().attrs[(y - 1) * 80 + (x - 1)];
}

inline bool sameVram(const pc98::TextVram& a, const pc98::TextVram& b) {
    return std::equal(std::begin(a.chars), std::end(a.chars), std::begin(b.chars)) &&
           std::equal(std::begin(a.attrs), std::end(a.attrs), std::begin(b.attrs));
}

// Lines first..last (1-based) of the dump: rows 1-25 are characters, rows
// 27-51 the attribute bytes of rows 1-25.
inline std::string dumpLines(int first, int last) {
    std::istringstream in(pc98::dumpVram());
    std::string line, out;
    for (int n = 1; std::getline(in, line) && n <= last; ++n) {
        if (n >= first) {
            out += line + "\n";
        }
    }
    return out;
}

// A dump row of one-cell characters: the text and blanks to column 80.
inline std::string padRow(std::string_view text) {
    return std::string(text) + std::string(80 - text.size(), ' ') + "\n";
}

inline std::string screenRows(int y1, int y2) {
    return dumpLines(y1, y2);
}

// Dump rows y1..y2 with their trailing blanks cut, for golden screens.
inline std::string trimmedRows(int y1, int y2) {
    std::string out;
    std::istringstream in(screenRows(y1, y2));
    for (std::string line; std::getline(in, line);) {
        out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return out;
}

// The attribute bytes of columns x1..x2 on rows y1..y2, as the dump has them.
inline std::string attrRows(int x1, int x2, int y1, int y2) {
    std::string out;
    std::istringstream in(dumpLines(26 + y1, 26 + y2));
    for (std::string line; std::getline(in, line);) {
        out += line.substr(static_cast<size_t>(x1 - 1) * 2, static_cast<size_t>(x2 - x1 + 1) * 2) +
               "\n";
    }
    return out;
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pc98::startHeadless(""), 0);
        for (int i = 0; i < pc98::VRAM_CELLS; ++i) {
            pc98::textVram().chars[i] = 0x20;
            pc98::textVram().attrs[i] = ATTR_WHITE;
        }
        pc98::showFunctionKeyRow();
        initScreen();
        setHelpViewer(nullptr);
    }
    void TearDown() override {
        setHelpViewer(nullptr);
        initScreen();
    }
};

} // namespace orventa
