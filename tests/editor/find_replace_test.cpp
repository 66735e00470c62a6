// Find, replace and find-all through the running program: the Find window's
// gadgets and events, the wrap-around, the string and comment skips on text
// the lexer has not styled yet, Replace All, and the Find All window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <set>

#include "app_driver.h"
#include "documents/ui/document_commands.h"
#include "documents/ui/documents.h"
#include "documents/ui/tab_strip.h"
#include "editing_test_support.h"
#include "editor/lexer.h"
#include "editor/ui/editor_lexer.h"
#include "editor/ui/find_window.h"
#include "platform/ids.h"
#include "platform/ui/toolkit.h"
#include "qt_print.h"
#include "test_files.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;
constexpr int kFindWin = +WindowId::FindReplace;
constexpr int kFindAllWin = +WindowId::FindAll;

class FindReplace : public ::testing::Test {
 protected:
  App& app() { return d.app(); }
  // Answers the current document's editor; the EXPECT records a failure when no document is
  // current.
  EditorView& editor() {
    EditorView* ed = CurrentEditor(app());
    EXPECT_NE(ed, nullptr);
    return *ed;
  }
  // Looks the control up by id and casts it with qobject_cast, so the result is null when no such
  // control exists or it is not a W.
  template <class W>
  W* control(ControlId id) {
    return qobject_cast<W*>(app().toolkit().control(+id));
  }
  // Opens the Find window with `search` (and `replacement`) typed in.
  void openFind(const QString& search, const QString& replacement = QString()) {
    // The window comes up through the same menu item a user picks. The two fields are then filled
    // in directly, with no typing events.
    d.menu(Item::FindReplace);
    ASSERT_TRUE(app().toolkit().windowExists(kFindWin));
    control<QComboBox>(ControlId::FindText)->setEditText(search);
    control<QLineEdit>(ControlId::ReplaceText)->setText(replacement);
  }
  // Posts the control event a click on that gadget would raise. It goes to the Find window unless
  // another window id is given; the Find All list uses this with kFindAllWin.
  void click(ControlId id, int window = kFindWin) { d.post(Event::Control(+id, 0, window)); }
  // Writes the bytes to a file under the driver's root folder and opens it as a document tab.
  // Returns the full path.
  QString open(const QString& name, const QByteArray& bytes) {
    WriteFile(d.root() + name, bytes);
    OpenDocument(app(), d.root() + name, false);
    return d.root() + name;
  }
  // Linear search of the open document list by name. Answers -1 when no document has that name,
  // which the tests use to confirm that a tab has closed.
  int indexOf(const QString& name) {
    const DocumentList& list = app().state().docs.list;
    for (int i = 0; i < list.size(); ++i)
      if (list.at(i).name == name) return i;
    return -1;
  }
  void show(int index) {
    // Switches the document and then selects the tab strip, so the state and the visible tab
    // agree. The current index is passed as the tab being left.
    SwitchDocumentTab(app(), index, app().state().docs.currentTabIndex);
    app().tabStrip().select(index);
  }
  QStringList messages() const {
    // Keeps only the requesters of kind "message", each as "title: text", so a test can compare
    // the whole list, including an empty one.
    QStringList out;
    for (const Asked& a : d.requesters().asked())
      if (a.kind == "message") out.append(a.title + ": " + a.text);
    return out;
  }

  AppDriver d;
};

