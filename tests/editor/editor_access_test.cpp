// What assistive tools and popups ask of a running editor: its accessible
// text (text, caret, selection and the on-screen extents of every offset),
// and call tips and completion lists shown where the caret stands outside
// every screen.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QScreen>
#include <QTest>
#include <functional>

#include "accessibility_events.h"
#include "app_driver.h"
#include "editing_test_support.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "platform/ids.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"
#include "shell/ui/info_window.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

// The shown editor of the running program, laid out by its first layout.
EditorView& ShownEditor(AppDriver& d) {
  EditorView* ed = CurrentEditor(d.app());
  EXPECT_NE(ed, nullptr);
  d.waitFor([ed] { return ed->isVisible() && ed->height() > 200; });
  return *ed;
}

QAccessibleTextInterface* AccessibleText(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  return iface ? iface->textInterface() : nullptr;
}

// Twenty lines of a program, in ASCII and with characters of two, three and
// four UTF-8 bytes.
QString SmallProgram(bool ascii) {
  QString text;
  for (int i = 1; i <= 20; ++i)
    text += ascii ? QStringLiteral("  PRINT \"line %1\" ' ok\r\n").arg(i)
                  : QStringLiteral("  PRINT \"Zeile %1 grün € \U0001F600\" ' ok\r\n").arg(i);
  return text;
}

TEST(EditorAccessibleText, ExtentsOfEveryOffsetGrowLineByLine) {
  AppDriver d;
  EditorView& ed = ShownEditor(d);
  for (bool ascii : {true, false}) {
    SCOPED_TRACE(ascii ? "ASCII" : "non-ASCII");
    const QString text = SmallProgram(ascii);
    PutMarked(ed, text);
    QAccessibleTextInterface* t = AccessibleText(&ed);
    ASSERT_NE(t, nullptr);
    // Offsets count characters (code points), as the control's own text events do.
    const QList<uint> chars = text.toUcs4();
    EXPECT_EQ(t->characterCount(), chars.size());
    EXPECT_EQ(t->text(0, int(chars.size())), text);

    int line = 0;
    int lineY = -1;
    int previousX = -1;
    bool lineStart = true;
    for (int offset = 0; offset <= chars.size(); ++offset) {
      const QRect r = t->characterRect(offset);
      EXPECT_TRUE(r.isValid()) << "offset " << offset;
      if (lineStart) {
        EXPECT_GT(r.y(), lineY) << "line " << line << " at offset " << offset;
        lineY = r.y();
        previousX = -1;
      } else {
        EXPECT_EQ(r.y(), lineY) << "line " << line << " at offset " << offset;
      }
      EXPECT_GT(r.x(), previousX) << "offset " << offset;
      previousX = r.x();
      if (offset < chars.size()) {
        EXPECT_EQ(t->offsetAtPoint(r.center()), offset) << "offset " << offset;
        lineStart = chars[offset] == u'\n';
        if (lineStart) ++line;
      }
    }
    EXPECT_EQ(line, 20);
  }
}

TEST(EditorAccessibleText, CaretSelectionAndLinesInCharacters) {
  AppDriver d;
  EditorView& ed = ShownEditor(d);
  PutMarked(ed, QStringLiteral("a € b\r\n\U0001F600 x{yz}\r\nlast"));
  QAccessibleTextInterface* t = AccessibleText(&ed);
  ASSERT_NE(t, nullptr);
  // "a € b\r\n" is 7 characters, the smiley one.
  EXPECT_EQ(t->cursorPosition(), 12);
  ASSERT_EQ(t->selectionCount(), 1);
  int start = -1, end = -1;
  t->selection(0, &start, &end);
  EXPECT_EQ(start, 10);
  EXPECT_EQ(end, 12);
  EXPECT_EQ(t->text(start, end), QStringLiteral("yz"));

  t->setCursorPosition(8);
  EXPECT_EQ(t->cursorPosition(), 8);
  EXPECT_EQ(t->selectionCount(), 0);
  t->setSelection(0, 2, 3);
  t->selection(0, &start, &end);
  EXPECT_EQ(t->text(start, end), QStringLiteral("€"));

  EXPECT_EQ(t->textAtOffset(9, QAccessible::LineBoundary, &start, &end), QStringLiteral("\U0001F600 xyz\r\n"));
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 14);
  EXPECT_EQ(t->textAtOffset(t->characterCount(), QAccessible::LineBoundary, &start, &end), QStringLiteral("last"));
  EXPECT_EQ(t->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QStringLiteral("€"));
  EXPECT_EQ(t->textAtOffset(11, QAccessible::WordBoundary, &start, &end), QStringLiteral("xyz"));
  // Out of range asks are answered within the text.
  EXPECT_EQ(t->text(-5, 1000), t->text(0, t->characterCount()));
  EXPECT_TRUE(t->characterRect(100000).isValid());
}

