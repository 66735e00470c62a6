// Every window by keyboard alone, through the running program: the tool
// windows open, act on Return, Space and keypad Enter, close with Escape and
// hand the focus back to the editor; tabs switch with the desktop's keys; a
// chord with Alt or Ctrl that is no shortcut types nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <functional>

#include "accessibility_events.h"
#include "app_driver.h"
#include "documents/ui/document_commands.h"
#include "documents/ui/tab_strip.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "platform/ids.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

// Counting from 0, the lines are: the comment (0), x = 1 (1), SUB Alpha (2), its PRINT (3), END
// SUB (4), FUNCTION Beta (5), its body (6), END FUNCTION (7), Gamma: (8) and PRINT x (9). The
// expected caret lines in these tests are these indexes.
const QString kProgram = QStringLiteral(
    "' keys\r\n"
    "x = 1\r\n"
    "SUB Alpha\r\n"
    "  PRINT \"alpha\"\r\n"
    "END SUB\r\n"
    "FUNCTION Beta(a)\r\n"
    "  Beta = a * 2\r\n"
    "END FUNCTION\r\n"
    "Gamma:\r\n"
    "  PRINT x\r\n");

class Keyboard : public ::testing::Test {
 protected:
  // Each test starts with the main window active and the program loaded into an editor that has
  // the keyboard. Activation and focus arrive asynchronously, so each step is waited for.
  void SetUp() override {
    main_ = d.app().toolkit().window(+WindowId::Main);
    ASSERT_NE(main_, nullptr);
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    ASSERT_TRUE(d.waitFor([this] { return editor() && editor()->isVisible(); }));
    SetEditorText(editor(), kProgram, true);
    editor()->setFocus();
    ASSERT_TRUE(d.waitFor([this] { return editor()->hasFocus(); }));
  }

  EditorView* editor() { return CurrentEditor(d.app()); }
  Sci sci() { return editor()->sci(); }
  // caretLine is the 0-based line holding the caret.
  int caretLine() { return int(sci().lineFromPosition(sci().currentPos())); }
  QWidget* window(WindowId w) { return d.app().toolkit().window(+w); }

  // Keys go where the keyboard focus of the active window is.
  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Without a focus widget the key goes to the active window, so a window with no focused
    // control still receives it.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
    // Events are processed after each key so that whatever the key opens or moves can be checked
    // at once.
    d.processEvents();
  }

  // The window is up and has the keyboard.
  void expectActive(WindowId id) {
    QWidget* w = nullptr;
    // The waitFor predicate also stores the window it found in w, for the activation check that
    // follows.
    ASSERT_TRUE(d.waitFor([&] { return (w = window(id)) && w->isVisible(); })) << +id;
    EXPECT_TRUE(d.waitFor([&] { return QApplication::activeWindow() == w; })) << +id;
  }

  // Escape closes it and the editor has the keyboard again.
  void escapeCloses(WindowId id) {
    expectActive(id);
    press(Qt::Key_Escape);
    // Either a destroyed window or a hidden one counts as closed.
    EXPECT_TRUE(d.waitFor([&] { return window(id) == nullptr || !window(id)->isVisible(); })) << +id;
    // On failure the message names the class of the widget left with the focus.
    EXPECT_TRUE(d.waitFor([&] { return QApplication::focusWidget() == editor(); }))
        << +id << " left the focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    EXPECT_EQ(QApplication::activeWindow(), main_) << +id;
  }

  // list is null when the control is missing or is not a QListWidget.
  QListWidget* list(ControlId id) { return qobject_cast<QListWidget*>(d.app().toolkit().control(+id)); }

  AppDriver d;
  QWidget* main_ = nullptr;
};

TEST_F(Keyboard, EscapeClosesEveryToolWindow) {
  // F4 lists the subs.
  press(Qt::Key_F4);
  escapeCloses(WindowId::SubList);
  // F11 on a selected word lists its lines.
  sci().send(S::SCI_SETSEL, 0, 0);
  sci().send(S::SCI_SETSEL, sci().positionFromLine(1), sci().positionFromLine(1) + 1);
  press(Qt::Key_F11);
  escapeCloses(WindowId::FindAll);
  press(Qt::Key_F12);
  escapeCloses(WindowId::SyntaxHints);
  // Menu commands open their windows through the event loop, so events are processed before the
  // window is checked.
  d.menu(Item::VariableReport);
  d.processEvents();
  escapeCloses(WindowId::InfoText);
  d.menu(Item::Preferences);
  d.processEvents();
  escapeCloses(WindowId::Settings);
  d.menu(Item::VendleHelp);
  d.processEvents();
  escapeCloses(WindowId::HelpViewer);
  press(Qt::Key_F, Qt::ControlModifier);
  escapeCloses(WindowId::FindReplace);
}