TEST_F(FindReplace, FindReplaceWindowHasEveryGadgetWithItsTextAndPlace) {
  d.menu(Item::FindReplace);
  QWidget* w = app().toolkit().window(kFindWin);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Find");
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w->parentWidget(), app().mainWidget());
  struct Gadget {
    ControlId id;
    const char* text;
    QRect place;
  };
  // FindText and ReplaceText carry the text of their label. Only buttons and labels have their
  // text compared, so for these two the text serves only as the trace name.
  const Gadget gadgets[] = {
      {ControlId::FindLabel, "Search for:", {30, 10, 110, 25}},
      {ControlId::FindText, "Search for:", {120, 5, 250, 25}},
      {ControlId::ReplaceCheck, "Replace with:", {5, 35, 110, 25}},
      {ControlId::ReplaceText, "Replace with:", {120, 35, 250, 25}},
      {ControlId::MatchCaseCheck, "Case Sensitive", {5, 80, 150, 25}},
      {ControlId::SkipCommentsCheck, "Don't search comments", {170, 80, 150, 25}},
      {ControlId::WholeWordCheck, "Whole words only", {5, 110, 150, 25}},
      {ControlId::SkipStringsCheck, "Don't search strings", {170, 110, 150, 25}},
      {ControlId::FindNextButton, "Find Next", {5, 140, 75, 25}},
      {ControlId::FindPrevButton, "Find Prev", {82, 140, 75, 25}},
      {ControlId::ReplaceButton, "Replace", {159, 140, 70, 25}},
      {ControlId::ReplaceAllButton, "Replace All", {231, 140, 75, 25}},
      {ControlId::CloseFindButton, "Close", {308, 140, 70, 25}},
      {ControlId::FindAllButton, "Find all in open files", {5, 170, 160, 25}},
  };
  for (const Gadget& g : gadgets) {
    SCOPED_TRACE(g.text);
    QWidget* c = app().toolkit().control(+g.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parentWidget(), w);
    // Check boxes may be wider than their listed place, but must fit both their own text and the
    // window. Every other gadget must sit exactly at its rectangle.
    if (qobject_cast<QCheckBox*>(c)) {
      // A check box keeps its place and grows when its text needs more room.
      EXPECT_EQ(c->pos(), g.place.topLeft());
      EXPECT_EQ(c->height(), g.place.height());
      EXPECT_GE(c->width(), g.place.width());
      EXPECT_GE(c->width(), c->sizeHint().width()) << "the text is cut";
      EXPECT_LE(c->geometry().right(), w->width()) << "it runs out of the window";
    } else {
      EXPECT_EQ(c->geometry(), g.place);
    }
    // QCheckBox derives from QAbstractButton, so check boxes have their text compared here as
    // well.
    if (auto* b = qobject_cast<QAbstractButton*>(c)) {
      EXPECT_EQ(b->text(), g.text);
    }
    if (auto* l = qobject_cast<QLabel*>(c)) {
      EXPECT_EQ(l->text(), g.text);
    }
    EXPECT_FALSE(c->accessibleName().isEmpty());
  }
  // Replace and Replace All follow the "Replace with:" box.
  EXPECT_FALSE(control<QPushButton>(ControlId::ReplaceButton)->isEnabled());
  control<QCheckBox>(ControlId::ReplaceCheck)->click();
  EXPECT_TRUE(control<QPushButton>(ControlId::ReplaceButton)->isEnabled());
  EXPECT_TRUE(control<QPushButton>(ControlId::ReplaceAllButton)->isEnabled());
}

TEST_F(FindReplace, FindNextAndPrevWrapAroundTheDocument) {
  struct Case {
    const char* what;
    const char* before;
    bool f3;  // F3 in the window, else the button of the direction
    int direction;
    const char* after;
  };
  // In these texts "|" marks the caret and "{…}" the selection, as PutMarked and ShowMarked read
  // them. Direction 0 means forward, -1 backward. The cases mix "\n", "\r\n" and "\r" line ends so
  // that matches on the last line are found with each kind.
  const Case cases[] = {
      {"forward to the next match", "|x = 1\nprint x\n", true, 0, "{x} = 1\nprint x\n"},
      {"forward after the last match wraps to the first", "x = 1\nprint x|\n", true, 0, "{x} = 1\nprint x\n"},
      {"backward before the first match wraps to the last", "a = |x\nprint x\n", false, -1, "a = x\nprint {x}\n"},
      {"backward finds the only match on the last line, past the line's start", "|a = 1\r\nb = 2\r\nprint x", false, -1,
       "a = 1\r\nb = 2\r\nprint {x}"},
      {"forward finds the only match on the last line", "a = 1\rb = 2\rprint x|", true, 0, "a = 1\rb = 2\rprint {x}"},
      {"no match forward keeps the caret", "a = 1\nb| = 2\n", true, 0, "a = 1\nb| = 2\n"},
      {"no match backward keeps the selection", "a = 1\nb{ =} 2\n", false, -1, "a = 1\nb{ =} 2\n"},
  };
  // One Find window serves every case. Each case only rewrites the editor text, while the search
  // text stays "x".
  openFind("x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutMarked(editor(), c.before);
    // The F3 cases are posted as a menu event to the Find window, and all of them search forward.
    if (c.f3)
      d.post(Event::Menu(+Item::FindWindowF3, kFindWin));
    else
      click(c.direction == 0 ? ControlId::FindNextButton : ControlId::FindPrevButton);
    EXPECT_EQ(ShowMarked(editor()), c.after);
  }
  // F3 of the main menu goes to the Find window while it is open.
  PutMarked(editor(), "|x x");
  // The first FindNext selects the first "x". The second starts from that selection and moves on
  // to the second "x", not the same one.
  d.menu(Item::FindNext);
  EXPECT_EQ(ShowMarked(editor()), "{x} x");
  d.menu(Item::FindNext);
  EXPECT_EQ(ShowMarked(editor()), "x {x}");
  // The search text that was used ends up first in the stored find history.
  EXPECT_EQ(app().settings().findHistory.value(0), "x");
}

