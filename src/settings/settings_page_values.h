// Internal to the settings pages: the values of a page drawn into the open
// page window, each by its row's renderer, at the places the page's rows give.
#pragma once

#include "settings/settings_page_rows.h"

namespace orventa {

// A choice row's value text without its switch prefix, or the row's own
// renderer; a button draws nothing.
void drawRowValue(const SettingsRow& row);
void drawPageValues(const SettingsPage& page);

void drawPage1Values();
void drawPage2Values();

} // namespace orventa
