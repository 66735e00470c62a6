// The ATTiny numbering and line numbers to labels in the running program:
// the shipped ATTiny dialect, a program file opened from disk, the menu items
// posted to the app.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include "app_driver.h"
#include "documents/document_list.h"
#include "documents/ui/document_commands.h"
#include "editor/syntax_tkn.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/syntax_commands.h"
#include "editor/ui/text_access.h"
#include "platform/ids.h"
#include "platform/text_lines.h"
#include "program_app_fixture.h"
#include "qt_print.h"
#include "services/services.h"
#include "shell/ui/info_window.h"
#include "test_files.h"
#include "tools/attiny_numbering.h"
#include "tools/line_labels.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

// The program the fixture writes as blink.bas: numbered lines with CR LF ends, a forward jump
// (THEN 50) and a GOSUB 60, so the numbering and the label tools both have targets to rewrite. The
// remove-line-numbers test also compares the file on disk against these exact bytes.
const QByteArray kNumbered =
    "10 FOR I=1 TO 3\r\n20 IF I>2 THEN 50\r\n30 PRINT \"I =  \";I ' show. it\r\n40 GOSUB 60\r\n"
    "50 NEXT I\r\n60 RETURN\r\n";

// Opens blink.bas in the running app with the shipped ATTiny.tkn copied into the data folder, so
// app().state().syntax carries the ATTiny keywords and abbreviations that the numbering reads.
class SourceToolsApp : public ProgramApp {
 protected:
  SourceToolsApp() {
    open("blink.bas", [](const QString& root) { WriteFile(root + "blink.bas", kNumbered); },
         [](const QString& data) {
           // The second callback receives the data directory; copying the dialect file there is
           // what lets the first test assert that the ATTiny keywords are loaded.
           QFile::copy(QStringLiteral(VENDLE_SOURCE_DIR "/resources/data/ATTiny.tkn"), data + "ATTiny.tkn");
         });
  }
  // Builds the expected text by calling the converter directly, with the app's own lineNumberStep
  // and a dialect made from the loaded syntax. The menu command can then be compared against it
  // character for character.
  QString Converted(const QString& text, AtTinyForm form) {
    const SyntaxData& syntax = app().state().syntax;
    // In the document's line ends (its file's CR LF).
    return WithLineEnds(ConvertAtTinyProgram(text, form, app().settings().lineNumberStep,
                                             AtTinyDialect::From(syntax.atTinyKeywords, syntax.atTinyAbbreviations)),
                        u"\r\n");
  }

};

TEST_F(SourceToolsApp, FormatDocumentTogglesTheAtTinyFormsAndEachUndoesInOneStep) {
  ASSERT_NE(ed, nullptr);
  ASSERT_FALSE(app().state().syntax.atTinyKeywords.isEmpty()) << "the shipped dialect is loaded";
  // Setting the document's dialect directly sends Format Indentation down the ATTiny path without
  // going through the syntax menu.
  Current()->syntax = QStringLiteral("ATTiny");
  const QString original = GetEditorText(ed);

  Menu(Item::FormatIndentation);
  const QString numbered = GetEditorText(ed);
  EXPECT_EQ(numbered, Converted(original, AtTinyForm::Numbered));
  // In the numbered form, each two-digit number gets two leading spaces, while the string literal
  // and the comment text keep their own spacing.
  EXPECT_TRUE(numbered.contains("  30 PRINT \"I =  \";I ' show. it\r\n")) << numbered.toStdString();
  EXPECT_TRUE(numbered.contains("  20 IF I >2 THEN 50\r\n")) << numbered.toStdString();
  EXPECT_EQ(Current()->atTinyNumbered, 1);
  EXPECT_TRUE(s().modified());

  Menu(Item::FormatIndentation);
  const QString crunched = GetEditorText(ed);
  EXPECT_EQ(crunched, Converted(numbered, AtTinyForm::Crunched));
  EXPECT_TRUE(crunched.startsWith("1 F.I=1TO3\r\n2 IFI>2T.5\r\n")) << crunched.toStdString();
  EXPECT_EQ(Current()->atTinyNumbered, 0);

  // Each conversion went into the undo history as a single action, so two Undos walk back through
  // both forms.
  s().send(S::SCI_UNDO);
  EXPECT_EQ(GetEditorText(ed), numbered) << "one Undo gives back the numbered form";
  s().send(S::SCI_UNDO);
  EXPECT_EQ(GetEditorText(ed), original) << "and the next one the text as it was";
  // Back at the text as it was opened, the document is at its save point again.
  EXPECT_FALSE(s().modified());
}

