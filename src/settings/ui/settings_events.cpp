// The handlers of the settings window's "External programs", "External
// references" and "Preferences" pages.
#include <QCheckBox>
#include <QSpinBox>

#include "editor/ui/syntax_commands.h"
#include "links/ui/link_commands.h"
#include "platform/event.h"
#include "platform/paths.h"
#include "platform/ui/requesters.h"
#include "services/services.h"
#include "settings/ui/apply_preferences.h"
#include "settings/ui/settings_commands.h"
#include "settings/ui/settings_window.h"
#include "settings/value_forms.h"

namespace vendle {
namespace {

// Turns an event's raw control number into a ControlId with no range check; the callers only
// compare it against known ids, so an unknown number falls to their default branch.
ControlId Id(int control) {
  return static_cast<ControlId>(control);
}

// ---- External programs ----

void StepExternalProgram(Services& app, SettingsWindow& w, int d) {
  auto* spin = w.get<QSpinBox>(ControlId::ProgramPosition);
  // The typed fields travel with the step, so StepProgramList sees what is in the window at the
  // current position as well as the list, the position and the direction d (+1 or -1 from
  // ArrowSpin::stepBy). The position and entry it returns are then put back in the window.
  const ProgramStep step = StepProgramList(app.settings().externalPrograms, spin->value(), d, TypedProgramFields(w));
  // The spin is set here from the result, because ArrowSpin::stepBy only posts an event and never
  // moves the value itself.
  spin->setValue(step.position);
  ShowProgramFields(w, step.shown);
}

void SaveExternalProgram(Services& app, SettingsWindow& w) {
  const int p = w.get<QSpinBox>(ControlId::ProgramPosition)->value();
  // The main menu is rebuilt only when StoreProgramEntry returns true; the settings are written
  // either way.
  if (StoreProgramEntry(app.settings().externalPrograms, p, TypedProgramFields(w))) BuildMainMenu(app);
  // SaveSettings reports its own failure, so its result is not used here.
  SaveSettings(app);
}

void SetDefaultExternalProgram(Services& app, SettingsWindow& w) {
  Settings& s = app.settings();
  const int p = w.get<QSpinBox>(ControlId::ProgramPosition)->value();
  // A position that CanBeDefault refuses leaves the current default and its menu check as they
  // were.
  if (!CanBeDefault(s.externalPrograms, p)) return;
  // The old default's check is cleared only when its index lands on a menu item from ExternalFirst
  // to ExternalLast. For example, a hot link of 3 unchecks ExternalFirst + 3, and -1 unchecks
  // nothing.
  if (s.externalHotLink >= 0 && s.externalHotLink <= +Item::ExternalLast - +Item::ExternalFirst)
    SetItemChecked(app, +Item::ExternalFirst + s.externalHotLink, false);
  s.externalHotLink = p;
  // p is used as an index into externalPrograms only after CanBeDefault has accepted it; the
  // Run-default item's tooltip becomes that entry's menu text.
  SetItemToolTip(app, +Item::RunDefaultExternal, s.externalPrograms[std::size_t(p)].menuText);
  SetItemChecked(app, +Item::ExternalFirst + p, true);
}

void BrowseProgramFolder(Services& app, SettingsWindow& w) {
  // The requester starts at the current file folder; a cancel or an empty answer leaves the field
  // untouched.
  const std::optional<QString> folder = app.requesters().folder(QStringLiteral("Folder"), app.folders().file);
  if (!folder || folder->isEmpty()) return;
  // The trailing separator is added before the text is put into the field's quoted form.
  w.setFieldText(ControlId::ProgramFolder, QuotedForField(EnsureTrailingSeparator(*folder)));
}

void BrowseProgramPath(Services& app, SettingsWindow& w) {
  FileRequest r;
  r.title = QStringLiteral("File");
  r.initialPath = app.folders().file;
  r.patterns = QStringLiteral("Exe (*.exe)|*.exe|Batch (*.bat)|*.bat|All files (*.*)|*.*");
  const std::optional<QString> path = app.requesters().openFile(r);
  if (!path || path->isEmpty()) return;
  // As with the folder, only a non-empty answer replaces the field, and it is stored in its quoted
  // form.
  w.setFieldText(ControlId::ProgramPath, QuotedForField(*path));
}

void TestExternalProgram(Services& app, SettingsWindow& w) {
  // The entry is previewed as it is typed, not as it is stored, so edits can be tried before Save.
  const ProgramFields f = TypedProgramFields(w);
  PreviewExternalProgram(app, {f.menuText, f.folder, f.program, f.parameters, f.batch});
}

// ---- External references ----

void BrowseExternalReference(Services& app, SettingsWindow& w, int slot) {
  FileRequest r;
  r.title = QStringLiteral("External Refefence file");
  r.initialPath = app.folders().file;
  r.patterns = QStringLiteral("PDF (*.pdf)|*.pdf|Txt (*.txt)|*.txt|HTML (*.htm)|*.htm|All files (*.*)|*.*");
  const std::optional<QString> path = app.requesters().openFile(r);
  if (!path || path->isEmpty()) return;
  // Browse button `slot` fills the field at the same offset from ReferenceFieldFirst; the path
  // goes in as chosen, without the quoting used on the programs page.
  w.setFieldText(Id(+ControlId::ReferenceFieldFirst + slot), *path);
}

void SaveExternalReferences(Services& app, SettingsWindow& w) {
  auto& refs = app.settings().externalReferences;
  // Six slots, the same count that buildReferences creates and that ReferencePageEvent accepts.
  for (int i = 0; i < 6; ++i) {
    const ControlId field = Id(+ControlId::ReferenceFieldFirst + i);
    // Each field's text is first normalised by ReferenceSlotText for its slot. The menu item text
    // and the field are then both set from that stored value, so the window shows what was kept.
    refs[std::size_t(i)] = ReferenceSlotText(i, w.fieldText(field));
    SetItemText(app, +Item::ExtRefFirst + i, ReferenceMenuText(refs[std::size_t(i)]));
    w.setFieldText(field, refs[std::size_t(i)]);
  }
  // The confirmation appears only when the write succeeded; a failure has already been reported by
  // SaveSettings.
  if (SaveSettings(app)) app.requesters().message(QStringLiteral("File Preferences"), QStringLiteral("Settings saved"));
}

// ---- Preferences ----

void StepTabSize(SettingsWindow& w, int d) {
  auto* spin = w.get<QSpinBox>(ControlId::TabSizeSpin);
  // Each step moves one way only. TabSizeAfterArrow decides the new size from the current one, so
  // its limits apply here, not the spin's 0..99 range.
  spin->setValue(TabSizeAfterArrow(spin->value(), d > 0));
  // The hidden ControlId::TabSizeFocus cannot take the focus: the spin only gives it up.
  spin->clearFocus();
}

void ChooseEditorFont(Services& app, SettingsWindow& w) {
  const FontField shown = ParseFontField(w.fieldText(ControlId::FontField));
  // The font requester opens on the family and size currently shown in the field.
  const std::optional<FontChoice> chosen = app.requesters().font({shown.name, shown.size});
  if (!chosen) return;
  // A choice that comes back without a family name keeps the family shown. The size always passes
  // through ClampChosenFontSize before it is formatted.
  const QString name = chosen->name.isEmpty() ? shown.name : chosen->name;
  w.setFontField(FormatFontField(ClampChosenFontSize(chosen->size), name));
}

// A setting check box: the setting takes the box's state, then its effect.
void OptionChecked(Services& app, SettingsWindow& w, int control) {
  Settings& s = app.settings();
  // The checked state is stored as 1 or 0 in the int member that OptionSettingOf pairs with this
  // control.
  const int on = w.get<QCheckBox>(Id(control))->isChecked() ? 1 : 0;
  s.*OptionSettingOf(control) = on;
  switch (Id(control)) {
    case ControlId::AutoCompleteCheck:
      // Auto complete is reapplied through the current syntax only when syntaxes are loaded; with
      // an empty list there is nothing to reapply.
      if (!app.state().syntax.list.empty())
        ApplySyntax(app, FindSyntaxIndexFor(app, s.currentSyntaxName), QString(), QString(), false);
      break;
    case ControlId::ShowChangesCheck:
      // Only turning Show changes off acts on open editors; turning it on just sets the setting.
      if (on == 0) StopChangeMarksInEditors(app);
      break;
    case ControlId::WordWrapCheck:
      ApplyWordWrapToEditors(app);
      break;
    case ControlId::SpacesForTabsCheck:
      ApplyTabsToEditors(app);
      break;
    default:
      break;
  }
}

// The backup and store folders: an empty one starts at the file folder,
// and keeps it even when the requester is cancelled.
void BrowseSettingFolder(Services& app, SettingsWindow& w, QString Settings::*folder, const QString& title,
                         ControlId field) {
  // A reference into the settings themselves, so both the default start folder and the chosen
  // folder are stored at once, before any Save.
  QString& value = app.settings().*folder;
  if (value.isEmpty()) {
    value = app.folders().file;
    w.setFieldText(field, value);
  }
  const std::optional<QString> chosen = app.requesters().folder(title, value);
  if (!chosen || chosen->isEmpty()) return;
  // The chosen folder always ends in a separator before it is stored and shown.
  value = EnsureTrailingSeparator(*chosen);
  w.setFieldText(field, value);
}

void SavePreferencesPage(Services& app, SettingsWindow& w) {
  PreferenceEdits edits;
  edits.confirmBeforeExit = w.get<QCheckBox>(ControlId::ConfirmExitCheck)->isChecked();
  edits.openBlankFile = w.get<QCheckBox>(ControlId::OpenBlankCheck)->isChecked();
  // The tab size is handed over as text like the other edits; a spin value of 4 becomes "4".
  edits.tabSize = QString::number(w.get<QSpinBox>(ControlId::TabSizeSpin)->value());
  edits.font = w.fieldText(ControlId::FontField);
  // The field shows the family in use for a stored one that is not
  // installed here; left as shown, the stored name stays.
  if (edits.font == w.fontShown) edits.font = FormatFontField(app.settings().fontSize, app.settings().fontName);
  edits.backupMinutes = w.fieldText(ControlId::BackupMinutes);
  edits.backupFolder = w.fieldText(ControlId::BackupFolderField);
  edits.storeFolder = w.fieldText(ControlId::StoreFolderField);
  // The typed values on this page go over together; the option check boxes have already been
  // stored, each on its own click.
  ApplyPreferences(app, edits);
}

}  // namespace

ProgramFields TypedProgramFields(const SettingsWindow& w) {
  // The batch value comes from its spin, so it is always within the spin's 0..9 range.
  return {w.fieldText(ControlId::ProgramMenuText), w.fieldText(ControlId::ProgramFolder),
          w.fieldText(ControlId::ProgramPath), w.fieldText(ControlId::ProgramParameters),
          w.get<QSpinBox>(ControlId::ProgramBatch)->value()};
}

void ShowProgramFields(SettingsWindow& w, const ProgramFields& f) {
  w.setFieldText(ControlId::ProgramMenuText, f.menuText);
  w.setFieldText(ControlId::ProgramFolder, f.folder);
  w.setFieldText(ControlId::ProgramPath, f.program);
  w.setFieldText(ControlId::ProgramParameters, f.parameters);
  // A stored batch value outside 0..9 is shown clamped to the spin's range, so 12 shows as 9 and
  // -1 as 0.
  w.get<QSpinBox>(ControlId::ProgramBatch)->setValue(int(std::clamp<qint64>(f.batch, 0, 9)));
}

void ProgramPageEvent(Services& app, SettingsWindow& w, const Event& e) {
  // SettingsWindowEvent hands every control event to all four page handlers, so ids from the other
  // pages reach the default branch here.
  switch (Id(e.object)) {
    case ControlId::ProgramPosition:
      if (e.type == +ControlEvent::SpinStep) {
        app.noteHandler("StepExternalProgram");
        // e.delta is +1 or -1, whatever number of steps the spin asked for.
        StepExternalProgram(app, w, e.delta);
      } else if (e.type == +ControlEvent::SpinTyped) {
        const int p = w.get<QSpinBox>(ControlId::ProgramPosition)->value();
        // A typed position shows the entry stored there, and the typed fields are not stored
        // first. The batch value now in the spin goes to ShownAt.
        ShowProgramFields(w, ShownAt(app.settings().externalPrograms, p, TypedProgramFields(w).batch));
      }
      break;
    case ControlId::ProgramSave:
      app.noteHandler("SaveExternalProgram");
      SaveExternalProgram(app, w);
      break;
    case ControlId::ProgramSetDefault:
      SetDefaultExternalProgram(app, w);
      break;
    case ControlId::ProgramFolderBrowse:
      BrowseProgramFolder(app, w);
      break;
    case ControlId::ProgramPathBrowse:
      BrowseProgramPath(app, w);
      break;
    case ControlId::ProgramTest:
      app.noteHandler("PreviewExternalProgram");
      TestExternalProgram(app, w);
      break;
    default:
      break;
  }
}

void ReferencePageEvent(Services& app, SettingsWindow& w, const Event& e) {
  // A slot from 0 to 5 means a browse button; ReferenceBrowseFirst + 2 gives slot 2. Any other
  // control gives a negative slot or one of 6 or more.
  const int slot = e.object - +ControlId::ReferenceBrowseFirst;
  if (slot >= 0 && slot < 6) {
    app.noteHandler("BrowseExternalReference");
    BrowseExternalReference(app, w, slot);
  } else if (e.object == +ControlId::ReferenceSave) {
    app.noteHandler("SaveExternalReferences");
    SaveExternalReferences(app, w);
  }
}

void PreferencePageEvent(Services& app, SettingsWindow& w, const Event& e) {
  // The option check boxes are matched by range before the switch, so they are all handled by
  // OptionChecked.
  if (e.object >= +ControlId::OptionCheckFirst && e.object <= +ControlId::OptionCheckLast) {
    OptionChecked(app, w, e.object);
    return;
  }
  switch (Id(e.object)) {
    case ControlId::TabSizeSpin:
      // Only arrow steps act here: the tab spin is built read-only, so it never posts SpinTyped.
      if (e.type == +ControlEvent::SpinStep) StepTabSize(w, e.delta);
      break;
    case ControlId::FontBrowse:
      app.noteHandler("ChooseEditorFont");
      ChooseEditorFont(app, w);
      break;
    case ControlId::SmartQuotesCheck:
      // Stored at once as 1 or 0; no change is applied to open editors.
      app.settings().removeSmartQuotes = w.get<QCheckBox>(ControlId::SmartQuotesCheck)->isChecked() ? 1 : 0;
      break;
    case ControlId::BackupFolderBrowse:
      app.noteHandler("BrowseBackupFolder");
      BrowseSettingFolder(app, w, &Settings::backupFolder, QStringLiteral("Backup folder"),
                          ControlId::BackupFolderField);
      break;
    case ControlId::StoreFolderBrowse:
      app.noteHandler("BrowseStoreFolder");
      // The store folder uses the same handler as the backup folder, under the title "Include
      // folder".
      BrowseSettingFolder(app, w, &Settings::storeFolder, QStringLiteral("Include folder"),
                          ControlId::StoreFolderField);
      break;
    case ControlId::SaveLanguage:
      app.noteHandler("SaveLanguageFile");
      SaveLanguageFile(app);
      break;
    case ControlId::PreferencesSave:
      app.noteHandler("ApplyPreferences");
      SavePreferencesPage(app, w);
      break;
    default:
      break;
  }
}

}  // namespace vendle
