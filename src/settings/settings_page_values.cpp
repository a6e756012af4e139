// The page-value drawers: every value of a settings page, each by its row.
#include "settings/settings_page_values.h"

#include "screen/fields.h"
#include "settings/option_descriptions.h"
#include "settings/player_options.h"

namespace orventa {

// Draws settings values into a window the caller has already opened, going through a page's rows
// in order and picking for each row either the description text at its current value or the row's
// own renderer.
void drawRowValue(const SettingsRow& row) {
    // This test comes first, so drawValue is ignored on a row that names a choice option.
    if (row.choiceOption != NO_CHOICE) {
        const OptionDescription& description =
            optionDescriptions()[static_cast<std::size_t>(row.choiceOption)];
        setAttribute(ATTR_WHITE);
        printSkipping(row.valueX, row.y,
                      description.texts[static_cast<std::size_t>(choiceValue(row.choiceOption))],
                      row.choiceOption);
    } else if (row.drawValue != nullptr) {
        // Buttons set neither field and fall past both branches.
        row.drawValue();
    }
}

void drawPageValues(const SettingsPage& page) {
    for (const SettingsRow& row : page.rows) {
        drawRowValue(row);
    }
}

void drawPage1Values() {
    drawPageValues(settingsPage(1));
}

void drawPage2Values() {
    drawPageValues(settingsPage(2));
}

} // namespace orventa