// The numbering would send the jump to a line that is there: the text and
// its form stay, and the status bar says which line jumps where.
TEST_F(SourceToolsApp, AJumpToNoLineKeepsTheAtTinyProgramAsItIs) {
  ASSERT_NE(ed, nullptr);
  Current()->syntax = QStringLiteral("ATTiny");
  for (int numbered : {0, 1}) {
    SCOPED_TRACE(numbered);
    SetEditorText(ed, u"10 GOTO 3\r\n20 END\r\n30 END\r\n"_qs, true);
    Current()->atTinyNumbered = numbered;
    Menu(Item::FormatIndentation);
    EXPECT_EQ(GetEditorText(ed), "10 GOTO 3\r\n20 END\r\n30 END\r\n");
    EXPECT_EQ(Current()->atTinyNumbered, numbered);
    // No undo action means the command made no edit at all, not an edit followed by its reversal.
    EXPECT_FALSE(s().send(S::SCI_CANUNDO)) << "nothing was put in";
    const QString status = StatusFieldText(app(), StatusField::Path);
    EXPECT_TRUE(status.contains(u"line 1 jumps to line 3")) << status.toStdString();
  }
}

// After the numbering, Return at the end of the last line types CR LF and then the next number.
// That number is 60 plus the line step, which gives 70 here.
TEST_F(SourceToolsApp, ReturnAfterTheNumberingTypesTheNextNumber) {
  ASSERT_NE(ed, nullptr);
  Current()->syntax = QStringLiteral("ATTiny");
  Menu(Item::FormatIndentation);
  const QString numbered = GetEditorText(ed);
  ASSERT_TRUE(numbered.endsWith("  60 RETURN\r\n")) << "the numbering keeps the document's CR LF";
  s().send(S::SCI_DOCUMENTEND);
  s().send(S::SCI_CHARLEFT);  // the end of "  60 RETURN"
  Menu(Item::ReturnKey);
  // The typed line end is the document's own; the number steps on from 60.
  EXPECT_EQ(GetEditorText(ed), numbered.left(numbered.size() - 2) + "\r\n  70 \r\n");
  // The new text ends in "  70 " followed by the CR LF that ended RETURN's line. A caret at length
  // - 2 therefore sits right after "70 ".
  EXPECT_EQ(s().currentPos(), s().length() - 2) << "the caret stands behind the number";
  s().send(S::SCI_UNDO);
  EXPECT_EQ(GetEditorText(ed), numbered) << "the line end and its number come back in one step";
}

