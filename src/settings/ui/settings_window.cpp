// WindowId::Settings "Vendle Settings": building it, filling it from the settings,
// opening and closing it, and the events of the window itself.
#include "settings/ui/settings_window.h"

#include <QFont>
#include <QIntValidator>
#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "editor/ui/view_options.h"
#include "platform/event.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"
#include "settings/colour_preview.h"
#include "settings/language.h"
#include "settings/ui/apply_preferences.h"
#include "settings/ui/settings_commands.h"
#include "settings/value_forms.h"

namespace vendle {
namespace {

// ControlId::SettingsPanel at 8, 8, 500 x 470, with a margin of 8 around it.
constexpr int kPanelRight = 8 + 500 + 8;
// With kPanelRight, this gives the smallest client size the panel needs, 516 x 486, which
// ShowPreferences passes to PlaceOnScreen.
constexpr int kPanelBottom = 8 + 470 + 8;

// Set on every field built by field(), so read-only fields such as the font field get the same
// white background.
constexpr char kWhiteField[] = "QLineEdit { background: white; }";

// A "..." button says what it chooses: its tooltip, and the slot it
// belongs to where there are several.
void Browse(QPushButton* b, const QString& what, const QString& slot = QString()) {
  b->setToolTip(what);
  // Where a slot is given, the accessible name is the text, a space and the slot number; the
  // reference buttons pass 0 to 5.
  b->setAccessibleName(slot.isEmpty() ? what : what + u' ' + slot);
}

// The check boxes ControlId::OptionCheckFirst to OptionCheckLast and their
// settings, in control order.
constexpr IntSetting kOptionSettings[] = {
    &Settings::preserveFirstLine,     &Settings::autoComplete,      &Settings::returnCursorAfterSearch,
    &Settings::restorePreviousFiles,  &Settings::fileSelector,      &Settings::noHeaderInNewFile,
    &Settings::indentLabels,          &Settings::allowUserKeywords, &Settings::highlightChanges,
    &Settings::autoCompleteMultiWord, &Settings::wordWrap,          &Settings::useSpacesForTabs,
    &Settings::saveFoldingInBasFile,
};
// Keeps the table in step with the control range: a control added to the range without a setting
// here stops the build.
static_assert(std::size(kOptionSettings) == +ControlId::OptionCheckLast - +ControlId::OptionCheckFirst + 1);

// The text and place of one option check box on the Preferences page; every box is 25 high.
struct OptionBox {
  const char* text;
  int x, y, w;
};
// Kept in the same order as kOptionSettings: entry k becomes control OptionCheckFirst + k and is
// bound to kOptionSettings[k].
constexpr OptionBox kOptionBoxes[] = {
    {"Preserve first line when crunching", 5, 85, 200},
    {"Auto complete", 5, 110, 200},
    {"Return cursor after search", 5, 135, 200},
    {"Restore previous files", 5, 160, 200},
    {"Use *.* for file selector", 5, 185, 200},
    {"No header in new file", 5, 210, 200},
    {"Indent labels", 5, 235, 200},
    {"Allow user keywords", 5, 260, 200},
    {"Show changes", 220, 85, 200},
    {"Auto complete multi word", 220, 110, 200},
    {"WordWrap", 220, 135, 200},
    {"Use spaces for Tabs", 220, 160, 200},
    {"Save folding and bookmarks in BAS", 220, 185, 250},
};
static_assert(std::size(kOptionBoxes) == std::size(kOptionSettings));

// Shown on the External programs page, one entry per line.
const char* const kLegend[] = {
    "%basshort% The name of the bas file without any path",
    "%bas% The full path And filename To the current BAS file.",
    "%baspath% The path To the current BAS file",
    "%extpath% The path To the external.exe (Default starting folder)",
    "%vdlpath% The path To the Vendle And Corvat program folder",
    "%q% or ' = quote Chr(34)",
    "Any actual quotes entered will be changed to '%q%' when saving.",
    "Changes will be saved when changing selection. ",
    "To delete an item, clear the menu text and 'save'. ",
};

// Converts every literal text of this window from Latin-1.
QString L(const char* text) {
  return QString::fromLatin1(text);
}

void StoreRect(Services& app, const QWidget& w) {
  // Writes the window's placement into prefsWindow, which is where ShowPreferences reads it from
  // next time.
  StorePlacement(&w, app.settings().prefsWindow);
}

void CloseSettingsWindow(Services& app, SettingsWindow& w) {
  Settings& s = app.settings();
  // Only a window in its normal state has its rectangle stored, so a maximised or minimised
  // geometry never replaces the last normal one.
  if (w.windowState() == Qt::WindowNoState) StoreRect(app, w);
  // The open tab is kept in extra1, and ShowPreferences restores it clamped to 0..3.
  s.prefsWindow.extra1 = w.panel->currentIndex();
  // The backup interval is read back at close even without Save. The field's validator accepts
  // only whole numbers from 0 to 99999.
  s.backupIntervalSeconds = MinutesToSeconds(ParseInt32(w.fieldText(ControlId::BackupMinutes)));
  // The window number is released before the widget is hidden and deleted; the destructor then
  // lets go of only those control numbers that still point into this window.
  app.toolkit().unregisterWindow(kSettingsWindow);
  w.hide();
  // The close may run inside one of the window's own events.
  w.deleteLater();
  // The editors' colours are applied again after the window has gone.
  ApplyColoursToEditors(app);
}

}  // namespace

// ---- Widgets ----

ArrowSpin::ArrowSpin(Services& app, ControlId id, bool typable, QWidget* parent)
    : QSpinBox(parent), app_(app), id_(id) {
  // A spin that cannot be typed into gets a read-only editor, so only its arrows post events.
  if (!typable) {
    // Typing puts back the value the arrows reached: it changes nothing.
    lineEdit()->setReadOnly(true);
    return;
  }
  // Each edit posts SpinTyped for the page handler, which then reads the value from the spin
  // itself.
  connect(lineEdit(), &QLineEdit::textEdited, this,
          [this] { app_.dispatcher().post(Event::Control(+id_, +ControlEvent::SpinTyped, kSettingsWindow)); });
}

void ArrowSpin::stepBy(int steps) {
  if (steps == 0) return;
  // Qt's own stepping is replaced by an event, so the value changes only when the handler sets it.
  // A step of any size becomes +1 or -1; for example, 10 steps up from Page Up post +1.
  Event e = Event::Control(+id_, +ControlEvent::SpinStep, kSettingsWindow);
  e.delta = steps > 0 ? 1 : -1;
  app_.dispatcher().post(e);
}

QAbstractSpinBox::StepEnabled ArrowSpin::stepEnabled() const {
  // The handler keeps the limits; the arrows themselves always work.
  return StepUpEnabled | StepDownEnabled;
}

// The window has a title, a system menu, minimise and close, but no maximise button.
SettingsWindow::SettingsWindow(Services& app, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      app_(app) {
  setWindowTitle(QStringLiteral("Vendle Settings"));
  panel = place(new QTabWidget(this), ControlId::SettingsPanel, 8, 8, 500, 470);
  panel->setAccessibleName(QStringLiteral("Vendle Settings"));
  // The tab order fixes the page indices: 0 Colours, 1 External programs, 2 External references, 3
  // Preferences. These are the numbers extra1 and ShowPreferences use.
  const char* const titles[] = {"Colours", "External programs", "External references", "Preferences"};
  std::vector<QWidget*> pages;
  for (const char* t : titles) {
    auto* page = new QWidget;
    page->setAccessibleName(L(t));
    panel->addTab(page, L(t));
    pages.push_back(page);
  }
  buildColours(pages[0]);
  buildPrograms(pages[1]);
  buildReferences(pages[2]);
  buildPreferences(pages[3]);
}

SettingsWindow::~SettingsWindow() {
  // A newer window may hold the numbers already: only our own are let go.
  for (int id : ids_)
    if (QWidget* c = app_.toolkit().control(id); c && (c == this || isAncestorOf(c)))
      app_.toolkit().unregisterControl(id);
}

QWidget* SettingsWindow::control(ControlId id) const {
  // Controls are found by number through the toolkit's registry, not by searching this widget's
  // children.
  return app_.toolkit().control(+id);
}

template <typename T>
T* SettingsWindow::place(T* w, ControlId id, int x, int y, int width, int height) {
  // Every registered control passes through here, and its number is recorded in ids_ so that the
  // destructor can release it.
  w->setGeometry(x, y, width, height);
  app_.toolkit().registerControl(+id, w);
  ids_.push_back(+id);
  return w;
}

void SettingsWindow::post(ControlId id) {
  // Posts a control event of type 0; the button handlers look only at the control number.
  app_.dispatcher().post(Event::Control(+id, 0, kSettingsWindow));
}

QLabel* SettingsWindow::label(QWidget* page, const QString& text, ControlId id, int x, int y, int w, int h) {
  // This overload also registers the label under `id`. The one below only places it, as for the
  // two Preferences labels that have no id.
  return place(label(page, text, x, y, w, h), id, x, y, w, h);
}

QLabel* SettingsWindow::label(QWidget* page, const QString& text, int x, int y, int w, int h) {
  auto* l = new QLabel(text, page);
  l->setAccessibleName(text);
  l->setGeometry(x, y, w, h);
  return l;
}

QLineEdit* SettingsWindow::field(QWidget* page, const QString& name, ControlId id, int x, int y, int w, int h) {
  auto* f = new QLineEdit(page);
  f->setAccessibleName(name);
  f->setStyleSheet(L(kWhiteField));
  return place(f, id, x, y, w, h);
}

QPushButton* SettingsWindow::button(QWidget* page, const QString& text, ControlId id, int x, int y, int w, int h) {
  auto* b = new QPushButton(text, page);
  b->setAccessibleName(text);
  // With auto-default off, pressing Enter in a field does not press a button on the page.
  b->setAutoDefault(false);
  // A click only posts an event; the work happens later, when SettingsWindowEvent handles it.
  connect(b, &QPushButton::clicked, this, [this, id] { post(id); });
  return place(b, id, x, y, w, h);
}

QCheckBox* SettingsWindow::check(QWidget* page, const QString& text, ControlId id, int x, int y, int w, int h) {
  auto* c = new QCheckBox(text, page);
  c->setAccessibleName(text);
  // Only a click acts, not a state the program sets.
  connect(c, &QCheckBox::clicked, this, [this, id] { post(id); });
  return place(c, id, x, y, w, h);
}

void SettingsWindow::buildColours(QWidget* page) {
  QLabel* text = label(page, L(kPickColourText), ControlId::ColourLabel, 5, 5, 350, 30);
  QFont arial(QStringLiteral("Arial"), 16);
  arial.setStyleHint(QFont::SansSerif);
  text->setFont(arial);
  // Its longest text, in the face this system has, may need more room than
  // the place gives; the page has it to the right.
  const int room = text->fontMetrics().horizontalAdvance(L(kPickColourText)) + 8;
  // The label gets its text's width plus 8, kept between 350 and 480. For example, a text 400 wide
  // gives a label 408 wide.
  text->resize(std::clamp(room, 350, 480), 30);
  // The canvas shows and edits `working`, which fill() sets to a copy of the stored colours.
  canvas = place(new ColourCanvas(app_, working, page), ControlId::ColourCanvas, 5, 50, 350, 320);
  button(page, L("Default"), ControlId::ColourDefault, 430, 317, 60, 24);
  button(page, L("Cancel"), ControlId::ColourCancel, 430, 347, 60, 24);
  button(page, L("Save"), ControlId::ColourSave, 430, 380, 60, 24);
}

void SettingsWindow::buildPrograms(QWidget* page) {
  auto* position =
      place(new ArrowSpin(app_, ControlId::ProgramPosition, true, page), ControlId::ProgramPosition, 10, 10, 50, 25);
  // The range runs from -1 to 9, and typing is allowed, so each typed value posts SpinTyped.
  position->setRange(-1, 9);
  position->setAccessibleName(L("Position"));
  label(page, L("Menu text"), ControlId::ProgramMenuTextLabel, 120, 10, 70, 25);
  field(page, L("Menu text"), ControlId::ProgramMenuText, 180, 10, 190, 25);
  button(page, L("Set as default"), ControlId::ProgramSetDefault, 380, 10, 110, 25);
  label(page, L("Starting folder"), ControlId::ProgramFolderLabel, 10, 40, 150, 25);
  field(page, L("Starting folder"), ControlId::ProgramFolder, 10, 60, 450, 25);
  Browse(button(page, L("..."), ControlId::ProgramFolderBrowse, 460, 60, 30, 24), L("Folder"));
  label(page, L("Path to external program"), ControlId::ProgramPathLabel, 10, 100, 150, 25);
  field(page, L("Path to external program"), ControlId::ProgramPath, 10, 120, 450, 25);
  Browse(button(page, L("..."), ControlId::ProgramPathBrowse, 460, 120, 30, 24), L("File"));
  label(page, L("Parameters"), ControlId::ProgramParametersLabel, 10, 160, 150, 25);
  field(page, L("Parameters"), ControlId::ProgramParameters, 10, 180, 450, 25);
  // A plain spin with no events of its own: its value is read only when the fields are used. Its
  // 0..9 range matches the clamp in ShowProgramFields.
  auto* batch = place(new QSpinBox(page), ControlId::ProgramBatch, 10, 210, 50, 25);
  batch->setRange(0, 9);
  batch->setAccessibleName(L("Use batch file - no, file1, file2"));
  label(page, L("Use batch file - no, file1, file2"), ControlId::ProgramBatchLabel, 80, 210, 250, 25);
  QStringList legend;
  for (const char* line : kLegend) legend << L(line);
  QLabel* l = label(page, legend.join(u'\n'), ControlId::ProgramLegend, 10, 250, 400, 180);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(true);
  button(page, L("Test"), ControlId::ProgramTest, 430, 330, 60, 24);
  button(page, L("Save"), ControlId::ProgramSave, 430, 380, 60, 24);
}

void SettingsWindow::buildReferences(QWidget* page) {
  for (int i = 0; i < 6; ++i) {
    const auto fieldId = static_cast<ControlId>(+ControlId::ReferenceFieldFirst + i);
    const auto browseId = static_cast<ControlId>(+ControlId::ReferenceBrowseFirst + i);
    // Six rows 30 apart: row i sits at y = 10 + 30 i, so the last row is at 160.
    field(page, L("External reference ") + QString::number(i + 1), fieldId, 10, 10 + 30 * i, 450, 25);
    Browse(button(page, L("..."), browseId, 460, 10 + 30 * i, 30, 24), L("External Refefence file"),
           QString::number(i));
  }
  button(page, L("Save"), ControlId::ReferenceSave, 430, 380, 60, 24);
}

void SettingsWindow::buildPreferences(QWidget* page) {
  check(page, L("Confirm before Exit"), ControlId::ConfirmExitCheck, 5, 5, 200, 25);
  check(page, L("Open with a blank file"), ControlId::OpenBlankCheck, 5, 30, 200, 25);
  check(page, L("Auto convert smart quotes"), ControlId::SmartQuotesCheck, 250, 5, 200, 25);
  label(page, L("Tab size:"), ControlId::TabSizeLabel, 5, 60, 50, 25);
  // Not typable, so the tab size changes only through the arrows and StepTabSize.
  auto* tab = place(new ArrowSpin(app_, ControlId::TabSizeSpin, false, page), ControlId::TabSizeSpin, 60, 60, 50, 25);
  // Wide enough that a stored size beyond the arrows' 1..8 is shown as it is.
  tab->setRange(0, 99);
  tab->setAccessibleName(L("Tab size:"));
  label(page, L("Font:"), ControlId::FontLabel, 120, 60, 40, 25);
  // This field is hidden at the font field's place and exists only under the number
  // ControlId::TabSizeFocus.
  field(page, L("Font:"), ControlId::TabSizeFocus, 165, 60, 50, 25)->hide();
  QLineEdit* font = field(page, L("Font:"), ControlId::FontField, 165, 60, 140, 25);
  // Read-only: the field changes only when ChooseEditorFont calls setFontField.
  font->setReadOnly(true);
  Browse(button(page, L("..."), ControlId::FontBrowse, 305, 60, 30, 25), L("Font"));
  for (int k = 0; k < int(std::size(kOptionBoxes)); ++k) {
    const OptionBox& b = kOptionBoxes[k];
    QCheckBox* c = check(page, L(b.text), static_cast<ControlId>(+ControlId::OptionCheckFirst + k), b.x, b.y, b.w, 25);
    // A text wider than its place (this font is wider than the one the
    // places were made for) is set smaller rather than cut.
    QFont f = c->font();
    // The font shrinks 0.5 point at a time until the box fits or the size reaches 6. A font set in
    // pixels reports no point size, so it is left as it is.
    while (c->sizeHint().width() > b.w && f.pointSizeF() > 6) {
      f.setPointSizeF(f.pointSizeF() - 0.5);
      c->setFont(f);
    }
  }
  label(page, L("Backup interval"), 5, 285, 120, 25);
  // Whole minutes: a typed letter is refused rather than read as 0 (no backups).
  field(page, L("Backup interval"), ControlId::BackupMinutes, 135, 285, 60, 20)
      ->setValidator(new QIntValidator(0, 99999, page));
  field(page, L("Backup folder"), ControlId::BackupFolderField, 5, 305, 450, 25);
  Browse(button(page, L("..."), ControlId::BackupFolderBrowse, 460, 305, 30, 24), L("Backup folder"));
  label(page, L("Include folder"), 5, 345, 120, 25);
  field(page, L("Include folder"), ControlId::StoreFolderField, 5, 365, 450, 25);
  Browse(button(page, L("..."), ControlId::StoreFolderBrowse, 460, 365, 30, 24), L("Include folder"));
  // Only this button's text is translated. It is shown only when a language file is in use.
  QPushButton* language = button(page, Translate(app_, L("Save language")), ControlId::SaveLanguage, 300, 360, 140, 25);
  language->setVisible(app_.settings().languageFile != QLatin1String(kNoLanguage));
  button(page, L("Save"), ControlId::PreferencesSave, 430, 410, 60, 24);
}

void SettingsWindow::fill() {
  const Settings& s = app_.settings();
  // update() repaints the canvas with this fresh copy of the colours.
  working = s.colours;
  canvas->update();
  get<QSpinBox>(ControlId::ProgramPosition)->setValue(0);
  // The window opens on program position 0, with a batch value of 0 passed to ShownAt.
  ShowProgramFields(*this, ShownAt(s.externalPrograms, 0, 0));
  for (int i = 0; i < 6; ++i)
    setFieldText(static_cast<ControlId>(+ControlId::ReferenceFieldFirst + i), s.externalReferences[std::size_t(i)]);
  get<QCheckBox>(ControlId::ConfirmExitCheck)->setChecked(s.confirmBeforeExit != 0);
  get<QCheckBox>(ControlId::OpenBlankCheck)->setChecked(s.openBlankFile != 0);
  // Typing in the spin changes nothing, so what it puts back starts at this size.
  get<QSpinBox>(ControlId::TabSizeSpin)->setValue(s.tabSize);
  // The family the editors really use, when the stored one is not installed.
  fontShown = FormatFontField(s.fontSize, InstalledFontFamily(s.fontName));
  setFontField(fontShown);
  get<QCheckBox>(ControlId::SmartQuotesCheck)->setChecked(s.removeSmartQuotes != 0);
  setFieldText(ControlId::BackupFolderField, s.backupFolder);
  setFieldText(ControlId::BackupMinutes, QString::number(SecondsToMinutes(s.backupIntervalSeconds)));
  setFieldText(ControlId::StoreFolderField, s.storeFolder);
  // Calling setChecked here posts nothing, since check() connects only the clicked signal.
  for (int c = +ControlId::OptionCheckFirst; c <= +ControlId::OptionCheckLast; ++c)
    get<QCheckBox>(static_cast<ControlId>(c))->setChecked(s.*OptionSettingOf(c) != 0);
}

IntSetting OptionSettingOf(int control) {
  // A control outside the range is clamped to the first or last setting. For example,
  // OptionCheckFirst - 1 gives preserveFirstLine.
  return kOptionSettings[std::clamp(control - +ControlId::OptionCheckFirst, 0, int(std::size(kOptionSettings)) - 1)];
}

SettingsWindow* SettingsWindowOf(Services& app) {
  // Null when no window is registered as kSettingsWindow, or when the one registered is not a
  // SettingsWindow.
  return dynamic_cast<SettingsWindow*>(app.toolkit().window(kSettingsWindow));
}

// ---- Entry points ----

void ShowPreferences(Services& app, int page) {
  if (SettingsWindow* w = SettingsWindowOf(app)) {
    // An open window switches tabs only for page 1; for page 0 it keeps the tab it is on.
    if (page == 1) w->panel->setCurrentIndex(1);
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
    return;
  }
  const WindowRect& r = app.settings().prefsWindow;
  auto* w = new SettingsWindow(app, app.mainWidget());
  // Never smaller than the panel needs, so no control is cut off.
  PlaceOnScreen(w, r.x, r.y, r.w, r.h, QSize(kPanelRight, kPanelBottom));
  // The last open tab is restored, clamped to 0..3; a stored 7 opens on Preferences.
  w->panel->setCurrentIndex(std::clamp(r.extra1, 0, 3));
  w->fill();
  // Page 1 overrides the restored tab.
  if (page == 1) w->panel->setCurrentIndex(1);
  // The window is registered only after it is filled. When showsWindows is false it is built and
  // registered but never shown.
  app.toolkit().registerWindow(kSettingsWindow, w);
  if (app.showsWindows()) w->show();
}

void SettingsWindowEvent(Services& app, const Event& e) {
  SettingsWindow* w = SettingsWindowOf(app);
  // Events that arrive once the window is gone are dropped.
  if (!w) return;
  switch (e.kind) {
    case EventKind::Move:
    case EventKind::Size:
      // As at close, moves and resizes store the rectangle only in the normal state.
      if (w->windowState() == Qt::WindowNoState) StoreRect(app, *w);
      break;
    case EventKind::Close:
      app.noteHandler("CloseSettingsWindow");
      CloseSettingsWindow(app, *w);
      break;
    case EventKind::Control:
      // Every control event is offered to all four pages in turn; each handler acts only on its
      // own ids.
      ColourPageEvent(app, *w, e);
      ProgramPageEvent(app, *w, e);
      ReferencePageEvent(app, *w, e);
      PreferencePageEvent(app, *w, e);
      break;
    default:
      break;
  }
}

}  // namespace vendle
