// The preference file's place in the program's life, the settings window
// and the interface language.
#pragma once

#include <QString>

namespace vendle {

class Services;
struct Event;

void LoadSettings(Services& app);  // start-up, once the folders are known
bool SaveSettings(Services& app);  // shutdown and the settings window's Save; false when not written (said)
// The open-files list alone stored in the preference file, every other line
// of it kept; false when not written (in the debug log).
bool SaveOpenFilesList(Services& app);
void CopyInfFiles(Services& app);  // Item::CopyInfFiles
// Opens WindowId::Settings "Vendle Settings" at `page` (Item::Preferences: 0, Item::EditProgramList: 1); an
// open window is raised, and Item::EditProgramList selects its page 1.
void ShowPreferences(Services& app, int page);
void SettingsWindowEvent(Services& app, const Event& e);  // WindowId::Settings

// The interface language: the table from the language file named by
// "Language file" in the data folder's "lang/" (nothing with "none").
void LoadLanguage(Services& app);  // start-up
// The text to show for an English interface text (the File menu and the
// "Save language" button); the text itself where its translation is empty.
QString Translate(Services& app, const QString& text);
// ControlId::SaveLanguage: writes the whole table to a language file the user names.
void SaveLanguageFile(Services& app);

}  // namespace vendle
