// The settings window in the running program, with scripted requesters:
// opening it, its pages' gadgets and their effects, its close, and what the
// preference file holds at exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app_driver.h"
#include "documents/ui/document_commands.h"
#include "documents/ui/tab_strip.h"
#include "editor/lexer.h"
#include "editor/ui/change_marks.h"
#include "editor/ui/editor_lexer.h"
#include "editor/ui/editor_view.h"
#include "platform/ids.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"
#include "settings/preference_file.h"
#include "settings/ui/settings_window.h"
#include "settings/value_forms.h"
#include "test_files.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;
// The window id that every posted control event and close event carries, so the driver hands them
// to the settings window's handling rather than to the main window.
constexpr int kWin = +WindowId::Settings;

// Each test gets a fresh AppDriver started from preference text, reads gadgets back by control id
// through the toolkit, and drives the window mostly by posting events, the way the program's own
// loop delivers them; only tick clicks a real widget.
class SettingsWindowTest : public ::testing::Test {
 protected:
  // Subclasses pass extra preference text; it is appended after the Misc Preferences header, so
  // keys written before their own first header land in that group.
  explicit SettingsWindowTest(const QString& prefs = {}) : d(Options(prefs)) {}
  // The fixed opening group sets "Confirm before Exit" to 0, and every test starts from this text.
  static DriverOptions Options(const QString& prefs) {
    DriverOptions o;
    // Lines end in CR LF, as in the fixtures; the subclasses' text follows the same form.
    o.preferences = QStringLiteral("[Misc Preferences]\r\nConfirm before Exit = 0\r\n") + prefs;
    return o;
  }

  // The running program behind the driver; settings() below reads and writes its live Settings,
  // not a copy.
  App& app() { return d.app(); }
  Settings& settings() { return app().settings(); }
  // Null when no settings window is open; tests use this to see that a close really destroyed the
  // window.
  SettingsWindow* window() { return SettingsWindowOf(app()); }
  // ASSERT_NE inside a void helper ends only this helper on failure, not the calling test, so
  // callers that go on reading window() can meet a null.
  void open(Item item = Item::Preferences) {
    d.menu(item);
    ASSERT_NE(window(), nullptr);
  }
  // Looks a gadget up by id; qobject_cast yields null both for an unknown id and for a widget of
  // another type than W.
  template <class W>
  W* control(ControlId id) {
    // The unary + turns the ControlId into the plain number the toolkit keys its widgets by.
    return qobject_cast<W*>(app().toolkit().control(+id));
  }
  // Reads a line edit as shown; typing into it does not reach Settings until a step, Save or close
  // takes the field.
  QString field(ControlId id) { return control<QLineEdit>(id)->text(); }
  // setText changes only the field and posts no event, which is why tests show "nothing is stored
  // before a step or Save".
  void type(ControlId id, const QString& text) { control<QLineEdit>(id)->setText(text); }
  // Posts the control event with code 0 instead of clicking the widget, so the window's event
  // handling runs exactly as for a button press.
  void click(ControlId id) { d.post(Event::Control(+id, 0, kWin)); }
  // A real click on a check box: its state flips, then its event is posted.
  void tick(ControlId id) { control<QCheckBox>(id)->click(); }
  // Posts a SpinStep with the given delta; the window, not this helper, moves the spin's value,
  // and it clamps or stores on the way, as the step tests trace.
  void arrow(ControlId id, int delta) {
    Event e = Event::Control(+id, +ControlEvent::SpinStep, kWin);
    e.delta = delta;
    d.post(e);
  }
  // The program position spin's value, which the program tests use as the index into
  // settings().externalPrograms.
  int position() { return control<QSpinBox>(ControlId::ProgramPosition)->value(); }
  // A Close of the window, as the title bar's close would send; it is what stores the rectangle,
  // page and pending values.
  void close() { d.post(Event::OfKind(EventKind::Close, kWin)); }
  // Collects, in order, the requesters of one kind the scripted requesters recorded, as "title:
  // text"; tests clear the record before acting so only new asks count.
  QStringList asked(const QString& kind) const {
    QStringList out;
    for (const Asked& a : d.requesters().asked())
      if (a.kind == kind) out << a.title + ": " + a.text;
    return out;
  }
  // Shuts the program down so it writes its preference file, then parses that file from the
  // driver's data folder.
  PreferenceFile fileAtExit() {
    d.shutDown();
    return PreferenceFile::Parse(ReadFile(d.dataFolder() + "Vendle5.inf"));
  }

  // Built in the constructor's initialiser from Options(prefs), so the program is running before
  // any test body.
  AppDriver d;
};

// ---- The window ----