// Every kind of unit at the start, the middle, the last character, the end
// and past the end of a text with a character outside the BMP and CR LF:
// "Hi. " is 4 characters, the smiley one, "\r\n" two. One past the end is
// where the text's UTF-16 units end, where a reader's ask for a sentence
// once looped for ever.
TEST(EditorAccessibleText, EveryBoundaryAtEveryOffsetIsAnswered) {
  AppDriver d;
  EditorView& ed = ShownEditor(d);
  PutMarked(ed, QStringLiteral("Hi. \U0001F600 Ok\r\nEnd"));
  QAccessibleTextInterface* t = AccessibleText(&ed);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->characterCount(), 13);
  const QString smileyLine = QStringLiteral("\U0001F600 Ok\r\n");
  struct Case {
    QAccessible::TextBoundaryType type;
    int offset;
    QString text;
    int start;
    int end;
  };
  const Case cases[] = {
      {QAccessible::CharBoundary, 0, "H", 0, 1},
      {QAccessible::CharBoundary, 4, QStringLiteral("\U0001F600"), 4, 5},
      {QAccessible::CharBoundary, 12, "d", 12, 13},
      {QAccessible::CharBoundary, 13, "", 13, 13},
      {QAccessible::CharBoundary, 14, "", 13, 13},
      {QAccessible::WordBoundary, 0, "Hi.", 0, 3},
      {QAccessible::WordBoundary, 7, "Ok", 6, 8},
      {QAccessible::WordBoundary, 12, "End", 10, 13},
      {QAccessible::WordBoundary, 13, "End", 10, 13},
      {QAccessible::WordBoundary, 14, "End", 10, 13},
      {QAccessible::SentenceBoundary, 0, "Hi. ", 0, 4},
      {QAccessible::SentenceBoundary, 5, smileyLine, 4, 10},
      {QAccessible::SentenceBoundary, 12, "End", 10, 13},
      {QAccessible::SentenceBoundary, 13, "End", 10, 13},
      {QAccessible::SentenceBoundary, 14, "End", 10, 13},
      {QAccessible::LineBoundary, 0, QStringLiteral("Hi. ") + smileyLine, 0, 10},
      {QAccessible::LineBoundary, 5, QStringLiteral("Hi. ") + smileyLine, 0, 10},
      {QAccessible::LineBoundary, 12, "End", 10, 13},
      {QAccessible::LineBoundary, 13, "End", 10, 13},
      {QAccessible::LineBoundary, 14, "End", 10, 13},
      {QAccessible::ParagraphBoundary, 0, QStringLiteral("Hi. ") + smileyLine, 0, 10},
      {QAccessible::ParagraphBoundary, 9, QStringLiteral("Hi. ") + smileyLine, 0, 10},
      {QAccessible::ParagraphBoundary, 12, "End", 10, 13},
      {QAccessible::ParagraphBoundary, 13, "End", 10, 13},
      {QAccessible::ParagraphBoundary, 14, "End", 10, 13},
      {QAccessible::NoBoundary, 0, QStringLiteral("Hi. ") + smileyLine + "End", 0, 13},
      {QAccessible::NoBoundary, 5, QStringLiteral("Hi. ") + smileyLine + "End", 0, 13},
      {QAccessible::NoBoundary, 12, QStringLiteral("Hi. ") + smileyLine + "End", 0, 13},
      {QAccessible::NoBoundary, 13, QStringLiteral("Hi. ") + smileyLine + "End", 0, 13},
      {QAccessible::NoBoundary, 14, QStringLiteral("Hi. ") + smileyLine + "End", 0, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "boundary " << c.type << " at " << c.offset);
    int start = -1, end = -1;
    EXPECT_EQ(t->textAtOffset(c.offset, c.type, &start, &end), c.text);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    // The units before and after touch it, and read as the text between their ends.
    int beforeStart = -1, beforeEnd = -1, afterStart = -1, afterEnd = -1;
    const QString before = t->textBeforeOffset(c.offset, c.type, &beforeStart, &beforeEnd);
    const QString after = t->textAfterOffset(c.offset, c.type, &afterStart, &afterEnd);
    SCOPED_TRACE(testing::Message() << "before " << beforeStart << "-" << beforeEnd << " after " << afterStart << "-"
                                    << afterEnd);
    EXPECT_EQ(before, t->text(beforeStart, beforeEnd));
    EXPECT_EQ(after, t->text(afterStart, afterEnd));
    EXPECT_LE(beforeEnd, c.start);
    EXPECT_TRUE(before.isEmpty() ? c.start == 0 : beforeEnd == c.start);
    EXPECT_GE(afterStart, c.end);
    EXPECT_TRUE(after.isEmpty() ? c.end == 13 : afterStart == c.end);
  }
}