// The result goes to a new unsaved tab named with _NoLN before the extension, in the source's
// folder. The source editor and its file keep their text.
TEST_F(SourceToolsApp, RemoveProgramLineNumbersOpensAModifiedResultTabAndLeavesTheSource) {
  ASSERT_NE(ed, nullptr);
  const QString source = GetEditorText(ed);
  const int tabs = app().state().docs.list.size();

  Menu(Item::RemoveLineNumbers);
  ASSERT_EQ(app().state().docs.list.size(), tabs + 1) << "one new tab";
  const DocumentRecord* result = Current();
  EXPECT_EQ(QFileInfo(result->path).fileName(), "blink_NoLN.bas");
  EXPECT_EQ(QFileInfo(result->path).absolutePath(), QFileInfo(path).absolutePath()) << "beside the source";
  EXPECT_FALSE(QFileInfo::exists(result->path)) << "nothing is written";
  EditorView* out = CurrentEditor(app());
  ASSERT_NE(out, nullptr);
  ASSERT_NE(out, ed);
  const QString text = GetEditorText(out);
  // The expected labels are built with the keywords of the source document, which sits one tab
  // before the result tab.
  const QString labelled =
      LineNumbersToLabels(source, app().settings().labelPrefix, DocumentKeywords(app(), app().state().docs.currentTabIndex - 1));
  EXPECT_EQ(text, WithLineEnds(labelled, u"\r\n")) << "in the source's line ends";
  // A numbered jump target becomes a label made of the prefix and the number ("_LBL" with these
  // settings). A bare THEN target becomes THEN GOTO.
  EXPECT_TRUE(text.contains("IF I>2 THEN GOTO _LBL50\r\n")) << text.toStdString();
  // The target line gets its label on a line of its own, above its statement.
  EXPECT_TRUE(text.contains("_LBL60:\r\nRETURN\r\n")) << text.toStdString();
  EXPECT_TRUE(out->sci().modified()) << "closing the unsaved result asks";

  EXPECT_EQ(GetEditorText(ed), source) << "the source keeps its text";
  EXPECT_FALSE(ed->sci().modified());
  EXPECT_EQ(ReadFile(path), kNumbered);
}

// A target worked out while the program runs needs the numbers: no result
// tab, and the status bar says which line has it.
TEST_F(SourceToolsApp, RemoveProgramLineNumbersKeepsTheNumbersOfAComputedTarget) {
  ASSERT_NE(ed, nullptr);
  // RESTORE 99 + I% works its target out at run time, so no line number can be dropped. The
  // command leaves the text alone and opens nothing.
  const QString source = u"10 READ A\r\n20 RESTORE 99 + I%\r\n99 DATA 1\r\n"_qs;
  SetEditorText(ed, source, true);
  const int tabs = app().state().docs.list.size();
  Menu(Item::RemoveLineNumbers);
  EXPECT_EQ(app().state().docs.list.size(), tabs) << "no new tab";
  EXPECT_EQ(CurrentEditor(app()), ed);
  EXPECT_EQ(GetEditorText(ed), source);
  const QString status = StatusFieldText(app(), StatusField::Path);
  EXPECT_TRUE(status.contains(u"line 2 "_qs) && status.contains(u"RESTORE 99 + I%"_qs)) << status.toStdString();
}

// Lines the tools would take past 255 characters keep their spacing, or get
// less indentation, and the status bar says how many.
TEST_F(SourceToolsApp, TheStatusBarSaysHowManyLinesWereKeptWithinTheLongest) {
  ASSERT_NE(ed, nullptr);
  // 40 copies of "a=b+c:" without the last colon make 239 characters, and the DATA line is 5 +
  // 56*4 + 1 = 230. Spacing like "x = 1" would take both past 255, so both stay as written.
  const QString statements = u"a=b+c:"_qs.repeated(40).chopped(1);
  const QString data = u"DATA "_qs + u"1,2,"_qs.repeated(56) + u"3"_qs;
  SetEditorText(ed, u"' first\r\n"_qs + statements + u"\r\n"_qs + data + u"\r\nx=1\r\n"_qs, true);
  Menu(Item::UnCrunch);
  // UnCrunch writes its result into a new tab, not into the source editor.
  ASSERT_NE(CurrentEditor(app()), ed);
  const QString uncrunched = GetEditorText(CurrentEditor(app()));
  EXPECT_TRUE(uncrunched.contains(u"\r\n"_qs + statements + u"\r\n"_qs + data + u"\r\nx = 1\r\n"_qs))
      << uncrunched.toStdString();
  EXPECT_EQ(StatusFieldText(app(), StatusField::Path), "2 lines kept as written, to stay within 255 characters.");

  CloseDocumentTab(app(), app().state().docs.currentTabIndex);
  ASSERT_EQ(CurrentEditor(app()), ed);
  // PRINT, a quote, 246 x and a quote make 254 characters. Inside FOR and IF only one character of
  // indentation fits, so the formatted line is exactly 255.
  const QString inner = u"PRINT \""_qs + QString(246, u'x') + u'"';
  SetEditorText(ed, u"FOR i=1 TO 2\r\nIF i THEN\r\n"_qs + inner + u"\r\nEND IF\r\nNEXT\r\n"_qs, true);
  Menu(Item::FormatIndentation);
  const QString formatted = GetEditorText(ed);
  // Counting the lines that end with the long statement shows it was neither split nor duplicated.
  int innerLines = 0;
  for (QStringView line : LineTexts(formatted)) {
    EXPECT_LE(line.size(), 255);
    if (line.endsWith(inner)) {
      EXPECT_EQ(line.size(), 255) << "as much indentation as fits";
    }
    innerLines += line.endsWith(inner) ? 1 : 0;
  }
  EXPECT_EQ(innerLines, 1) << formatted.toStdString();
  EXPECT_EQ(StatusFieldText(app(), StatusField::Path), "1 line indented less, to stay within 255 characters.");
}