TEST_F(SettingsWindowTest, OpensTitledWithItsFourPagesAndEveryGadgetAtItsPlace) {
  // A fresh open shows the Colours page, checked below by currentIndex 0.
  open();
  EXPECT_EQ(window()->windowTitle(), "Vendle Settings");
  // The panel is looked up by id like every other gadget, so its id must map to the tab widget
  // itself.
  QTabWidget* panel = control<QTabWidget>(ControlId::SettingsPanel);
  ASSERT_NE(panel, nullptr);
  // Geometry is relative to the window: an 8-pixel margin at the left and top.
  EXPECT_EQ(panel->geometry(), QRect(8, 8, 500, 470));
  ASSERT_EQ(panel->count(), 4);
  // The page order fixed here is what the page indexes in later tests rely on: 1 is External
  // programs, 2 External references, 3 Preferences.
  const char* const pages[] = {"Colours", "External programs", "External references", "Preferences"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(panel->tabText(i), pages[i]);
  EXPECT_EQ(panel->currentIndex(), 0);
  // Each row: gadget id, its place within its own page, and the text a button or label must show;
  // a row with width 0 has its width left unchecked.
  const struct {
    ControlId id;
    QRect place;
    const char* text;  // the gadget's text, or null for a field
  } gadgets[] = {
      {ControlId::ColourLabel, {5, 5, 0, 30}, "Select the Item to change colours."},
      {ControlId::ColourCanvas, {5, 50, 350, 320}, nullptr},
      {ControlId::ColourDefault, {430, 317, 60, 24}, "Default"},
      {ControlId::ColourCancel, {430, 347, 60, 24}, "Cancel"},
      {ControlId::ColourSave, {430, 380, 60, 24}, "Save"},
      {ControlId::ProgramPosition, {10, 10, 50, 25}, nullptr},
      {ControlId::ProgramMenuTextLabel, {120, 10, 70, 25}, "Menu text"},
      {ControlId::ProgramMenuText, {180, 10, 190, 25}, nullptr},
      {ControlId::ProgramSetDefault, {380, 10, 110, 25}, "Set as default"},
      {ControlId::ProgramFolderLabel, {10, 40, 150, 25}, "Starting folder"},
      {ControlId::ProgramFolder, {10, 60, 450, 25}, nullptr},
      {ControlId::ProgramFolderBrowse, {460, 60, 30, 24}, "..."},
      {ControlId::ProgramPathLabel, {10, 100, 150, 25}, "Path to external program"},
      {ControlId::ProgramPath, {10, 120, 450, 25}, nullptr},
      {ControlId::ProgramPathBrowse, {460, 120, 30, 24}, "..."},
      {ControlId::ProgramParametersLabel, {10, 160, 150, 25}, "Parameters"},
      {ControlId::ProgramParameters, {10, 180, 450, 25}, nullptr},
      {ControlId::ProgramBatch, {10, 210, 50, 25}, nullptr},
      {ControlId::ProgramBatchLabel, {80, 210, 250, 25}, "Use batch file - no, file1, file2"},
      {ControlId::ProgramLegend, {10, 250, 400, 180}, nullptr},
      {ControlId::ProgramTest, {430, 330, 60, 24}, "Test"},
      {ControlId::ProgramSave, {430, 380, 60, 24}, "Save"},
      {ControlId::ReferenceFieldFirst, {10, 10, 450, 25}, nullptr},
      {static_cast<ControlId>(341), {10, 160, 450, 25}, nullptr},
      {ControlId::ReferenceBrowseFirst, {460, 10, 30, 24}, "..."},
      {static_cast<ControlId>(335), {460, 160, 30, 24}, "..."},
      {ControlId::ReferenceSave, {430, 380, 60, 24}, "Save"},
      {ControlId::ConfirmExitCheck, {5, 5, 200, 25}, "Confirm before Exit"},
      {ControlId::OpenBlankCheck, {5, 30, 200, 25}, "Open with a blank file"},
      {ControlId::SmartQuotesCheck, {250, 5, 200, 25}, "Auto convert smart quotes"},
      {ControlId::TabSizeLabel, {5, 60, 50, 25}, "Tab size:"},
      {ControlId::TabSizeSpin, {60, 60, 50, 25}, nullptr},
      {ControlId::FontLabel, {120, 60, 40, 25}, "Font:"},
      {ControlId::FontField, {165, 60, 140, 25}, nullptr},
      {ControlId::FontBrowse, {305, 60, 30, 25}, "..."},
      {ControlId::OptionCheckFirst, {5, 85, 200, 25}, "Preserve first line when crunching"},
      {static_cast<ControlId>(418), {5, 260, 200, 25}, "Allow user keywords"},
      {ControlId::ShowChangesCheck, {220, 85, 200, 25}, "Show changes"},
      {ControlId::WordWrapCheck, {220, 135, 200, 25}, "WordWrap"},
      {ControlId::OptionCheckLast, {220, 185, 250, 25}, "Save folding and bookmarks in BAS"},
      {ControlId::BackupMinutes, {135, 285, 60, 20}, nullptr},
      {ControlId::BackupFolderField, {5, 305, 450, 25}, nullptr},
      {ControlId::BackupFolderBrowse, {460, 305, 30, 24}, "..."},
      {ControlId::StoreFolderField, {5, 365, 450, 25}, nullptr},
      {ControlId::StoreFolderBrowse, {460, 365, 30, 24}, "..."},
      {ControlId::SaveLanguage, {300, 360, 140, 25}, "Save language"},
      {ControlId::PreferencesSave, {430, 410, 60, 24}, "Save"},
  };
  // For each gadget: it exists, lies inside the settings window, sits at its place, has that size
  // unless the width is 0, is named for accessibility, and shows its text.
  for (const auto& g : gadgets) {
    // The trace carries the numeric id, so a failure names the gadget row that broke.
    SCOPED_TRACE(+g.id);
    QWidget* w = app().toolkit().control(+g.id);
    ASSERT_NE(w, nullptr);
    // isAncestorOf follows the parent chain through the tab pages, so gadgets on hidden pages
    // count as inside the window too.
    EXPECT_TRUE(window()->isAncestorOf(w));
    EXPECT_EQ(w->pos(), g.place.topLeft());
    // The colour page's text may be wider than its place in this face.
    if (g.place.width() > 0) {
      EXPECT_EQ(w->size(), g.place.size());
    }
    // Every gadget must carry an accessible name or a tool tip; having either one is enough.
    EXPECT_FALSE(w->accessibleName().isEmpty() && w->toolTip().isEmpty());
    if (!g.text) continue;
    // QAbstractButton covers both push buttons and check boxes; a gadget with text that is neither
    // a button nor a label has only its place checked.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(b->text(), g.text);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(l->text(), g.text);
    }
  }
  // The position spin runs from -1 to 9, and the batch spin tops out at 9 as well.
  EXPECT_EQ(control<QSpinBox>(ControlId::ProgramPosition)->minimum(), -1);
  EXPECT_EQ(control<QSpinBox>(ControlId::ProgramPosition)->maximum(), 9);
  EXPECT_EQ(control<QSpinBox>(ControlId::ProgramBatch)->maximum(), 9);
  // The font field is read-only: it changes through the font requester, or through setText as a
  // later test does.
  EXPECT_TRUE(control<QLineEdit>(ControlId::FontField)->isReadOnly());
  EXPECT_TRUE(control<QLineEdit>(ControlId::TabSizeFocus)->isHidden());
  // The message text records the condition the test expects for the hidden button; the check is
  // only that it is hidden.
  EXPECT_TRUE(control<QPushButton>(ControlId::SaveLanguage)->isHidden()) << "hidden with \"none\"";
  // Only the legend's start and end are compared, so its middle lines may change without breaking
  // this test.
  const QString legend = control<QLabel>(ControlId::ProgramLegend)->text();
  EXPECT_TRUE(legend.startsWith("%basshort% The name of the bas file without any path\n%bas% The full path"));
  EXPECT_TRUE(legend.endsWith("'save'. ")) << legend.toStdString();
  // The window is big enough for the panel.
  EXPECT_GE(window()->width(), 516);
  // 516 is 8 + 500 + 8 and 486 is 8 + 470 + 8: the panel's size plus its left and top margin
  // repeated on the right and bottom.
  EXPECT_GE(window()->height(), 486);
}

// A second open returns the same window and keeps its page, while "Edit program list" switches an
// open window to page 1 and opens a closed one there.
TEST_F(SettingsWindowTest, OpeningAgainRaisesTheWindowAndEditListSelectsTheProgramsPage) {
  open();
  SettingsWindow* first = window();
  // Page 3, Preferences, is chosen so the Preferences menu item can be seen not to switch pages.
  control<QTabWidget>(ControlId::SettingsPanel)->setCurrentIndex(3);
  d.menu(Item::Preferences);
  EXPECT_EQ(window(), first);
  EXPECT_EQ(control<QTabWidget>(ControlId::SettingsPanel)->currentIndex(), 3);
  d.menu(Item::EditProgramList);
  EXPECT_EQ(window(), first);
  EXPECT_EQ(control<QTabWidget>(ControlId::SettingsPanel)->currentIndex(), 1);
  close();
  EXPECT_EQ(window(), nullptr);
  // The page shown at close, here 1, is stored in prefsWindow.extra1.
  EXPECT_EQ(settings().prefsWindow.extra1, 1) << "PrefsTab";
  d.menu(Item::EditProgramList);
  ASSERT_NE(window(), nullptr);
  // After a close the next open builds a new window object rather than reusing the old one.
  EXPECT_NE(window(), first);
  EXPECT_EQ(control<QTabWidget>(ControlId::SettingsPanel)->currentIndex(), 1);
}