// The bus carries a string up to its first NUL; a reader gets every
// character, a NUL as a visible sign in its place.
TEST(EditorAccessibleText, ANulDoesNotCutTheText) {
  AppDriver d;
  EditorView& ed = ShownEditor(d);
  const QByteArray bytes("PRINT 1\r\nA$ = \"x\0y\"\r\nEND", 24);
  const Sci s = ed.sci();
  s.send(S::SCI_CLEARALL);
  s.sendPtr(S::SCI_APPENDTEXT, std::uintptr_t(bytes.size()), bytes.constData());
  QAccessibleTextInterface* t = AccessibleText(&ed);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->characterCount(), 24);
  const QString text = t->text(0, 24);
  EXPECT_EQ(text.size(), 24);
  EXPECT_FALSE(text.contains(QChar(0)));
  EXPECT_EQ(text, QStringLiteral("PRINT 1\r\nA$ = \"x\u2400y\"\r\nEND"));
  int start = -1, end = -1;
  EXPECT_EQ(t->textAtOffset(20, QAccessible::LineBoundary, &start, &end), QStringLiteral("A$ = \"x\u2400y\"\r\n"));
}

// Keys move the caret and select in the program and in the information
// window; each move and each change of the selection is told with the
// offsets the text interface gives, in code points.
TEST(EditorAccessibleText, CaretMovesAndSelectionsAreTold) {
  AppDriver d;
  EditorView& program = ShownEditor(d);
  PutMarked(program, QStringLiteral("|a \U0001F600 b\r\nx\U0001F600yz\r\nend"));
  ShowInfoText(d.app(), "\xF0\x9F\x98\x80 info\nsecond line\n");
  auto* info = dynamic_cast<EditorView*>(d.app().toolkit().control(+ControlId::InfoEditor));
  ASSERT_NE(info, nullptr);
  d.waitFor([info] { return info->isVisible(); });
  info->sci().send(S::SCI_GOTOPOS, 0);
  d.processEvents(50);
  for (EditorView* ed : {&program, info}) {
    SCOPED_TRACE(ed == info ? "information window" : "program");
    AccessibilityEvents told;
    ASSERT_TRUE(told.active());
    QAccessibleTextInterface* t = AccessibleText(ed);
    ASSERT_NE(t, nullptr);
    struct Step {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      bool selects;
    };
    const Step steps[] = {{Qt::Key_Right, Qt::NoModifier, false}, {Qt::Key_Right, Qt::NoModifier, false},
                          {Qt::Key_Right, Qt::NoModifier, false}, {Qt::Key_Down, Qt::NoModifier, false},
                          {Qt::Key_End, Qt::NoModifier, false},   {Qt::Key_Left, Qt::ShiftModifier, true},
                          {Qt::Key_Home, Qt::ShiftModifier, true}, {Qt::Key_End, Qt::NoModifier, true}};
    for (const Step& step : steps) {
      QTest::keyClick(ed, step.key, step.modifiers);
      d.processEvents(20);
      const std::vector<AccessibilityEvent> carets = told.take(QAccessible::TextCaretMoved, ed);
      const std::vector<AccessibilityEvent> selections = told.take(QAccessible::TextSelectionChanged, ed);
      SCOPED_TRACE(testing::Message() << "key " << step.key << " to " << t->cursorPosition());
      ASSERT_EQ(carets.size(), 1u);
      EXPECT_EQ(carets.back().offset, t->cursorPosition());
      ASSERT_EQ(selections.size(), step.selects ? 1u : 0u);
      if (step.selects) {
        int start = -1, end = -1;
        if (t->selectionCount() > 0) t->selection(0, &start, &end);
        else start = end = t->cursorPosition();
        EXPECT_EQ(selections.back().start, start);
        EXPECT_EQ(selections.back().end, end);
      }
    }
  }
}