// Return, Space and keypad Enter on a list entry do what a click does, and
// the editor takes the keyboard.
TEST_F(Keyboard, ListEntriesActOnTheirKeys) {
  struct Row {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int entry;  // First line, SUB Alpha, FUNCTION Beta, Gamma:, Last line
    int line;
  };
  const Row rows[] = {{Qt::Key_Return, Qt::NoModifier, 1, 2},
                      {Qt::Key_Space, Qt::NoModifier, 2, 5},
                      {Qt::Key_Enter, Qt::KeypadModifier, 3, 8}};
  for (const Row& row : rows) {
    // The caret goes back to the start each round, so each jump can be seen.
    sci().send(S::SCI_GOTOPOS, 0);
    press(Qt::Key_F4);
    expectActive(WindowId::SubList);
    QListWidget* l = list(ControlId::SubListBox);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), l);
    l->setCurrentRow(0);
    for (int i = 0; i < row.entry; ++i) press(Qt::Key_Down);
    press(row.key, row.mods);
    EXPECT_EQ(caretLine(), row.line) << row.key;
    EXPECT_TRUE(d.waitFor([&] { return QApplication::focusWidget() == editor(); })) << row.key;
  }
}

TEST_F(Keyboard, FindAllAndHintsActOnReturn) {
  sci().send(S::SCI_SETSEL, sci().positionFromLine(1), sci().positionFromLine(1) + 1);
  press(Qt::Key_F11);
  expectActive(WindowId::FindAll);
  QListWidget* results = list(ControlId::FindAllList);
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(results->count(), 2);  // x = 1 and PRINT x
  results->setFocus();
  results->setCurrentRow(0);
  press(Qt::Key_Down);
  press(Qt::Key_Return);
  EXPECT_EQ(caretLine(), 9);
  EXPECT_TRUE(d.waitFor([&] { return QApplication::focusWidget() == editor(); }));

  sci().send(S::SCI_SETSEL, sci().positionFromLine(3) + 2, sci().positionFromLine(3) + 7);
  press(Qt::Key_F12);
  expectActive(WindowId::SyntaxHints);
  QListWidget* hints = list(ControlId::HintList);
  ASSERT_NE(hints, nullptr);
  ASSERT_GT(hints->count(), 0);
  hints->setFocus();
  hints->setCurrentRow(0);
  // Return on a hint is expected to insert that hint's text into the editor.
  const QString hint = hints->item(0)->text();
  press(Qt::Key_Return);
  EXPECT_TRUE(GetEditorText(editor()).contains(hint)) << hint.toStdString();
  EXPECT_TRUE(d.waitFor([&] { return QApplication::focusWidget() == editor(); }));
}

// An assistive tool's action on a list entry jumps as a click does.
TEST_F(Keyboard, ListEntriesActOnTheirAccessibleAction) {
  press(Qt::Key_F4);
  expectActive(WindowId::SubList);
  QAccessibleInterface* l = QAccessible::queryAccessibleInterface(list(ControlId::SubListBox));
  ASSERT_NE(l, nullptr);
  // The five entries match the list named in the ListEntriesActOnTheirKeys rows; child 3 is
  // Gamma:.
  ASSERT_EQ(l->childCount(), 5);
  QAccessibleInterface* entry = l->child(3);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->text(QAccessible::Name).endsWith(QStringLiteral("Gamma:")));
  ASSERT_NE(entry->actionInterface(), nullptr);
  ASSERT_FALSE(entry->actionInterface()->actionNames().isEmpty());
  entry->actionInterface()->doAction(entry->actionInterface()->actionNames().first());
  d.processEvents();
  EXPECT_EQ(caretLine(), 8);
}