// Preferences that differ from the defaults on every page, read back by ShowsTheSettingsAsStored.
class FilledWindow : public SettingsWindowTest {
 protected:
  // The first three keys have no header of their own and so belong to Misc Preferences; Ext0's
  // fields are menu text, folder, path, parameters and batch number, split at "|".
  FilledWindow()
      : SettingsWindowTest(QStringLiteral(
            "Open blank file = 1\r\nRemove smart quotes = 1\r\nHighlight changes = 2\r\n"
            "[Options]\r\nTabsize = 12\r\nFont size = 9\r\nFont name = DejaVu Sans Mono\r\nWord Wrap = 0\r\n"
            "[Folders]\r\nBackup folder = /b/\r\nStore folder = /s/\r\nExternal Reference 2 = /docs/m.pdf\r\n"
            "[General]\r\nMinutes between backups = 7\r\n"
            "[External programs]\r\nExt0 = Run|/f/|\"/p\"|-x|3\r\n")) {}
};

// Each gadget shows the stored value; Ext0 fills the program page at position 0.
TEST_F(FilledWindow, ShowsTheSettingsAsStored) {
  open();
  EXPECT_EQ(position(), 0);
  EXPECT_EQ(field(ControlId::ProgramMenuText), "Run");
  EXPECT_EQ(field(ControlId::ProgramFolder), "/f/");
  // The path keeps its real quote marks here; only a step rewrites them as %q% tokens.
  EXPECT_EQ(field(ControlId::ProgramPath), "\"/p\"");
  EXPECT_EQ(field(ControlId::ProgramParameters), "-x");
  EXPECT_EQ(control<QSpinBox>(ControlId::ProgramBatch)->value(), 3);
  // An unset reference slot shows the placeholder "External Reference n" with its own index, here
  // 0.
  EXPECT_EQ(field(ControlId::ReferenceFieldFirst), "External Reference 0");
  // Field 338 shows the one stored reference path verbatim.
  EXPECT_EQ(field(static_cast<ControlId>(338)), "/docs/m.pdf");
  EXPECT_FALSE(control<QCheckBox>(ControlId::ConfirmExitCheck)->isChecked());
  EXPECT_TRUE(control<QCheckBox>(ControlId::OpenBlankCheck)->isChecked());
  EXPECT_TRUE(control<QCheckBox>(ControlId::SmartQuotesCheck)->isChecked());
  EXPECT_EQ(control<QSpinBox>(ControlId::TabSizeSpin)->value(), 12) << "a stored size beyond 8 is not clamped";
  // The field's form is "<size>pt,  <family>" with two blanks after the comma; ParseFontField
  // reads it back.
  EXPECT_EQ(field(ControlId::FontField), "9pt,  DejaVu Sans Mono");
  EXPECT_EQ(field(ControlId::BackupFolderField), "/b/");
  EXPECT_EQ(field(ControlId::StoreFolderField), "/s/");
  // The minutes live in a line edit, so they are compared as text.
  EXPECT_EQ(field(ControlId::BackupMinutes), "7");
  // A stored "Highlight changes = 2" shows the box checked: any non-zero value counts as on.
  EXPECT_TRUE(control<QCheckBox>(ControlId::ShowChangesCheck)->isChecked());
  EXPECT_FALSE(control<QCheckBox>(ControlId::WordWrapCheck)->isChecked());
}

// ---- External programs ----

TEST_F(SettingsWindowTest, StepsAppendOneBlankEntryPerStepUpToPositionNine) {
  // The default list holds two entries, "Run in DOS" at 0 and "MMB4W" at 1, as the later checks
  // show.
  open(Item::EditProgramList);
  const auto& list = settings().externalPrograms;
  ASSERT_EQ(list.size(), 2u);
  // A step first stores the fields into the current entry, then shows the next one.
  arrow(ControlId::ProgramPosition, +1);
  EXPECT_EQ(position(), 1);
  EXPECT_EQ(field(ControlId::ProgramMenuText), "MMB4W");
  // The batch spin is set without an event; the step below stores entry 1, but the spin is not
  // reset by it.
  control<QSpinBox>(ControlId::ProgramBatch)->setValue(4);
  // Stepping with an empty menu text leaves the current entry as it was instead of overwriting it.
  type(ControlId::ProgramMenuText, "");  // nothing is stored from an empty menu text
  // Position 2 is just past the last entry, so this step appends one blank entry: the size goes
  // from 2 to 3.
  arrow(ControlId::ProgramPosition, +1);
  EXPECT_EQ(position(), 2);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].menuText, "MMB4W");
  EXPECT_EQ(field(ControlId::ProgramMenuText), "");
  EXPECT_EQ(field(ControlId::ProgramPath), "");
  EXPECT_EQ(control<QSpinBox>(ControlId::ProgramBatch)->value(), 4) << "the batch number keeps its value";
  // Each step from p - 1 to p appends one entry, e.g. p = 3 gives 4 entries, up to 10 entries at
  // position 9.
  for (int p = 3; p <= 9; ++p) {
    arrow(ControlId::ProgramPosition, +1);
    EXPECT_EQ(position(), p);
    EXPECT_EQ(list.size(), std::size_t(p + 1));
  }
  // At 9 the arrow goes no higher and stores entry 9 only.
  type(ControlId::ProgramMenuText, "Ninth");
  // At 9 a step up still stores the fields into entry 9 but does not move or append.
  arrow(ControlId::ProgramPosition, +1);
  EXPECT_EQ(position(), 9);
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[9].menuText, "Ninth");
  // Entries appended on the way stay blank.
  EXPECT_EQ(list[8].menuText, "");
  // Down at 0 stays at 0.
  for (int i = 0; i < 12; ++i) arrow(ControlId::ProgramPosition, -1);
  EXPECT_EQ(position(), 0);
  EXPECT_EQ(field(ControlId::ProgramMenuText), "Run in DOS");
}

