// The notice a terminal below 80 x 24 shows instead of the screen: what it
// lacks and how to leave, worded and wrapped to fit the terminal it is on.
#pragma once

#include <string>
#include <vector>

namespace orventa::pc98 {

// The screen's 25 rows less the banner row, which a terminal of 24 rows
// leaves out.
constexpr int MIN_TERMINAL_ROWS = 24;

// The notice for a terminal of columns x rows, one string a terminal row,
// none wider than columns and no more of them than rows. The way to quit
// is the last thing given up as the terminal shrinks.
std::vector<std::string> sizeNotice(int columns, int rows);

} // namespace orventa::pc98