// With an assistive tool listening while the lists are built, each list's
// entries still offer the one action that does what Return does.
TEST_F(Keyboard, ListEntriesActOnTheirAccessibleActionWhileAToolListens) {
  AccessibilityEvents listening;
  struct Row {
    const char* name;
    std::function<void()> open;
    WindowId window;
    ControlId list;
    int entry;
    std::function<bool()> done;
  };
  // before is captured just ahead of each action and read through the reference by the hints row's
  // done predicate.
  QString before;
  const Row rows[] = {
      {"sub list", [&] { press(Qt::Key_F4); }, WindowId::SubList, ControlId::SubListBox, 3,
       [&] { return caretLine() == 8; }},
      {"Find All",
       [&] {
         sci().send(S::SCI_SETSEL, sci().positionFromLine(1), sci().positionFromLine(1) + 1);
         press(Qt::Key_F11);
       },
       WindowId::FindAll, ControlId::FindAllList, 1, [&] { return caretLine() == 9; }},
      {"syntax hints",
       [&] {
         sci().send(S::SCI_SETSEL, sci().positionFromLine(3) + 2, sci().positionFromLine(3) + 7);
         press(Qt::Key_F12);
       },
       WindowId::SyntaxHints, ControlId::HintList, 0,
       [&] { return GetEditorText(editor()) != before; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sci().send(S::SCI_GOTOPOS, 0);
    row.open();
    expectActive(row.window);
    QListWidget* l = list(row.list);
    ASSERT_NE(l, nullptr);
    ASSERT_GT(l->count(), row.entry);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(l);
    ASSERT_NE(iface, nullptr);
    QAccessibleInterface* entry = iface->child(row.entry);
    ASSERT_NE(entry, nullptr);
    // Each entry's accessible name must match the text of its list item.
    EXPECT_EQ(entry->text(QAccessible::Name), l->item(row.entry)->text());
    QAccessibleActionInterface* actions = entry->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Exactly one action is offered, the standard press action.
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    before = GetEditorText(editor());
    actions->doAction(actions->actionNames().value(0));
    EXPECT_TRUE(d.waitFor(row.done));
    EXPECT_TRUE(d.waitFor([&] { return QApplication::focusWidget() == editor(); }));
  }
}

TEST_F(Keyboard, FindWindowTakesF3AndReturnOnItsButtons) {
  press(Qt::Key_F, Qt::ControlModifier);
  expectActive(WindowId::FindReplace);
  auto* box = qobject_cast<QComboBox*>(d.app().toolkit().control(+ControlId::FindText));
  ASSERT_NE(box, nullptr);
  box->setEditText(QStringLiteral("PRINT"));
  sci().send(S::SCI_GOTOPOS, 0);
  press(Qt::Key_F3);
  EXPECT_EQ(caretLine(), 3) << "F3 in the Find window is Find Next";
  press(Qt::Key_F3);
  EXPECT_EQ(caretLine(), 9);
  // Return in the search box is Find Next too.
  box->setFocus();
  press(Qt::Key_Return);
  EXPECT_EQ(caretLine(), 3);
  // Return on a focused button presses that button.
  auto* prev = qobject_cast<QAbstractButton*>(d.app().toolkit().control(+ControlId::FindPrevButton));
  ASSERT_NE(prev, nullptr);
  prev->setFocus();
  press(Qt::Key_Return);
  EXPECT_EQ(caretLine(), 9) << "Return on Find Prev wraps back to the last match";
  auto* close = qobject_cast<QAbstractButton*>(d.app().toolkit().control(+ControlId::CloseFindButton));
  ASSERT_NE(close, nullptr);
  close->setFocus();
  press(Qt::Key_Return);
  // Return on the close button destroys the window rather than only hiding it.
  EXPECT_TRUE(d.waitFor([&] { return window(WindowId::FindReplace) == nullptr; }));
  EXPECT_TRUE(d.waitFor([&] { return QApplication::focusWidget() == editor(); }));
}

// Shift+F10 and the menu key open the popup of the editor and of the
// information window on its first item that can act, so a reader names it
// at once.
TEST_F(Keyboard, ShiftF10AndTheMenuKeyOpenThePopupOnItsFirstItem) {
  d.menu(Item::VariableReport);
  expectActive(WindowId::InfoText);
  QWidget* info = d.app().toolkit().control(+ControlId::InfoEditor);
  ASSERT_NE(info, nullptr);
  const struct {
    const char* what;
    bool inInfo;
    bool menuKey;
  } cases[] = {{"editor, Shift+F10", false, false},
               {"editor, menu key", false, true},
               {"information window, Shift+F10", true, false},
               {"information window, menu key", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* target = c.inInfo ? info : static_cast<QWidget*>(editor());
    target->activateWindow();
    target->setFocus();
    ASSERT_TRUE(d.waitFor([&] { return QApplication::focusWidget() == target; }));
    if (c.menuKey) {
      // The platform turns the menu key into this event for the focus widget.
      const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
      QContextMenuEvent e(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
      QCoreApplication::sendEvent(target, &e);
    } else {
      press(Qt::Key_F10, Qt::ShiftModifier);
    }
    QMenu* menu = nullptr;
    ASSERT_TRUE(d.waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    // The first that can act ("Copy" cannot without a selection).
    QAction* first = nullptr;
    // The loop takes the first action that is neither a separator nor disabled; later matches are
    // skipped by the !first check.
    for (QAction* a : menu->actions())
      if (!first && !a->isSeparator() && a->isEnabled()) first = a;
    ASSERT_NE(first, nullptr);
    // The popup must open with that action highlighted.
    EXPECT_EQ(menu->activeAction(), first);
    menu->close();
    d.processEvents();
  }
}

TEST_F(Keyboard, CtrlTabAndCtrlPageKeysSelectTheNeighbourTabs) {
  d.menu(Item::New);
  d.menu(Item::New);
  d.processEvents();
  Documents& docs = d.app().state().docs;
  ASSERT_EQ(docs.list.size(), 3);
  // The two New commands make three documents, and the newest, at index 2, is current.
  ASSERT_EQ(docs.currentTabIndex, 2);
  editor()->setFocus();
  d.processEvents();
  struct Row {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int tab;
  };
  // Ctrl+Tab from the last tab wraps to 0, Ctrl+PageDown goes on to 1, Ctrl+Shift+Tab goes back to
  // 0, Ctrl+Shift+Backtab wraps back to 2, and Ctrl+PageUp goes back to 1.
  const Row rows[] = {{Qt::Key_Tab, Qt::ControlModifier, 0},          {Qt::Key_PageDown, Qt::ControlModifier, 1},
                      {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0},
                      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
                      {Qt::Key_PageUp, Qt::ControlModifier, 1}};
  for (const Row& row : rows) {
    press(row.key, row.mods);
    EXPECT_EQ(docs.currentTabIndex, row.tab) << row.key;
    EXPECT_EQ(d.app().tabStrip().selected(), row.tab) << row.key;
    EXPECT_EQ(QApplication::focusWidget(), editor()) << row.key;
  }
  // The first document's text is unchanged, so none of the chords typed a tab or other character
  // into it.
  EXPECT_EQ(GetEditorText(EditorOfDocument(d.app(), 0)), kProgram) << "the keys typed nothing";

  // Assistive tools see the tabs as page tabs, by name, and select one.
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(d.app().toolkit().control(+ControlId::TabBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::PageTabList);
  ASSERT_EQ(bar->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* tab = bar->child(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), d.app().tabStrip().text(i));
    EXPECT_FALSE(tab->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(tab->state().selected, i == docs.currentTabIndex) << i;
    EXPECT_FALSE(tab->rect().isEmpty()) << i;
  }
  QAccessibleActionInterface* select = bar->child(0)->actionInterface();
  ASSERT_NE(select, nullptr);
  // The press action on the first tab selects it, just as clicking the tab would.
  select->doAction(QAccessibleActionInterface::pressAction());
  d.processEvents();
  EXPECT_EQ(docs.currentTabIndex, 0);
  EXPECT_TRUE(bar->child(0)->state().selected);
}

TEST_F(Keyboard, ChordsThatAreNoShortcutTypeNothing) {
  const QString before = GetEditorText(editor());
  // The save point lets modified() report any change at all that the chords might make.
  sci().send(S::SCI_SETSAVEPOINT);
  // These Alt chords and Ctrl+Alt+J are not shortcuts, so the editor must ignore them.
  for (Qt::Key k : {Qt::Key_F, Qt::Key_E, Qt::Key_H, Qt::Key_V, Qt::Key_B, Qt::Key_X}) press(k, Qt::AltModifier);
  press(Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(GetEditorText(editor()), before);
  EXPECT_FALSE(sci().modified());
  // Plain letters still type.
  press(Qt::Key_Q);
  // The caret is at the start, so the typed q lands in front of the old text.
  EXPECT_EQ(GetEditorText(editor()), QStringLiteral("q") + before);
}

}  // namespace
}  // namespace vendle::test
