// The editor's ui half linked alone: with the core, the toolkit layer and a
// fake of the services, and no other half. A call of editor/ui into the
// documents', the shell's or any other half fails this program's link; the
// commands below run against the fake and are seen through it.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "documents/ui/tab_strip.h"
#include "editor/ui/bookmarks_folds.h"
#include "editor/ui/editor_setup.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "editor/ui/view_options.h"
#include "platform/ids.h"
#include "platform/ui/sci.h"
#include "platform/ui/toolkit.h"
#include "scripted_requesters.h"
#include "services/services.h"

namespace vendle {
namespace {

using S = QsciScintillaBase;

// One document in one editor, set up as the program sets up its editors;
// what the commands ask of the application is recorded.
class FakeServices final : public Services {
 public:
  explicit FakeServices(const QString& text) : toolkit_(dispatcher_) {
    requesters_.setDispatcher(&dispatcher_);
    editor_ = new EditorView(+ControlId::FirstEditor, dispatcher_, nullptr);
    owned_.reset(editor_);
    toolkit_.registerControl(+ControlId::FirstEditor, editor_);
    // The set-up a document's editor gets when the program opens it.
    ConfigureEditorGadget(*this, *editor_);
    ApplyEditorSettings(*this, *editor_);
    SetEditorText(editor_, text, true);
    DocumentRecord record;
    record.editor = +ControlId::FirstEditor;
    record.name = QStringLiteral("alone.bas");
    state_.docs.list.append(std::move(record));
    state_.docs.list.setCurrent(0);
    tabs_.add(QStringLiteral("alone.bas"));
  }

  EditorView& editor() { return *editor_; }
  test::ScriptedRequesters& scripted() { return requesters_; }

  std::map<int, bool> checks;
  std::map<StatusField, QString> fields;
  std::vector<int> marks;  // markTime's selectors, in order
  QStringList log;

  AppState& state() override { return state_; }
  Toolkit& toolkit() override { return toolkit_; }
  Dispatcher& dispatcher() override { return dispatcher_; }
  Requesters& requesters() override { return requesters_; }
  QWidget* mainWidget() const override { return nullptr; }
  bool showsWindows() const override { return false; }
  void noteHandler(const char*) override {}

  CurrentDocument currentDocument() override {
    DocumentList& list = state_.docs.list;
    return list.current() ? CurrentDocument{list.currentIndex(), list.current(), editor_} : CurrentDocument{};
  }
  TabStrip& tabStrip() override { return tabs_; }
  int makeSelectedDocumentCurrent() override {
    state_.docs.list.setCurrent(tabs_.selected());
    return tabs_.selected();
  }
  EditorView* editorOfDocument(int index) override { return index == 0 ? editor_ : nullptr; }
  void saveDocumentView(int) override {}
  void switchDocumentTab(int, int) override {}
  void focusCurrentEditor() override {}
  void returnToEditor() override {}

  MainLayout currentMainLayout() override { return {}; }
  void setStatusField(StatusField field, const QString& text) override { fields[field] = text; }
  QString statusFieldText(StatusField field) override { return fields[field]; }
  void updateFileStatus(int) override {}
  qint64 markTime(int selector) override {
    marks.push_back(selector);
    return 0;
  }
  void debugLog(const QString& line) override { log << line; }
  void setItemText(int, const QString&) override {}
  QString itemText(int) override { return QString(); }
  void setItemChecked(int item, bool checked) override { checks[item] = checked; }
  bool itemChecked(int item) override { return checks[item]; }
  void setItemToolTip(int, const QString&) override {}
  QString itemToolTip(int) override { return QString(); }
  void buildMainMenu() override {}
  void addRecentFile(const QString&) override {}
  void showInfoText(const QString& text) override { log << text; }
  void showFileInInfoWindow(const QString&) override {}
  QString infoWindowText() override { return log.join(u'\n'); }

 private:
  AppState state_;
  Dispatcher dispatcher_;
  Toolkit toolkit_;
  test::ScriptedRequesters requesters_;
  ListTabStrip tabs_;
  EditorView* editor_ = nullptr;
  std::unique_ptr<EditorView> owned_;
};

constexpr char kProgram[] = "Dim a%\r\nFor a% = 1 To 3\r\n  Print a%\r\nNext a%\r\n";

TEST(EditorUiAlone, TheProgramsSetUpGivesTheEditorItsLooks) {
  FakeServices app(QString::fromLatin1(kProgram));
  const Sci s = app.editor().sci();
  // Bookmarks and folds have their margins and markers, as every editor of the program.
  EXPECT_GT(s.send(S::SCI_GETMARGINWIDTHN, 1), 0);
  EXPECT_EQ(s.send(S::SCI_GETCODEPAGE), S::SC_CP_UTF8);
  EXPECT_EQ(s.send(S::SCI_GETTABWIDTH), std::max(1, app.settings().tabSize));
}

TEST(EditorUiAlone, CommandsWorkOnTheCurrentDocumentAndTellTheServices) {
  FakeServices app(QString::fromLatin1(kProgram));
  const Sci s = app.editor().sci();

  // Go to line, through the requester.
  app.scripted().answerText(QStringLiteral("3"));
  GotoLineCommand(app);
  EXPECT_EQ(s.lineFromPosition(s.currentPos()), 2);
  ASSERT_EQ(app.scripted().asked().size(), 1u);
  EXPECT_EQ(app.scripted().asked()[0].title, QStringLiteral("Goto"));

  // A bookmark there; from the top, the next bookmark comes back to it.
  ToggleBookmark(app);
  EXPECT_EQ(BookmarkedLines(app.editor()), QList<int>{2});
  s.send(S::SCI_GOTOPOS, 0);
  NextBookmark(app);
  EXPECT_EQ(s.lineFromPosition(s.currentPos()), 2);

  // A view option: the setting, every editor and the menu's check mark.
  const int before = app.settings().whiteSpaceMarkers;
  ViewToggle(app, +Item::MarkSpaces);
  EXPECT_NE(app.settings().whiteSpaceMarkers, before);
  EXPECT_EQ(s.send(S::SCI_GETVIEWWS) != S::SCWS_INVISIBLE, app.settings().whiteSpaceMarkers != 0);
  EXPECT_EQ(app.checks[+Item::MarkSpaces], app.settings().whiteSpaceMarkers != 0);

  // A timed command starts and stops the stopwatch; the line ends follow the mode.
  app.marks.clear();
  SetLineEndMode(app, 1);
  EXPECT_EQ(app.marks, (std::vector<int>{0, 1}));
  EXPECT_EQ(s.send(S::SCI_GETEOLMODE), S::SC_EOL_LF);
  EXPECT_FALSE(GetEditorText(&app.editor()).contains(u'\r'));
  EXPECT_TRUE(app.checks[+Item::UnixLineEndings]);
  EXPECT_FALSE(app.checks[+Item::DosLineEndings]);
}

}  // namespace
}  // namespace vendle