// A step stores the path and parameters with their quote marks written as %q% tokens, but Save
// stores the fields exactly as typed.
TEST_F(SettingsWindowTest, AStepWritesQuotesAsTokensAndSaveKeepsThem) {
  open(Item::EditProgramList);
  auto& list = settings().externalPrograms;
  type(ControlId::ProgramPath, "\"/usr/bin/mm basic\"");
  type(ControlId::ProgramParameters, "-q \"x\"");
  arrow(ControlId::ProgramPosition, +1);
  EXPECT_EQ(list[0].program, "%q%/usr/bin/mm basic%q%");
  EXPECT_EQ(list[0].parameters, "-q %q%x%q%");
  // Stepping back shows the stored tokens, not the quote marks typed before.
  arrow(ControlId::ProgramPosition, -1);
  EXPECT_EQ(field(ControlId::ProgramPath), "%q%/usr/bin/mm basic%q%");
  type(ControlId::ProgramMenuText, "Mine & yours");
  type(ControlId::ProgramPath, "\"/usr/bin/mm basic\"");
  // Save stores the whole typed entry at the current position, real quotes and all.
  click(ControlId::ProgramSave);
  EXPECT_EQ(list[0].program, "\"/usr/bin/mm basic\"");
  EXPECT_EQ(list[0].menuText, "Mine & yours");
  // Save also rebuilds the external-programs menu, so the first item shows the new menu text, the
  // "&" kept literally.
  EXPECT_EQ(ItemText(app(), +Item::ExternalFirst), "Mine & yours") << "the menu is built again";
}

// Save with an empty menu text leaves the list alone, and the writer then skips that entry, so
// only Ext0 is in the file.
TEST_F(SettingsWindowTest, AnEntryWithAnEmptyMenuTextIsNotWrittenAtExit) {
  open(Item::EditProgramList);
  arrow(ControlId::ProgramPosition, +1);
  type(ControlId::ProgramMenuText, "");
  click(ControlId::ProgramSave);
  EXPECT_EQ(settings().externalPrograms.size(), 2u) << "the entry stays until the file is written";
  close();
  const PreferenceFile f = fileAtExit();
  // Ext0 is the untouched first default entry in its stored form; the batch field ends in 1.
  EXPECT_EQ(f.value(u"External programs", u"Ext0"), "Run in DOS|'%baspath%'|'%vdlpath%MMBasic.exe'|'%bas%'|1");
  EXPECT_FALSE(f.value(u"External programs", u"Ext1").has_value());
}

// Positions typed into the spin: a stored entry, or the one position just after the last, can be
// saved to; farther ones cannot.
TEST_F(SettingsWindowTest, TypedPositionsStoreOnlyAtAnEntryOrJustAfterTheLast) {
  open(Item::EditProgramList);
  auto& list = settings().externalPrograms;
  auto* spin = control<QSpinBox>(ControlId::ProgramPosition);
  spin->setValue(5);
  // SpinTyped tells the window the spin's value was typed; position 5 lies past the two entries,
  // so the fields show blank.
  d.post(Event::Control(+ControlId::ProgramPosition, +ControlEvent::SpinTyped, kWin));
  EXPECT_EQ(field(ControlId::ProgramMenuText), "");
  type(ControlId::ProgramMenuText, "Far");
  // Neither Save nor Set as default stores anything at 5, with only positions 0 to 2 usable for
  // two entries.
  click(ControlId::ProgramSave);
  click(ControlId::ProgramSetDefault);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(settings().externalHotLink, 0);
  // setValue(2) posts no event, yet Save at 2, just after the last entry, appends the fields still
  // showing "Far" as entry 2.
  spin->setValue(2);
  click(ControlId::ProgramSave);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].menuText, "Far");
}

// Set as default stores the position in externalHotLink, moves the menu check mark to that item,
// and puts its menu text in the run-default item's tool tip.
TEST_F(SettingsWindowTest, SetAsDefaultMovesTheCheckMarkAndTheTooltip) {
  open(Item::EditProgramList);
  arrow(ControlId::ProgramPosition, +1);
  click(ControlId::ProgramSetDefault);
  EXPECT_EQ(settings().externalHotLink, 1);
  EXPECT_TRUE(ItemChecked(app(), +Item::ExternalFirst + 1));
  EXPECT_FALSE(ItemChecked(app(), +Item::ExternalFirst));
  EXPECT_EQ(ItemToolTip(app(), +Item::RunDefaultExternal), "MMB4W");
  // A blank appended entry cannot be the default.
  arrow(ControlId::ProgramPosition, +1);
  click(ControlId::ProgramSetDefault);
  EXPECT_EQ(settings().externalHotLink, 1);
}

// Answered requesters fill the fields with %q% tokens around the path; a folder also gains a
// trailing "/", as /opt/mm becomes %q%/opt/mm/%q%.
TEST_F(SettingsWindowTest, TheFolderAndFileRequestersFillTheirFieldsBetweenQuoteMarks) {
  open(Item::EditProgramList);
  const QString before = field(ControlId::ProgramFolder);
  // Clears the record of asks before scripting the answers.
  d.requesters().clear();
  d.requesters().answerText("/opt/mm");
  click(ControlId::ProgramFolderBrowse);
  EXPECT_EQ(field(ControlId::ProgramFolder), "%q%/opt/mm/%q%");
  d.requesters().answerText("/opt/mm/mmbasic");
  click(ControlId::ProgramPathBrowse);
  EXPECT_EQ(field(ControlId::ProgramPath), "%q%/opt/mm/mmbasic%q%");
  // No scripted answer is left for these two clicks, so both requesters come back cancelled and
  // the fields keep their last values.
  click(ControlId::ProgramFolderBrowse);  // cancelled
  click(ControlId::ProgramPathBrowse);
  EXPECT_EQ(field(ControlId::ProgramFolder), "%q%/opt/mm/%q%");
  EXPECT_EQ(field(ControlId::ProgramPath), "%q%/opt/mm/mmbasic%q%");
  // Both kinds of requester start in the program's file folder, twice each.
  const QString start = app().folders().file;
  EXPECT_EQ(asked("folder"), QStringList({"Folder: " + start, "Folder: " + start}));
  EXPECT_EQ(asked("open"), QStringList({"File: " + start, "File: " + start}));
  EXPECT_EQ(settings().externalPrograms[0].folder, before) << "nothing is stored before a step or Save";
  // "Test" shows what the typed entry would start, and stores nothing.
  d.requesters().clear();
  // Test shows one message naming the program it would start, built from the unsaved fields, and
  // stores nothing.
  click(ControlId::ProgramTest);
  ASSERT_EQ(asked("message").size(), 1);
  EXPECT_TRUE(asked("message")[0].startsWith("External program: ")) << asked("message")[0].toStdString();
  EXPECT_TRUE(asked("message")[0].contains("/opt/mm/mmbasic")) << asked("message")[0].toStdString();
  EXPECT_EQ(settings().externalPrograms[0].folder, before);
}

// ---- External references ----

