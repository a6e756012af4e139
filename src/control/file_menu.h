// The file menu: the commands that write files from the catalogue or change
// a song file, chosen from one menu.
#pragma once

#include "listview/list_reactions.h"

namespace orventa {

// The menu of the five commands (HELP shows its help page); the chosen one
// runs after the menu has closed, ESC runs none. listTop and listRow are the
// list cursor, handed on to changeTitle; the reactions are the command's.
ListReactions fileMenu(int& listTop, int& listRow);

} // namespace orventa
