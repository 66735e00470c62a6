/*
 * Pushes settings changes out to the open editors. Each function runs ForEachEditor and reapplies
 * one aspect, reading it from app.settings(). ApplyPreferences first merges the edits into the
 * settings, so every step after it sees the new values, and then saves the settings file.
 */
#include "settings/ui/apply_preferences.h"

#include "editor/ui/editor_commands.h"
#include "editor/ui/editor_setup.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/view_options.h"
#include "platform/ids.h"
#include "platform/ui/requesters.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"
#include "settings/ui/settings_commands.h"

namespace vendle {
void ApplyPreferences(Services& app, const PreferenceEdits& edits) {
  Settings& s = app.settings();
  ApplyPreferenceEdits(s, edits);
  // The size is set here, before the loop, and the loop then hands each editor its font.
  SetEditorFontSize(app, s.fontSize);
  ForEachEditor(app, [&](EditorView& editor) {
    SetEditorFont(app, editor);
    SetEditorTabs(app, editor);
    ApplyEditorColours(app, editor);
  });
  // Written now, through the same safe write as at exit: a crash later keeps them.
  if (SaveSettings(app)) app.requesters().message(QStringLiteral("Preferences"), QStringLiteral("Settings saved"));
}

void ApplyColoursToEditors(Services& app) {
  ForEachEditor(app, [&](EditorView& editor) { ApplyEditorColours(app, editor); });
}

void ApplyTabsToEditors(Services& app) {
  ForEachEditor(app, [&](EditorView& editor) { SetEditorTabs(app, editor); });
}

void ApplyWordWrapToEditors(Services& app) {
  ForEachEditor(app, [&](EditorView& editor) {
    // Hidden and shown editors are prepared differently; both then get wrap markers at the start
    // and at the end of wrapped lines.
    if (editor.isHidden())
      PrepareParkedEditor(app, editor);
    else
      PrepareShownEditor(app, editor);
    editor.sci().send(QsciScintillaBase::SCI_SETWRAPVISUALFLAGS,
                      QsciScintillaBase::SC_WRAPVISUALFLAG_END | QsciScintillaBase::SC_WRAPVISUALFLAG_START);
  });
}

void StopChangeMarksInEditors(Services& app) {
  // Passes false to turn marking off, along with the style taken from the settings.
  ForEachEditor(app, [&](EditorView& editor) { SetChangeMarking(editor, false, app.settings().styleForChanges); });
}

}  // namespace vendle