TEST_F(SettingsWindowTest, SavingTheReferencesStoresUnsetSlotsAndLabelsTheMenu) {
  // Browse fills a reference field, Save stores every slot, writing the placeholder into emptied
  // ones, and relabels the reference menu items.
  open();
  d.requesters().clear();
  d.requesters().answerText("/docs/manual.pdf");
  click(ControlId::ReferenceBrowseFirst);
  // Control ids are plain numbers, so ReferenceBrowseFirst + 5 is reached by adding to the first
  // one; this click finds no answer left.
  click(static_cast<ControlId>(+ControlId::ReferenceBrowseFirst + 5));  // cancelled
  EXPECT_EQ(field(ControlId::ReferenceFieldFirst), "/docs/manual.pdf");
  EXPECT_EQ(field(static_cast<ControlId>(341)), "External Reference 5");
  EXPECT_EQ(asked("open").value(0), "External Refefence file: " + app().folders().file);
  type(static_cast<ControlId>(337), "https://example.org/guide/ref.htm");
  // An emptied field is stored as its placeholder on Save and shown again, as the two checks below
  // show.
  type(static_cast<ControlId>(339), "");
  click(ControlId::ReferenceSave);
  const auto& refs = settings().externalReferences;
  EXPECT_EQ(refs[0], "/docs/manual.pdf");
  EXPECT_EQ(refs[3], "External Reference 3");
  EXPECT_EQ(field(static_cast<ControlId>(339)), "External Reference 3");
  // A file path's menu item shows its file name only; the URL's item shows its last part with
  // "(http)" appended.
  EXPECT_EQ(ItemText(app(), 284), "manual.pdf");
  EXPECT_EQ(ItemText(app(), 285), "ref.htm (http)");
  // A slot still holding its placeholder gives the menu item "-".
  EXPECT_EQ(ItemText(app(), 287), "-");
  // Exactly one message: the reference page's own "Settings saved".
  EXPECT_EQ(asked("message"), QStringList{"File Preferences: Settings saved"});
}

// ---- Every page's Save ----

// Each Save writes the preference file at once, so a crash later keeps the
// change; "Settings saved" is said only when the file was written.
TEST_F(SettingsWindowTest, EverySaveWritesThePreferenceFileAndSaysSavedOnlyWhenWritten) {
  // One row per page: the menu item that opens it, its Save button, an edit to make, the group and
  // key the edit lands in, and the text expected there.
  const struct {
    const char* page;
    Item opens;
    ControlId save;
    std::function<void()> edit;
    const char16_t* group;
    const char16_t* key;
    const char* stored;
    const char* said;  // the message of a written save; null: the page says nothing
  } cases[] = {
      {"Colours", Item::Preferences, ControlId::ColourSave,
       [this] { window()->working[+ColourSlot::Keyword] = 0x123456; }, u"Colours", u"Keyword",
       "$123456", "Colour Preferences: Settings saved"},
      {"External programs", Item::EditProgramList, ControlId::ProgramSave,
       [this] {
         type(ControlId::ProgramMenuText, "Saved at once");
         type(ControlId::ProgramFolder, "");
         type(ControlId::ProgramPath, "/opt/mm/mmbasic");
         type(ControlId::ProgramParameters, "");
       },
       u"External programs", u"Ext0", "Saved at once||/opt/mm/mmbasic||1", nullptr},
      {"External references", Item::Preferences, ControlId::ReferenceSave,
       [this] { type(ControlId::ReferenceFieldFirst, "/docs/saved.pdf"); }, u"Folders",
       u"External Reference 0", "/docs/saved.pdf", "File Preferences: Settings saved"},
      {"Preferences", Item::Preferences, ControlId::PreferencesSave,
       [this] { type(ControlId::BackupMinutes, "9"); }, u"General",
       u"Minutes between backups", "9", "Preferences: Settings saved"},
  };
  // The program's own preference file; each case reads it straight after the click, before any
  // exit.
  const QString path = d.dataFolder() + "Vendle5.inf";
  // Each case opens its page, edits, saves and checks the file, then makes the write fail and
  // checks the error, and closes so the next case opens a fresh window.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    open(c.opens);
    c.edit();
    d.requesters().clear();
    click(c.save);
    // Reading the file right after the click proves Save wrote it then, not at exit.
    const PreferenceFile f = PreferenceFile::Parse(ReadFile(path));
    EXPECT_EQ(f.value(c.group, c.key), QString::fromUtf8(c.stored)) << "written at once";
    // The external programs page says nothing on a written save, so its expected list is empty.
    EXPECT_EQ(asked("message"), c.said ? QStringList{c.said} : QStringList{});

    // A file that cannot be replaced: no "Settings saved", but where and why.
    ASSERT_TRUE(QFile::remove(path));
    // With a directory at the file's path, the save cannot replace it; it must report the path and
    // not claim success.
    ASSERT_TRUE(QDir().mkdir(path));
    d.requesters().clear();
    click(c.save);
    const QStringList said = asked("message");
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    // The report begins with the fixed title and text, then the path on its own line; what follows
    // depends on the failure.
    EXPECT_TRUE(said[0].startsWith("Oops!: The settings could not be saved:\n" + path + "\n")) << said[0].toStdString();
    EXPECT_FALSE(said[0].contains("Settings saved"));
    // Removes the directory so the next case's first save can write the file again.
    ASSERT_TRUE(QDir().rmdir(path));
    close();
  }
}

// ---- Preferences ----

TEST_F(SettingsWindowTest, TheFontRequesterSizeIsKeptWithinTenAndSixteen) {
  // Font sizes chosen in the requester are stored in the field with these rules: below 10 becomes
  // 10, 19 and 20 become 16, while 17 and 18 stay as chosen.
  open();
  const struct {
    int chosen;
    const char* field;
  } cases[] = {{20, "16pt,  Mono A"}, {19, "16pt,  Mono A"}, {18, "18pt,  Mono A"}, {17, "17pt,  Mono A"},
               {9, "10pt,  Mono A"},  {5, "10pt,  Mono A"},  {12, "12pt,  Mono A"}};
  for (const auto& c : cases) {
    // Each answer is used by the next Browse only, so the cancelled click further down finds none.
    d.requesters().answerFont(FontChoice{"Mono A", c.chosen});
    click(ControlId::FontBrowse);
    EXPECT_EQ(field(ControlId::FontField), c.field) << c.chosen;
  }
  click(ControlId::FontBrowse);  // cancelled
  // A cancelled requester leaves the last chosen font in the field.
  EXPECT_EQ(field(ControlId::FontField), "12pt,  Mono A");
  // Only the field changes; Settings keeps its font until Save.
  EXPECT_EQ(settings().fontName, "Courier New") << "nothing is applied before Save";
}