// A search that finds nothing leaves the caret, the selection and the view
// where they were, far down a long program, in both directions.
TEST_F(FindReplace, ASearchThatFindsNothingKeepsTheCaretSelectionAndView) {
  QString text;
  for (int i = 0; i < 400; ++i) text += QStringLiteral("a = %1\n").arg(i);
  SetEditorText(&editor(), text, true);
  const Sci s = editor().sci();
  const Sci::Pos line300 = s.send(S::SCI_POSITIONFROMLINE, 300);
  openFind(QStringLiteral("nowhere"));
  for (const ControlId button : {ControlId::FindNextButton, ControlId::FindPrevButton}) {
    SCOPED_TRACE(+button);
    // The selection and scroll position are set again before each button, so each direction starts
    // from the same state.
    s.send(S::SCI_SETSEL, line300, line300 + 3);
    s.send(S::SCI_SETFIRSTVISIBLELINE, 290);
    click(button);
    // Any scroll or caret move the search queued has run before the checks.
    d.processEvents();
    EXPECT_EQ(s.send(S::SCI_GETANCHOR), line300);
    EXPECT_EQ(s.currentPos(), line300 + 3);
    EXPECT_EQ(s.send(S::SCI_GETFIRSTVISIBLELINE), 290);
  }
}

// Opening and closing the Find window leaves nothing behind after its first
// use: no widget, no palette of its own (each would add the style's drawings
// of its fields to the pixmap cache again), and no accessible interface once
// a reader walked its tree. Its fields are white.
TEST_F(FindReplace, OpeningAndClosingTheWindowLeavesNothingBehind) {
  std::vector<QAccessible::Id> ids;
  // Collects the unique id of each accessible interface in the window's tree, across all rounds,
  // so the check after the loop covers every round.
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
    if (!i) return;
    ids.push_back(QAccessible::uniqueId(i));
    for (int c = 0; c < i->childCount(); ++c) walk(i->child(c));
  };
  std::set<qint64> palettes;
  // One round opens the window, paints it, walks its accessibility tree, records each child's
  // palette cache key, checks that both fields are white, and closes the window.
  auto round = [&] {
    d.menu(Item::FindReplace);
    QWidget* w = app().toolkit().window(kFindWin);
    ASSERT_NE(w, nullptr);
    w->grab();  // paints every field
    walk(QAccessible::queryAccessibleInterface(w));
    for (QWidget* c : w->findChildren<QWidget*>()) palettes.insert(c->palette().cacheKey());
    EXPECT_EQ(control<QComboBox>(ControlId::FindText)->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(control<QLineEdit>(ControlId::ReplaceText)->palette().color(QPalette::Base), QColor(Qt::white));
    click(ControlId::CloseFindButton);
    d.processEvents();
    // Widgets freed with deleteLater go away only when deferred-delete events are sent. Without
    // this the widget count would still include the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // The first round may create lasting objects. The widget count and palette count are taken after
  // it, as the baseline for the five later rounds.
  round();
  const qsizetype widgets = QApplication::allWidgets().size();
  const std::size_t firstPalettes = palettes.size();
  for (int i = 0; i < 5; ++i) round();
  EXPECT_EQ(QApplication::allWidgets().size(), widgets);
  // A later round can only add to the set with a palette whose cache key was not seen before.
  EXPECT_EQ(palettes.size(), firstPalettes);
  int alive = 0;
  // An interface that still resolves by its id after its window closed counts as alive.
  for (QAccessible::Id id : ids) alive += QAccessible::accessibleInterface(id) != nullptr;
  EXPECT_EQ(alive, 0) << "of " << ids.size();
}

// A search that finds nothing after the wrap says so in the status bar, with
// no message to answer; a later match brings the document's path back.
// A word that stands only in a string is not found while strings are
// skipped (the default), and that is said too.
TEST_F(FindReplace, ASearchThatFindsNothingSaysSoInTheStatusBar) {
  // "hello" occurs only inside the string literal, so with strings skipped the search from the
  // caret finds nothing, even after wrapping.
  PutMarked(editor(), "|PRINT \"hello\"\r\nx = 1\r\n");
  const QString path = StatusFieldText(app(), StatusField::Path);
  openFind("hello");
  ASSERT_TRUE(control<QCheckBox>(ControlId::SkipStringsCheck)->isChecked());
  click(ControlId::FindNextButton);
  d.processEvents();
  // The failure is reported without any requester, so a user has nothing to answer.
  EXPECT_TRUE(d.requesters().asked().empty());
  const QString said = StatusFieldText(app(), StatusField::Path);
  EXPECT_TRUE(said.contains(QStringLiteral("not found"), Qt::CaseInsensitive)) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("hello"))) << said.toStdString();
  control<QComboBox>(ControlId::FindText)->setEditText(QStringLiteral("x"));
  // From the start of the document Find Prev wraps to the "x" on the second line. A search that
  // succeeds puts the path back in the status field.
  click(ControlId::FindPrevButton);
  d.processEvents();
  EXPECT_EQ(StatusFieldText(app(), StatusField::Path), path);
}