// Typed text after a character outside the BMP is told where the text
// interface has it, and the caret's move with it.
TEST(EditorAccessibleText, TypedChangesAreToldInCodePoints) {
  AppDriver d;
  EditorView& ed = ShownEditor(d);
  PutMarked(ed, QStringLiteral("\U0001F600 ab|c\r\nend"));
  QAccessibleTextInterface* t = AccessibleText(&ed);
  ASSERT_NE(t, nullptr);
  AccessibilityEvents told;
  // Each change moves the caret too: a letter typed (as the desktop's
  // input method hands it over), a Backspace.
  const auto typed = [&ed] {
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Z"));
    QApplication::sendEvent(&ed, &commit);
  };
  const auto backspace = [&ed] { QTest::keyClick(&ed, Qt::Key_Backspace); };
  const std::pair<std::function<void()>, int> steps[] = {{typed, 5}, {backspace, 4}, {backspace, 3}};
  for (const auto& [step, caret] : steps) {
    step();
    d.processEvents(20);
    const std::vector<AccessibilityEvent> carets = told.take(QAccessible::TextCaretMoved, &ed);
    ASSERT_EQ(carets.size(), 1u) << "to " << caret;
    EXPECT_EQ(carets[0].offset, caret);
    EXPECT_EQ(t->cursorPosition(), caret);
  }
  const std::vector<AccessibilityEvent> inserted = told.take(QAccessible::TextInserted, &ed);
  const std::vector<AccessibilityEvent> removed = told.take(QAccessible::TextRemoved, &ed);
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_EQ(inserted[0].offset, 4);
  EXPECT_EQ(inserted[0].text, QStringLiteral("Z"));
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].offset, 4);
  EXPECT_EQ(removed[0].text, QStringLiteral("Z"));
  EXPECT_EQ(removed[1].offset, 3);
  EXPECT_EQ(removed[1].text, QStringLiteral("b"));
  EXPECT_EQ(t->text(0, t->characterCount()), QStringLiteral("\U0001F600 ac\r\nend"));
}

// A comment reads apart from code: each style run answers its own start,
// end, face, size, colours, weight and slant.
TEST(EditorAccessibleText, AttributesAreTheStyleRunAtAnOffset) {
  AppDriver d;
  EditorView& ed = ShownEditor(d);
  PutMarked(ed, QStringLiteral("\U0001F600 = 1 ' note\r\nPRINT x"));
  const Sci s = ed.sci();
  StyleUpTo(ed, s.length());
  QAccessibleTextInterface* t = AccessibleText(&ed);
  ASSERT_NE(t, nullptr);
  // Offsets of a comment, of the keyword and of the end, which reads the last character.
  const int comment = 6;
  const int keyword = 14;
  int start = -1, end = -1;
  const QString commentRun = t->attributes(comment, &start, &end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(t->text(start, end).trimmed(), QStringLiteral("' note"));
  const int commentStyle = int(s.send(S::SCI_GETSTYLEAT, 9));
  const auto rgb = [](Sci::Pos c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xff).arg((c >> 8) & 0xff).arg((c >> 16) & 0xff);
  };
  QByteArray family(256, '\0');
  s.sendPtr(S::SCI_STYLEGETFONT, std::uintptr_t(commentStyle), family.data());
  EXPECT_TRUE(commentRun.contains(QStringLiteral("color:") + rgb(s.send(S::SCI_STYLEGETFORE, commentStyle)) + ";"))
      << commentRun.toStdString();
  EXPECT_TRUE(commentRun.contains(QStringLiteral("background-color:") + rgb(s.send(S::SCI_STYLEGETBACK, commentStyle))))
      << commentRun.toStdString();
  EXPECT_TRUE(commentRun.contains(QStringLiteral("font-family:\"%1\";").arg(QString::fromUtf8(family.constData()))))
      << commentRun.toStdString();
  EXPECT_TRUE(commentRun.contains(
      QStringLiteral("font-size:%1pt;").arg(s.send(S::SCI_STYLEGETSIZEFRACTIONAL, commentStyle) / 100)))
      << commentRun.toStdString();
  EXPECT_TRUE(commentRun.contains(QStringLiteral("font-weight:")));
  EXPECT_TRUE(commentRun.contains(QStringLiteral("font-style:")));

  const QString keywordRun = t->attributes(keyword, &start, &end);
  EXPECT_EQ(t->text(start, end), QStringLiteral("PRINT"));
  EXPECT_NE(keywordRun, commentRun);
  const QString last = t->attributes(t->characterCount(), &start, &end);
  EXPECT_FALSE(last.isEmpty());
  EXPECT_EQ(end, t->characterCount());
  EXPECT_EQ(t->attributes(t->characterCount() - 1, &start, &end), last);
}