// A family the user picks is the one the editors use, the desktop's own
// aliases too; the field shows the family really used when the stored one
// is not installed, and Save keeps the stored one then.
TEST_F(SettingsWindowTest, TheChosenFontFamilyIsTheOneTheEditorsUse) {
  // Reads the family Scintilla's default style uses: the buffer is zeroed, so the copied name
  // stays terminated.
  auto editorFamily = [this] {
    char name[256] = {};
    CurrentEditor(app())->sci().sendPtr(S::SCI_STYLEGETFONT, S::STYLE_DEFAULT, name);
    return QString::fromUtf8(name);
  };
  // An uninstalled family is stored before opening, so the field must fall back to an installed
  // family.
  settings().fontName = QStringLiteral("No Such Family 9");
  open();
  const QString shown = ParseFontField(field(ControlId::FontField)).name;
  EXPECT_NE(shown, "No Such Family 9");
  EXPECT_TRUE(QFontDatabase::hasFamily(shown)) << shown.toStdString();
  // The field is narrower than its text: it shows the size, where the text starts.
  EXPECT_EQ(control<QLineEdit>(ControlId::FontField)->cursorPosition(), 0);
  // Save with the field untouched keeps the stored, uninstalled family instead of the fallback
  // shown.
  click(ControlId::PreferencesSave);
  EXPECT_EQ(settings().fontName, "No Such Family 9");
  // Real families and desktop aliases alike must reach both Settings and the editors unchanged by
  // Save.
  for (const char* family : {"DejaVu Sans", "Sans Serif", "Monospace", "DejaVu Serif"}) {
    SCOPED_TRACE(family);
    d.requesters().answerFont(FontChoice{family, 12});
    click(ControlId::FontBrowse);
    EXPECT_EQ(control<QLineEdit>(ControlId::FontField)->cursorPosition(), 0);
    click(ControlId::PreferencesSave);
    EXPECT_EQ(settings().fontName, family);
    EXPECT_EQ(editorFamily(), family);
  }
}

// Tab size 2 is the lower limit and 8 the upper for the arrows, and keys typed into the spin are
// ignored.
TEST_F(SettingsWindowTest, TheTabSizeArrowsKeepTheirLimitsAndTypingChangesNothing) {
  open();
  auto* spin = control<QSpinBox>(ControlId::TabSizeSpin);
  // The preference text here sets no tab size, so 2 is the default.
  EXPECT_EQ(spin->value(), 2);
  arrow(ControlId::TabSizeSpin, -1);
  EXPECT_EQ(spin->value(), 2);
  for (int i = 0; i < 8; ++i) arrow(ControlId::TabSizeSpin, +1);
  EXPECT_EQ(spin->value(), 8);
  // Typing "5" leaves 8: only the arrows change the value.
  QTest::keyClicks(spin, "5");
  EXPECT_EQ(spin->value(), 8);
  // Qt's own arrows go through the same step.
  spin->stepBy(-1);
  EXPECT_EQ(spin->value(), 7);
  // The spin changes alone; the tab size reaches Settings only on Save.
  EXPECT_EQ(settings().tabSize, 2) << "applied by Save only";
  click(ControlId::PreferencesSave);
  EXPECT_EQ(settings().tabSize, 7);
}

// Stores "Restore previous files = 2" to see how a box treats a value other than 0 or 1.
class HandEditedBoxes : public SettingsWindowTest {
 protected:
  HandEditedBoxes() : SettingsWindowTest(QStringLiteral("Restore previous files = 2\r\n")) {}
};

// Each check box writes its setting at once, with no Save: 1 when checked, 0 when not.
TEST_F(HandEditedBoxes, EachCheckBoxSetsItsSettingToItsNewState) {
  open();
  // Pairs each box with a pointer to its int member of Settings.
  const struct {
    ControlId box;
    int Settings::*setting;
  } boxes[] = {
      {ControlId::SmartQuotesCheck, &Settings::removeSmartQuotes},
      {ControlId::OptionCheckFirst, &Settings::preserveFirstLine},
      {ControlId::AutoCompleteCheck, &Settings::autoComplete},
      {static_cast<ControlId>(413), &Settings::returnCursorAfterSearch},
      {static_cast<ControlId>(414), &Settings::restorePreviousFiles},
      {static_cast<ControlId>(415), &Settings::fileSelector},
      {static_cast<ControlId>(416), &Settings::noHeaderInNewFile},
      {static_cast<ControlId>(417), &Settings::indentLabels},
      {static_cast<ControlId>(418), &Settings::allowUserKeywords},
      {ControlId::ShowChangesCheck, &Settings::highlightChanges},
      {static_cast<ControlId>(420), &Settings::autoCompleteMultiWord},
      {ControlId::WordWrapCheck, &Settings::wordWrap},
      {ControlId::SpacesForTabsCheck, &Settings::useSpacesForTabs},
      {ControlId::OptionCheckLast, &Settings::saveFoldingInBasFile},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(+b.box);
    // A box starts checked when its setting is non-zero, so the stored 2 shows checked.
    const bool was = control<QCheckBox>(b.box)->isChecked();
    EXPECT_EQ(was, settings().*b.setting != 0);
    // A real click flips the box and posts its event; the setting becomes the box's new state, 1
    // or 0.
    tick(b.box);
    EXPECT_EQ(settings().*b.setting, was ? 0 : 1);
    // A second click restores 1, not the 2 first stored.
    tick(b.box);
    EXPECT_EQ(settings().*b.setting, was ? 1 : 0);
  }
  // A stored 2 shows checked; one click turns it off, never to -1.
  EXPECT_EQ(settings().restorePreviousFiles, 1);
}

// Wrap, tab and change-mark boxes reach the editors of all open documents, not only the one shown.
TEST_F(SettingsWindowTest, TheWrapTabAndChangeBoxesReachEveryOpenEditor) {
  WriteFile(d.root() + "a.bas", "PRINT 1\r\n");
  WriteFile(d.root() + "b.bas", "PRINT 2\r\n");
  // Two documents are opened, so the other editor can be checked after switching tabs.
  OpenDocument(app(), d.root() + "a.bas", false);
  OpenDocument(app(), d.root() + "b.bas", false);
  ASSERT_GE(app().state().docs.list.size(), 2);
  open();
  auto wrapOfShown = [&] { return CurrentEditor(app())->sci().send(S::SCI_GETWRAPMODE); };
  // Wrap mode 1 is on, the default of this preference text.
  EXPECT_EQ(wrapOfShown(), 1);
  tick(ControlId::WordWrapCheck);
  EXPECT_EQ(settings().wordWrap, 0);
  EXPECT_EQ(wrapOfShown(), 0);
  // Turning the wrap off keeps the visual flags at 3.
  EXPECT_EQ(CurrentEditor(app())->sci().send(S::SCI_GETWRAPVISUALFLAGS), 3);
  // Picks whichever tab is not current, 1 when the current one is 0.
  const int other = app().state().docs.currentTabIndex == 0 ? 1 : 0;
  SwitchDocumentTab(app(), other, app().state().docs.currentTabIndex);
  EXPECT_EQ(wrapOfShown(), 0) << "the other document shows unwrapped too";
  tick(ControlId::WordWrapCheck);
  EXPECT_EQ(wrapOfShown(), 1);

  // Tabs instead of blanks in every editor.
  tick(ControlId::SpacesForTabsCheck);
  // After this tick every document's editor reports SCI_GETUSETABS as 1.
  for (int i = 0; i < app().state().docs.list.size(); ++i)
    EXPECT_EQ(EditorOfDocument(app(), i)->sci().send(S::SCI_GETUSETABS), 1) << i;

  // Change marks off: an edit marks nothing any more.
  EditorView* ed = CurrentEditor(app());
  ed->sci().send(S::SCI_INSERTTEXT, 0, reinterpret_cast<std::intptr_t>("X"));
  EXPECT_NE(ed->sci().send(S::SCI_MARKERGET, 0) & (1 << kChangeMarker), 0) << "marked while on";
  tick(ControlId::ShowChangesCheck);
  EXPECT_EQ(settings().highlightChanges, 0);
  ed->sci().send(S::SCI_INSERTTEXT, 0, reinterpret_cast<std::intptr_t>("Y"));
  EXPECT_EQ(ed->sci().send(S::SCI_MARKERGET, 0) & (1 << kChangeMarker), 0);
}