// The two skip boxes do not apply to a search of every open file: while
// its button has the keyboard they show disabled.
TEST_F(FindReplace, FindAllInOpenFilesShowsTheSkipBoxesDisabled) {
  openFind("x");
  auto* strings = control<QCheckBox>(ControlId::SkipStringsCheck);
  auto* comments = control<QCheckBox>(ControlId::SkipCommentsCheck);
  QWidget* findAll = app().toolkit().control(+ControlId::FindAllButton);
  ASSERT_TRUE(strings && comments && findAll);
  EXPECT_TRUE(strings->isEnabled());
  // The focus moves to the Find All button and then back to the search field. The skip boxes are
  // disabled only while the button holds the focus.
  findAll->setFocus();
  d.processEvents();
  EXPECT_FALSE(strings->isEnabled());
  EXPECT_FALSE(comments->isEnabled());
  control<QComboBox>(ControlId::FindText)->setFocus();
  d.processEvents();
  EXPECT_TRUE(strings->isEnabled());
  EXPECT_TRUE(comments->isEnabled());
}

// A long program whose only matches outside strings and comments lie far
// beyond what the lexer has styled.
QByteArray LongProgram(int lines) {
  QByteArray text;
  for (int i = 0; i < lines; ++i) {
    if (i == lines - 30)
      text += "Print \"target\" ' the target in a string\r\n";
    else if (i == lines - 20)
      text += "  target = target + 1 ' found here\r\n";
    else
      text += "  value" + QByteArray::number(i) + " = value" + QByteArray::number(i) + " + 1 ' target later\r\n";
  }
  return text;
}

