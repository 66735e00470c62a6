// The rows of the keyboard shortcuts help page, made from the shell's own
// shortcut table and menu texts, so the page can never disagree with the
// keys. Pure; texts are UTF-16.
#pragma once

#include <QStringList>
#include <vector>

#include "links/help_pages.h"

namespace vendle {

// The main window's keys with the text of their menu items (or a
// description for the keys without one), then Return and Shift+Return.
std::vector<ShortcutHelpRow> ShortcutHelpRows();

// The keys that send `item` (a menu entry with `menuText`), for the entry's
// key binding: those its text names after the tab ("Ctrl+F, Ctrl+H") unless
// the main window sends another item on them, then those of the window's
// tables; the first is the one assistive tools are told.
QStringList ItemKeys(int item, const QString& menuText);

}  // namespace vendle