// The auto-complete box applies the syntax again, so the word flags of the current editor follow
// the setting at once.
TEST_F(SettingsWindowTest, AutoCompleteAppliesTheSyntaxAgainToTheCurrentDocument) {
  open();
  auto offered = [&] {
    // Looks up PRINT in the current editor's lexer; a missing record counts as not offered.
    const LexerWordRecord* r = LexerLookupWord(*CurrentEditor(app()), "PRINT");
    return r && (r->flags & WordAutoComplete) != 0;
  };
  ASSERT_TRUE(offered());
  tick(ControlId::AutoCompleteCheck);
  EXPECT_EQ(settings().autoComplete, 0);
  EXPECT_FALSE(offered());
  tick(ControlId::AutoCompleteCheck);
  EXPECT_TRUE(offered());
}

// Backup and include folder browse stores the folder in Settings at once and shows it with a
// trailing "/".
TEST_F(SettingsWindowTest, TheBackupAndIncludeFolderRequesters) {
  open();
  const QString files = app().folders().file;
  d.requesters().clear();
  // No answer is queued, so this ask is cancelled; the backup folder is then set to the file
  // folder.
  click(ControlId::BackupFolderBrowse);  // cancelled: the empty folder still becomes the file folder
  EXPECT_EQ(settings().backupFolder, files);
  EXPECT_EQ(field(ControlId::BackupFolderField), files);
  d.requesters().answerText(d.root() + "backups");
  click(ControlId::BackupFolderBrowse);
  EXPECT_EQ(settings().backupFolder, d.root() + "backups/");
  EXPECT_EQ(field(ControlId::BackupFolderField), d.root() + "backups/");
  d.requesters().answerText(d.root() + "inc");
  click(ControlId::StoreFolderBrowse);
  EXPECT_EQ(settings().storeFolder, d.root() + "inc/");
  EXPECT_EQ(field(ControlId::StoreFolderField), d.root() + "inc/");
  // The asks are in order: the cancelled and the answered backup folder, then the include folder,
  // all starting in the file folder.
  EXPECT_EQ(asked("folder"),
            QStringList({"Backup folder: " + files, "Backup folder: " + files, "Include folder: " + files}));
}

// Save takes the Preferences page with trimmed typed folders, minutes times 60 and the family from
// the font field; a close alone takes the minutes too.
TEST_F(SettingsWindowTest, SaveTakesThePageWithTheTypedFoldersAndCloseTakesTheMinutes) {
  open();
  tick(ControlId::ConfirmExitCheck);
  tick(ControlId::OpenBlankCheck);
  // The blanks around the typed folders are trimmed by Save, as the next checks expect.
  type(ControlId::BackupFolderField, "  /tmp/typed backups/  ");
  type(ControlId::StoreFolderField, " /tmp/inc/");
  type(ControlId::BackupMinutes, "7");
  // The font field is set directly; Save parses "9pt,  DejaVu Sans Mono" and keeps the family
  // name.
  type(ControlId::FontField, "9pt,  DejaVu Sans Mono");
  d.requesters().clear();
  click(ControlId::PreferencesSave);
  EXPECT_EQ(settings().confirmBeforeExit, 1);
  EXPECT_EQ(settings().openBlankFile, 1);
  EXPECT_EQ(settings().backupFolder, "/tmp/typed backups/");
  EXPECT_EQ(settings().storeFolder, "/tmp/inc/");
  // 7 minutes times 60 gives 420 seconds.
  EXPECT_EQ(settings().backupIntervalSeconds, 420);
  EXPECT_EQ(settings().fontName, "DejaVu Sans Mono");
  EXPECT_EQ(asked("message"), QStringList{"Preferences: Settings saved"});
  // Written at once: a crash before the exit keeps them.
  const QByteArray file = ReadFile(d.dataFolder() + "Vendle5.inf");
  EXPECT_TRUE(file.contains("Minutes between backups = 7")) << file.toStdString();
  EXPECT_TRUE(file.contains("Backup folder = /tmp/typed backups/")) << file.toStdString();
  control<QLineEdit>(ControlId::BackupMinutes)->clear();
  // Keys typed into the minutes field: the "x" is refused, leaving "3".
  QTest::keyClicks(control<QLineEdit>(ControlId::BackupMinutes), "3x");
  EXPECT_EQ(field(ControlId::BackupMinutes), "3") << "whole minutes only";
  close();
  // 3 minutes gives 180 seconds, taken by the close though no Save followed.
  EXPECT_EQ(settings().backupIntervalSeconds, 180) << "the minutes are taken at close without Save";
}

// A close stores the window's frame position, its size and its page, and only then applies saved
// colours to the editors.
TEST_F(SettingsWindowTest, ClosingStoresTheRectangleAndPageAndColoursTheEditors) {
  open();
  window()->move(130, 140);
  window()->resize(600, 520);
  // Lets the move and resize take effect before the frame position is read.
  d.processEvents(50);
  control<QTabWidget>(ControlId::SettingsPanel)->setCurrentIndex(2);
  // The default background slot of the working colours is edited directly, then saved.
  window()->working[+ColourSlot::DefaultBack] = 0x123456;
  click(ControlId::ColourSave);
  // Style 32 is Scintilla's STYLE_DEFAULT; its background keeps the old colour until the close.
  EXPECT_NE(CurrentEditor(app())->sci().send(S::SCI_STYLEGETBACK, 32), 0x123456) << "editors wait for the close";
  // Captured before the close, since the stored x and y must match the window's pos() for
  // reopening to land there.
  const QPoint framePos = window()->pos();
  close();
  const WindowRect& r = settings().prefsWindow;
  EXPECT_EQ(QPoint(r.x, r.y), framePos);
  EXPECT_EQ(QSize(r.w, r.h), QSize(600, 520));
  EXPECT_EQ(r.extra1, 2);
  EXPECT_EQ(CurrentEditor(app())->sci().send(S::SCI_STYLEGETBACK, 32), 0x123456);
  // Opened again it takes the same place and size: nothing drifts.
  open();
  EXPECT_EQ(window()->pos(), framePos);
  EXPECT_EQ(window()->size(), QSize(600, 520));
  EXPECT_EQ(control<QTabWidget>(ControlId::SettingsPanel)->currentIndex(), 2);
}