// The main window stands partly below the lower edge of the screen, with
// the caret on a line that is on no screen.
class PopupsOffScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    QWidget* main = d.app().toolkit().window(+WindowId::Main);
    ASSERT_NE(main, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    main->move(screen.x() + 10, screen.bottom() - 250);
    EditorView& ed = ShownEditor(d);
    QString text;
    for (int i = 1; i <= 60; ++i) text += QStringLiteral("x%1 = %1\r\n").arg(i);
    PutMarked(ed, text + QStringLiteral("PRINT|"));
    ed.sci().send(S::SCI_SCROLLCARET);
    ed.setFocus();
    d.processEvents();
    const Sci s = ed.sci();
    const Sci::Pos caret = s.currentPos();
    const QPoint caretAt(int(s.send(S::SCI_POINTXFROMPOSITION, 0, caret)),
                         int(s.send(S::SCI_POINTYFROMPOSITION, 0, caret)));
    ASSERT_EQ(QGuiApplication::screenAt(ed.viewport()->mapToGlobal(caretAt)), nullptr)
        << "the caret should stand on no screen";
  }

  // Every popup of the editor that shows stands on a screen.
  void expectPopupsOnScreens() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup) {
        EXPECT_NE(QGuiApplication::screenAt(w->geometry().topLeft()), nullptr) << w->metaObject()->className();
      }
    }
  }

  AppDriver d;
};

TEST_F(PopupsOffScreen, TypingWithACallTipOpenLeavesTheProgramRunning) {
  EditorView& ed = *CurrentEditor(d.app());
  // F1 on PRINT shows its syntax line as a call tip.
  QTest::keyClick(&ed, Qt::Key_F1);
  d.processEvents();
  EXPECT_EQ(StatusFieldText(d.app(), StatusField::Path).left(5), QStringLiteral("PRINT"));
  expectPopupsOnScreens();
  // Typing closes it and offers completions of the typed word.
  QTest::keyClicks(&ed, QStringLiteral(" pri"));
  d.processEvents();
  expectPopupsOnScreens();
  QTest::keyClick(&ed, Qt::Key_Backspace);
  QTest::keyClicks(&ed, QStringLiteral("in"));
  d.processEvents();
  expectPopupsOnScreens();
  EXPECT_TRUE(ShowMarked(ed).endsWith(QStringLiteral("PRINT prin|")));
}

TEST_F(PopupsOffScreen, PopupsShowAgainOnceTheWindowIsBackOnTheScreen) {
  EditorView& ed = *CurrentEditor(d.app());
  QWidget* main = d.app().toolkit().window(+WindowId::Main);
  main->move(10, 10);
  main->resize(main->width(), 400);
  d.processEvents(50);
  ed.sci().send(S::SCI_SCROLLCARET);
  QTest::keyClicks(&ed, QStringLiteral(" pri"));
  d.processEvents();
  EXPECT_NE(ed.sci().send(S::SCI_AUTOCACTIVE), 0) << "the list is skipped only where it would stand on no screen";
  expectPopupsOnScreens();
}

}  // namespace
}  // namespace vendle::test