TEST_F(FindReplace, StringsAndCommentsAreSkippedWithTheMatchFarBeyondTheStyledText) {
  const int kLines = 20000;
  open("long.bas", LongProgram(kLines));
  EditorView& ed = editor();
  const Sci s = ed.sci();
  // Over 300000 bytes, so the lexer styles only part of it at first.
  ASSERT_GT(s.length(), 300000);
  app().settings().dontSearchInStrings = 1;
  app().settings().dontSearchInComments = 1;
  openFind("target");
  s.send(S::SCI_GOTOPOS, 0);
  // Styling must end before the middle of the text. That way the skips have to classify text the
  // lexer has not reached yet.
  ASSERT_LT(s.send(S::SCI_GETENDSTYLED), s.positionFromLine(kLines / 2)) << "the text is not styled yet";

  click(ControlId::FindNextButton);
  EXPECT_EQ(s.lineFromPosition(s.send(S::SCI_GETSELECTIONSTART)), kLines - 20);
  EXPECT_EQ(GetSelectedText(&ed), "target");
  EXPECT_EQ(s.send(S::SCI_GETSELECTIONSTART), s.positionFromLine(kLines - 20) + 2);

  // With comments searched, the first comment holds the first match.
  control<QCheckBox>(ControlId::SkipCommentsCheck)->click();
  EXPECT_EQ(app().settings().dontSearchInComments, 0);
  s.send(S::SCI_GOTOPOS, 0);
  click(ControlId::FindNextButton);
  EXPECT_EQ(s.lineFromPosition(s.send(S::SCI_GETSELECTIONSTART)), 0);
  // And with strings searched too, backward from the end finds the string before the code.
  control<QCheckBox>(ControlId::SkipStringsCheck)->click();
  control<QCheckBox>(ControlId::SkipCommentsCheck)->click();
  EXPECT_EQ(app().settings().dontSearchInStrings, 0);
  s.send(S::SCI_GOTOPOS, s.positionFromLine(kLines - 21));
  click(ControlId::FindPrevButton);
  EXPECT_EQ(s.lineFromPosition(s.send(S::SCI_GETSELECTIONSTART)), kLines - 30);
  EXPECT_EQ(s.send(S::SCI_GETSELECTIONSTART), s.positionFromLine(kLines - 30) + 7);
}

TEST_F(FindReplace, FindInEditorAnswersNoMatchForAnEmptyTextOrDocument) {
  EditorView& ed = editor();
  PutMarked(ed, "|");
  // An empty document or an empty search text both answer -1. A match answers its start position,
  // here 0, and selects it.
  EXPECT_EQ(FindInEditor(app(), ed, "x", true, 0), -1);
  PutMarked(ed, "|x");
  EXPECT_EQ(FindInEditor(app(), ed, "", true, 0), -1);
  EXPECT_EQ(FindInEditor(app(), ed, "x", true, 0), 0);
  EXPECT_EQ(ShowMarked(ed), "{x}");
}

