// Internal to the settings pages: each page as data, its rows with their
// labels, renderers, highlight spans and dialogs, drawn by one function per
// kind of row.
#pragma once

#include <array>
#include <span>

namespace orventa {

enum class RowAction { option, reset, decide, cancel };

struct Span {
    int x1 = 0, x2 = -1; // empty when x2 < x1
};

constexpr int NO_CHOICE = -1;

struct SettingsRow {
    RowAction action = RowAction::option;
    const char* label = nullptr; // UTF-8; none for the buttons
    int labelX = 0, y = 0;
    int labelAttr = 0;
    int choiceOption = NO_CHOICE; // a choice row: its description at valueX
    int valueX = 0;
    std::array<Span, 2> spans{};          // the highlight on row y
    void (*drawValue)() = nullptr;        // rows other than choices
    void (*openDialog)() = nullptr;       // rows other than choices
    void (*markCells)(bool on) = nullptr; // cells with colours of their own
};

struct SettingsPage {
    const char* title; // UTF-8
    const char* message;
    std::span<const SettingsRow> rows;
    int helpTopic;
    int number;      // 1 or 2
    bool twoColumns; // page 1: left and right cross between rows 15-18 and 19-22
    void (*drawStatics)();
};

const SettingsPage& settingsPage(int number);

// The page's labels, static texts and buttons; settings_page_values.h draws
// the values.
void drawPageLabels(const SettingsPage& page);
// The row's highlight on (ATTR_RED_REV) or off (its cells' own colours).
void markRow(const SettingsRow& row, bool on);
// RETURN on an option row: its dialog, then its value drawn again.
void openRowDialog(const SettingsRow& row);

} // namespace orventa