// Two programs of two dialects: the commands read the keywords of the
// document they work on, whichever dialect was applied to an editor last.
class TwoDialectsApp : public ProgramApp {
 protected:
  // Opens pico.bas with the default dialect, then tiny.bas, and applies ATTiny to tiny.bas through
  // the syntax menu. It then switches back, so the last dialect applied to an editor is ATTiny
  // while the shown document is picomite.
  TwoDialectsApp() {
    open("pico.bas", [](const QString& root) {
      WriteFile(root + "pico.bas", "10 'Dout: the pin\r\n20 SETPIN 2, DOUT\r\n30 GOTO 10\r\n");
      WriteFile(root + "tiny.bas", "10 PRINT 1\r\n");
    });
    pico = app().state().docs.currentTabIndex;
    OpenDocument(app(), driver->root() + "tiny.bas", false);
    const int attiny = FindSyntaxIndexFor(app(), QStringLiteral("ATTiny"));
    EXPECT_GE(attiny, 0) << "the shipped dialects are loaded";
    // Syntax menu items start at SyntaxFirst in the order SyntaxMenuIndices gives, so the
    // dialect's list index is first mapped to its menu position.
    Menu(static_cast<Item>(+Item::SyntaxFirst + SyntaxMenuIndexOf(attiny)));
    EXPECT_EQ(Current()->syntax, "ATTiny");
    SwitchDocumentTab(app(), pico, app().state().docs.currentTabIndex);
    EXPECT_EQ(Current()->syntax, "picomite");
  }
  // Returns the position of index in the menu order, or menu.size() when the menu does not hold
  // it.
  int SyntaxMenuIndexOf(int index) {
    const std::vector<int> menu = SyntaxMenuIndices(app().state().syntax.list);
    return static_cast<int>(std::find(menu.begin(), menu.end(), index) - menu.begin());
  }
  // The tab index of pico.bas, set in the constructor.
  int pico = -1;
};

// SETPIN and DOUT are picomite words, so they are left out of the report only if it uses the shown
// document's keywords rather than those of the dialect applied last.
TEST_F(TwoDialectsApp, TheVariableReportKnowsTheShownDocumentsKeywords) {
  Menu(Item::VariableReport);
  const QString shown = InfoWindowText(app());
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_FALSE(shown.contains(u"DOUT", Qt::CaseInsensitive)) << "DOUT is a picomite keyword: " << shown.toStdString();
  EXPECT_FALSE(shown.contains(u"SETPIN", Qt::CaseInsensitive)) << shown.toStdString();
}

TEST_F(TwoDialectsApp, RemoveLineNumbersKnowsTheShownDocumentsKeywords) {
  Menu(Item::RemoveLineNumbers);
  const QString text = GetEditorText(CurrentEditor(app()));
  // Dout is a picomite keyword: no label of that name.
  EXPECT_TRUE(text.startsWith("_LBL10: 'Dout: the pin")) << text.toStdString();
}

}  // namespace
}  // namespace vendle::test