// What the window changed, through boxes, Save buttons, steps and a close, is in the file written
// at exit.
TEST_F(SettingsWindowTest, ThePreferenceFileAtExitHoldsWhatTheWindowChanged) {
  open();
  tick(ControlId::WordWrapCheck);
  tick(ControlId::SmartQuotesCheck);
  type(static_cast<ControlId>(339), "/docs/three.pdf");
  click(ControlId::ReferenceSave);
  // Default resets the working colours and Save stores them; two of the default values are checked
  // below.
  click(ControlId::ColourDefault);
  click(ControlId::ColourSave);
  // Two steps: the first stores entry 0 and shows entry 1; the second appends entry 2, with the
  // batch spin left as entry 1 had it.
  arrow(ControlId::ProgramPosition, +1);
  arrow(ControlId::ProgramPosition, +1);
  type(ControlId::ProgramMenuText, "Third");
  type(ControlId::ProgramPath, "/bin/run3");
  click(ControlId::ProgramSave);
  // Set as default after the Save marks entry 2, written as the hot link 2.
  click(ControlId::ProgramSetDefault);
  // No Save on the Preferences page: the close takes these minutes.
  type(ControlId::BackupMinutes, "12");
  close();
  const PreferenceFile f = fileAtExit();
  EXPECT_EQ(f.value(u"Options", u"Word Wrap"), "0");
  EXPECT_EQ(f.value(u"Misc Preferences", u"Remove smart quotes"), "1");
  EXPECT_EQ(f.value(u"Folders", u"External Reference 3"), "/docs/three.pdf");
  EXPECT_EQ(f.value(u"Colours", u"Comment"), "$BBBBBB");
  EXPECT_EQ(f.value(u"Colours", u"Caret_back"), "$A4FFFF");
  // The new entry took the batch number spin 360 kept from entry 1.
  EXPECT_EQ(f.value(u"External programs", u"Ext2"), "Third||/bin/run3||2");
  EXPECT_EQ(f.value(u"External programs", u"External hot link"), "2");
  EXPECT_EQ(f.value(u"General", u"Minutes between backups"), "12");
}

// ---- Keys and dialogs ----

// The browse buttons and the requester each asks.
struct BrowseButton {
  // The browse button's control id.
  ControlId id;
  // The kind of requester the scripted requesters record for it: folder, open or font.
  const char* kind;
};
// Six browse buttons, spread over the program, reference and Preferences pages.
constexpr BrowseButton kBrowseButtons[] = {{ControlId::ProgramFolderBrowse, "folder"},
                                           {ControlId::ProgramPathBrowse, "open"},
                                           {ControlId::ReferenceBrowseFirst, "open"},
                                           {ControlId::FontBrowse, "font"},
                                           {ControlId::BackupFolderBrowse, "folder"},
                                           {ControlId::StoreFolderBrowse, "folder"}};

// Return and the keypad's Enter press a focused button, as Space does.
TEST_F(SettingsWindowTest, ReturnAndEnterPressTheFocusedButton) {
  // Return and keypad Enter on each focused browse button must open exactly its requester, once.
  open();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
  for (const BrowseButton& b : kBrowseButtons)
    for (const auto& k : keys) {
      SCOPED_TRACE(testing::Message() << +b.id << " key " << k.key);
      auto* button = control<QPushButton>(b.id);
      ASSERT_NE(button, nullptr);
      // The button's parent is used as its page, so the panel shows that page and the button can
      // take focus.
      window()->panel->setCurrentWidget(button->parentWidget());
      button->setFocus();
      d.requesters().clear();
      // Sends the key to the button only; processEvents then delivers what the key caused.
      QTest::keyClick(button, k.key, k.mods);
      d.processEvents();
      // Exactly one ask per key, so one press neither misses nor opens two requesters.
      ASSERT_EQ(d.requesters().asked().size(), 1u);
      EXPECT_EQ(d.requesters().asked()[0].kind, b.kind);
    }
}

// With Qt's own dialogs: the file, folder and font dialogs of the pages
// belong to the settings window, and after Escape the keyboard is back on
// the button that opened them, not in the program.
class SettingsDialogs : public ::testing::Test {
 protected:
  // Same opening preference text, but the requesters are real Qt dialogs instead of scripted ones.
  static DriverOptions Options() {
    DriverOptions o;
    o.preferences = QStringLiteral("[Misc Preferences]\r\nConfirm before Exit = 0\r\n");
    // realDialogs makes the program open its own modal dialogs, which is what the ownership and
    // focus checks below need.
    o.realDialogs = true;
    return o;
  }
  // Built at member initialisation, so the program runs before each test body.
  AppDriver d{Options()};
};

// For each browse button: press it, let the timer press Escape in the dialog that opens, then
// check the dialog's parent and where the keyboard goes.
TEST_F(SettingsDialogs, EscapeInADialogGivesTheKeyboardBackToItsButton) {
  d.menu(Item::Preferences);
  SettingsWindow* w = SettingsWindowOf(d.app());
  ASSERT_NE(w, nullptr);
  for (const BrowseButton& b : kBrowseButtons) {
    SCOPED_TRACE(+b.id);
    auto* button = qobject_cast<QPushButton*>(d.app().toolkit().control(+b.id));
    ASSERT_NE(button, nullptr);
    w->panel->setCurrentWidget(button->parentWidget());
    // The window is activated first, so setting the focus on the button can take effect.
    w->activateWindow();
    button->setFocus();
    ASSERT_TRUE(d.waitFor([&] { return QApplication::focusWidget() == button; }));
    // Escape once the dialog is up (it runs its own loop).
    QWidget* owner = nullptr;
    // A modal dialog runs its own loop and the Space click does not return until it closes, so a
    // timer started beforehand polls every 10 ms for the dialog.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      escape.stop();
      // Records the dialog's parent before Escape closes it.
      owner = dialog->parentWidget();
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    escape.start(10);
    // Space presses the button; the dialog opens inside this call, where the timer's Escape runs.
    QTest::keyClick(button, Qt::Key_Space);
    // Waits until the dialog has been seen and is gone.
    ASSERT_TRUE(d.waitFor([&] { return owner != nullptr && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(owner, w);
    EXPECT_TRUE(d.waitFor([&] { return QApplication::activeWindow() == w; }));
    // After Escape the keyboard focus is back on the button that opened the dialog.
    EXPECT_EQ(QApplication::focusWidget(), button);
  }
}

}  // namespace
}  // namespace vendle::test