TEST_F(FindReplace, ReplaceAllEndsCountsAndIsOneUndoStep) {
  struct Case {
    const char* what;
    QByteArray text;
    const char* search;
    const char* replacement;
    int skip;  // the string and comment options
    bool wholeWord;
    QByteArray after;
    // The expected requester as "title: text". Null means no message is shown at all.
    const char* message;  // null: none
  };
  QByteArray big;
  // Each line has three "x": two in code and one in a comment. With comments skipped, 5000 lines
  // give 10000 replacements, and each comment keeps its "x".
  for (int i = 0; i < 5000; ++i) big += "x = x + 1 ' x\r\n";
  QByteArray bigAfter;
  for (int i = 0; i < 5000; ++i) bigAfter += "xx = xx + 1 ' x\r\n";
  // The first case gives "xx" for each "x" without touching the inserted text again, so 3 matches
  // give 3 replacements. In the Rem case the "x" after Rem lies in a comment and is kept. The "x"
  // inside "remx" is replaced because whole words is off, which gives 3 replacements. Whole words
  // replaces "count" but not the start of "counter".
  const Case cases[] = {
      {"the replacement holds the search text", "x x\nx", "x", "xx", 0, false, "xx xx\nxx",
       "Replace: Replaced 3 occurences."},
      {"a real-sized program, comments skipped", big, "x", "xx", 1, false, bigAfter,
       "Replace: Replaced 10000 occurences."},
      {"non-ASCII in text and replacement", "a = \"é\" : é = 1\n", "é", "ü€", 0, false, "a = \"ü€\" : ü€ = 1\n",
       "Replace: Replaced 2 occurences."},
      {"strings are skipped", "a = \"é\" : é = 1\n", "é", "e", 1, false, "a = \"é\" : e = 1\n",
       "Replace: Replaced 1 occurences."},
      {"a REM remark is a comment, a word that begins with REM is not", "x = 1 : Rem x\r\nremx = x\r\n", "x", "y", 1,
       false, "y = 1 : Rem x\r\nremy = y\r\n", "Replace: Replaced 3 occurences."},
      {"whole words only", "count = counter\r\n", "count", "n", 0, true, "n = counter\r\n",
       "Replace: Replaced 1 occurences."},
      {"no match", "a\n", "x", "y", 0, false, "a\n", "Replace: Replaced 0 occurences."},
      {"an empty document", "", "x", "y", 0, false, "", "Replace: Replaced 0 occurences."},
      {"an empty search text does nothing", "x\n", "", "y", 0, false, "x\n", nullptr},
  };
  openFind("");
  control<QCheckBox>(ControlId::ReplaceCheck)->click();
  EditorView& ed = editor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One value drives both skip options: 1 skips strings and comments, 0 searches them.
    app().settings().dontSearchInStrings = c.skip;
    app().settings().dontSearchInComments = c.skip;
    control<QCheckBox>(ControlId::WholeWordCheck)->setChecked(c.wholeWord);
    control<QComboBox>(ControlId::FindText)->setEditText(QString::fromUtf8(c.search));
    control<QLineEdit>(ControlId::ReplaceText)->setText(QString::fromUtf8(c.replacement));
    SetEditorBytes(&ed, c.text, true);
    // The caret is placed at 1 so the test can confirm it returns there after the replacements.
    ed.sci().send(S::SCI_GOTOPOS, 1);
    d.requesters().clear();
    click(ControlId::ReplaceAllButton);
    EXPECT_EQ(GetEditorBytes(&ed), c.after);
    EXPECT_EQ(messages(), c.message ? QStringList{c.message} : QStringList{});
    // Only for a text that changed: the caret goes back to 1, a single undo restores the original,
    // and then nothing remains to undo.
    if (c.after != c.text) {
      EXPECT_EQ(ed.sci().currentPos(), 1) << "the caret goes back";
      ed.sci().send(S::SCI_UNDO);
      EXPECT_EQ(GetEditorBytes(&ed), c.text) << "one undo step";
      EXPECT_FALSE(ed.sci().send(S::SCI_CANUNDO));
    }
  }
}

TEST_F(FindReplace, ReplaceReplacesTheSelectionOnly) {
  openFind("x", "yy");
  PutMarked(editor(), "a{b}c x");
  // Replace swaps the selection "b" for the replacement even though it is not "x". It leaves the
  // caret after the inserted text and the later "x" unchanged.
  click(ControlId::ReplaceButton);
  EXPECT_EQ(ShowMarked(editor()), "ayy|c x");
}

TEST_F(FindReplace, FindAllListsTheLastTabFirstWithoutSwitchingTabs) {
  open("first.bas", "Print count\r\nx = 1\r\n");
  open("second_file.bas", "x = 2\ncount = count + 1\n' count\n");
  Documents& docs = app().state().docs;
  const int first = indexOf("first.bas"), second = indexOf("second_file.bas");
  ASSERT_LT(first, second);
  ASSERT_EQ(second, docs.list.size() - 1);
  // The first document is shown, so the search covers a document that is not on screen.
  show(first);
  EditorLexer* otherLexer = LexerOf(*EditorOfDocument(app(), second));
  // Resetting the other document's lexer counters lets the test confirm that Find All does not
  // restyle it.
  otherLexer->resetStats();
  openFind("COUNT");

  click(ControlId::FindAllButton);
  // "COUNT" matches "count" with case ignored. The rows of the last tab come first. File names are
  // right-aligned to the longest name, so "first.bas" gets 6 blanks to match the 15 characters of
  // "second_file.bas". Line numbers count from 1, and the "' count" comment is listed because the
  // skip boxes do not apply here.
  EXPECT_EQ(FindAllRowsShown(app()), (QStringList{
                                         "second_file.bas      2   count = count + 1",
                                         "second_file.bas      3   ' count",
                                         "      first.bas      1   Print count",
                                     }));
  EXPECT_EQ(docs.currentTabIndex, first);
  EXPECT_EQ(app().tabStrip().selected(), first);
  EXPECT_EQ(otherLexer->stats().passes, 0) << "another document is not restyled";
  QWidget* w = app().toolkit().window(kFindAllWin);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Find All");

  // Case and whole words as the window says.
  control<QCheckBox>(ControlId::MatchCaseCheck)->setChecked(true);
  click(ControlId::FindAllButton);
  EXPECT_TRUE(FindAllRowsShown(app()).isEmpty());
  control<QCheckBox>(ControlId::MatchCaseCheck)->setChecked(false);
  control<QComboBox>(ControlId::FindText)->setEditText("coun");
  control<QCheckBox>(ControlId::WholeWordCheck)->setChecked(true);
  click(ControlId::FindAllButton);
  EXPECT_TRUE(FindAllRowsShown(app()).isEmpty());

  // A click on a row goes to its document and line.
  control<QCheckBox>(ControlId::WholeWordCheck)->setChecked(false);
  click(ControlId::FindAllButton);
  auto* list = control<QListWidget>(ControlId::FindAllList);
  list->setCurrentRow(1);
  click(ControlId::FindAllList, kFindAllWin);
  EXPECT_EQ(docs.currentTabIndex, second);
  EXPECT_EQ(app().tabStrip().selected(), second);
  EXPECT_EQ(editor().sci().lineFromPosition(editor().sci().currentPos()), 2);
}

TEST_F(FindReplace, ARowClickAfterItsTabWasClosedDoesNothing) {
  open("z.bas", "q\r\n");
  open("a.bas", "x = 1\r\n");
  open("b.bas", "y = 1\r\nx = y\r\n");
  open("c.bas", "z\r\n");
  Documents& docs = app().state().docs;
  show(indexOf("a.bas"));
  openFind("x");
  click(ControlId::FindAllButton);
  // Only b.bas and a.bas contain "x". b.bas is listed first because it is the later tab.
  ASSERT_EQ(FindAllRowsShown(app()), (QStringList{"b.bas      2   x = y", "a.bas      1   x = 1"}));
  auto* list = control<QListWidget>(ControlId::FindAllList);

  // b.bas (row 0) closes; a click on its row changes nothing.
  CloseDocumentTab(app(), indexOf("b.bas"));
  ASSERT_EQ(indexOf("b.bas"), -1);
  show(indexOf("c.bas"));
  list->setCurrentRow(0);
  click(ControlId::FindAllList, kFindAllWin);
  EXPECT_EQ(docs.list.at(docs.currentTabIndex).name, "c.bas") << "the document of the row is gone";

  // a.bas moved when a tab before it closed: it is found where it went.
  const int a = indexOf("a.bas");
  ASSERT_GT(a, 0);
  // Closing z.bas moves a.bas one tab to the left. A click on its row must still reach a.bas
  // there.
  CloseDocumentTab(app(), indexOf("z.bas"));
  ASSERT_EQ(indexOf("a.bas"), a - 1);
  show(indexOf("c.bas"));
  list->setCurrentRow(1);
  click(ControlId::FindAllList, kFindAllWin);
  EXPECT_EQ(docs.list.at(docs.currentTabIndex).name, "a.bas");
}

TEST_F(FindReplace, QuickFindTakesTheSigilAfterTheSelection) {
  open("q.bas", "DIM count% = 1\r\ncounter = 2\r\n  count% = count% + 1\r\nPrint count\r\n");
  EditorView& ed = editor();
  const Sci s = ed.sci();
  // Positions 4 to 9 select "count" of "count%" on the first line.
  s.send(S::SCI_SETSEL, 4, 9);  // "count" of count%
  d.menu(Item::QuickFind);
  // The quick find widens the selection over the "%" after it. It lists only the two lines with
  // "count%", not "counter" or the plain "count".
  EXPECT_EQ(GetSelectedText(&ed), "count%");
  EXPECT_EQ(FindAllRowsShown(app()), (QStringList{"     1   DIM count% = 1", "     3   count% = count% + 1"}));
  // The line where the search began is stored as returnLine, which is 0 here.
  EXPECT_EQ(app().state().returnLine, 0);

  // With a blank after it, "count" is looked for whole: counter is no result.
  const Sci::Pos at = s.positionFromLine(3) + 6;
  s.send(S::SCI_SETSEL, at, at + 5);
  d.menu(Item::QuickFind);
  EXPECT_EQ(GetSelectedText(&ed), "count");
  // Only plain "count" matches now. "count%" and "counter" are left out.
  EXPECT_EQ(FindAllRowsShown(app()), (QStringList{"     4   Print count"}));
}

TEST_F(FindReplace, ClosingStoresTheOptionsAndPlacesTheCaret) {
  PutMarked(editor(), "a x b x|");
  // With returnCursorAfterSearch off, closing leaves the caret at the match.
  app().settings().returnCursorAfterSearch = 0;
  openFind("x");
  QWidget* w = app().toolkit().window(kFindWin);
  w->move(321, 123);
  w->resize(400, 230);
  d.processEvents();
  control<QCheckBox>(ControlId::MatchCaseCheck)->setChecked(true);
  control<QCheckBox>(ControlId::WholeWordCheck)->setChecked(true);
  control<QCheckBox>(ControlId::ReplaceCheck)->click();
  click(ControlId::FindNextButton);
  ASSERT_EQ(ShowMarked(editor()), "a {x} b x");
  // The Close event is what both the close box and Escape raise.
  d.post(Event::OfKind(EventKind::Close, kFindWin));  // the close box and Escape
  d.processEvents();
  EXPECT_FALSE(app().toolkit().windowExists(kFindWin));
  // Closing also takes away the F3 shortcut that the window added.
  EXPECT_FALSE(app().toolkit().hasShortcut(kFindWin, "F3"));
  EXPECT_EQ(ShowMarked(editor()), "a x| b x") << "the match stays, unselected";
  // The stored rectangle holds the place and size the window was moved to. Its two extra fields
  // read 1 after Match Case and Whole Word were checked.
  const WindowRect& r = app().settings().findWindow;
  EXPECT_EQ(r.extra1, 1);
  EXPECT_EQ(r.extra2, 1);
  EXPECT_EQ((QRect(r.x, r.y, r.w, r.h)), QRect(321, 123, 400, 230));

  // Opened again at the stored place with the stored options; with "Return
  // cursor after search" the caret goes back to where the window opened.
  app().settings().returnCursorAfterSearch = 1;
  PutMarked(editor(), "a| x b x");
  openFind("x");
  w = app().toolkit().window(kFindWin);
  EXPECT_EQ(w->pos(), QPoint(321, 123));
  EXPECT_EQ(w->size(), QSize(400, 230));
  EXPECT_TRUE(control<QCheckBox>(ControlId::MatchCaseCheck)->isChecked());
  EXPECT_TRUE(control<QCheckBox>(ControlId::WholeWordCheck)->isChecked());
  EXPECT_TRUE(control<QCheckBox>(ControlId::ReplaceCheck)->isChecked());
  // The same "x" entered again is not added a second time to the history.
  EXPECT_EQ(control<QComboBox>(ControlId::FindText)->count(), 1);
  click(ControlId::FindNextButton);
  // With returnCursorAfterSearch on, closing after a Find Next puts the caret back where it was
  // when the window opened.
  click(ControlId::CloseFindButton);
  d.processEvents();
  EXPECT_EQ(ShowMarked(editor()), "a| x b x");
}

TEST_F(FindReplace, TheExitStoresTheOptionsOfAnOpenFindWindow) {
  openFind("x");
  control<QCheckBox>(ControlId::MatchCaseCheck)->setChecked(true);
  // Shutting down with the window still open writes its options to the settings file, here Match
  // Case as "FindCase = 1".
  d.shutDown();
  EXPECT_TRUE(ReadFile(d.dataFolder() + "Vendle5.inf").contains("FindCase = 1"));
}

}  // namespace
}  // namespace vendle::test
