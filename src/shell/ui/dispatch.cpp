// The dispatch of every event by window and kind, and the table that routes
// each menu item (menu entry, toolbar button or shortcut) to its handler.
#include <array>

#include "documents/ui/document_commands.h"
#include "editor/ui/bookmarks_folds.h"
#include "editor/ui/editor_commands.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/find_commands.h"
#include "editor/ui/syntax_commands.h"
#include "editor/ui/view_options.h"
#include "links/ui/link_commands.h"
#include "platform/ui/toolkit.h"
#include "settings/ui/settings_commands.h"
#include "shell/shortcuts.h"
#include "shell/ui/app.h"
#include "shell/ui/exit_and_backup.h"
#include "shell/ui/info_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_commands.h"
#include "tools/ui/layout_commands.h"
#include "tools/ui/tool_commands.h"

namespace vendle {
namespace {

// The main window's number, in the int form that the toolkit's window calls take.
constexpr int kMain = static_cast<int>(WindowId::Main);

// One row of the routing table: items first through last, inclusive, go to run, which gets the
// item number itself so one handler can serve a whole range.
struct Route {
  Item first;
  Item last;
  // The call text that ROUTE spells out, noted in the handler trace before run is made.
  const char* name;
  // A plain function pointer, so ROUTE's lambdas must capture nothing; they reach the program only
  // through the App& they are passed.
  void (*run)(App&, int item);
};

// The route's name is the call it makes, spelled out by the preprocessor, so
// what a test reads back is what ran.
#define ROUTE(first, last, handler, ...)                         \
  {Item::first, Item::last, #handler "(" #__VA_ARGS__ ")", \
   [](App& a, [[maybe_unused]] int i) { handler(__VA_ARGS__); }}

// Every item of the main window, menu entries, toolbar buttons and shortcuts
// alike. An item not listed does nothing.
const Route kRoutes[] = {
    ROUTE(New, New, NewDocument, a),
    ROUTE(Clone, Clone, CloneDocument, a),
    ROUTE(Open, Open, OpenWithRequester, a, false),
    ROUTE(OpenFromStore, OpenFromStore, OpenWithRequester, a, true),
    ROUTE(RecentFirst, RecentLast, OpenRecent, a, i - +Item::RecentFirst),
    ROUTE(Save, Save, SaveCurrentDocument, a),
    ROUTE(Snapshot, Snapshot, SaveSnapshot, a),
    ROUTE(SaveAll, SaveAll, SaveAllDocuments, a),
    ROUTE(SaveAs, SaveAs, SaveDocumentAs, a, false),
    ROUTE(SaveAsInStore, SaveAsInStore, SaveDocumentAs, a, true),
    ROUTE(SaveSelectionAs, SaveSelectionAs, SaveSelectionAs, a),
    ROUTE(SaveAsRtf, FormatAsColourHtml, RunExport, a, i),
    ROUTE(SaveNewFileIntro, SaveNewFileIntro, SaveNewFileIntro, a),
    ROUTE(RevertToSaved, RevertToSaved, RevertToSaved, a),
    ROUTE(Close, Close, CloseCurrentDocument, a),
    ROUTE(NextTab, NextTab, SelectNeighbourTab, a, 1),
    ROUTE(PreviousTab, PreviousTab, SelectNeighbourTab, a, -1),
    ROUTE(CloseAll, CloseAll, CloseAllDocuments, a),
    ROUTE(Print, Print, PrintCurrentDocument, a),
    ROUTE(Preferences, Preferences, ShowPreferences, a, 0),
    ROUTE(FindNext, FindNext, FindNext, a),
    ROUTE(JoinLine, JoinLine, JoinLine, a),
    ROUTE(Exit, Exit, ExitRequest, a),
    ROUTE(Undo, Paste, EditorClipboardCommand, a, i),
    ROUTE(InsertLineEnd, InsertLineEnd, InsertLineEnd, a),
    ROUTE(PasteAsAscii, PasteAsAscii, PasteAsAscii, a),
    ROUTE(InsertFile, InsertFile, InsertFileCommand, a, false),
    ROUTE(InsertFileFromStore, InsertFileFromStore, InsertFileCommand, a, true),
    ROUTE(InsertInclude, InsertInclude, InsertIncludeDirective, a),
    ROUTE(FindReplace, FindReplace, ShowFindReplace, a),
    ROUTE(QuickFind, QuickFind, QuickFind, a),
    ROUTE(PrefillStart, CancelPrefill, PrefillCommand, a, i),
    ROUTE(SyntaxHintAtCaret, SyntaxHintAtCaret, ShowSyntaxHintAtCaret, a),
    ROUTE(ColourFirst, ColourLast, InsertColour, a, i),
    ROUTE(RemoveLineNumbers, RemoveLineNumbers, RunSourceTool, a, i),
    ROUTE(RemoveBlankLines, RemoveNonAscii, RunSourceTool, a, i),
    ROUTE(CommentLines, CommentLines, CommentLines, a, true),
    ROUTE(UncommentLines, UncommentLines, CommentLines, a, false),
    ROUTE(ConvertCComments, ConvertCComments, RunSourceTool, a, i),
    ROUTE(CleanupLabels, CleanupLabels, CleanupLabelsCommand, a),
    ROUTE(FormatIndentation, VariableReport, RunSourceTool, a, i),
    ROUTE(DosLineEndings, DosLineEndings, SetLineEndMode, a, 0),
    ROUTE(UnixLineEndings, UnixLineEndings, SetLineEndMode, a, 1),
    ROUTE(DeployKey, DeployKey, Deploy, a),
    ROUTE(FontSmall, FontBiggest, SetFontSizeItem, a, i),
    ROUTE(NewLayoutDesign, NewLayoutDesign, NewLayoutDesign, a),
    ROUTE(IncorporateLayoutCode, IncorporateLayoutCode, IncorporateLayoutCode, a),
    ROUTE(RefreshLayoutCode, RefreshLayoutCode, RefreshLayoutCode, a),
    ROUTE(ReplaceVariablesWithNumbers, ReplaceVariablesWithNumbers, ReplaceLayoutVariables, a),
    ROUTE(ExtractYourCode, ExtractYourCode, ExtractUserCode, a),
    ROUTE(SyntaxColouring, ShowColumn, ViewToggle, a, i),
    ROUTE(PhysicalLineNumbers, PhysicalLineNumbers, ViewToggle, a, i),
    ROUTE(SaveKeywordCase, SaveKeywordCase, SaveKeywordCase, a),
    ROUTE(FoldAll, FoldAll, FoldAllCommand, a),
    ROUTE(UnfoldAll, UnfoldAll, UnfoldAllCommand, a),
    ROUTE(RecomputeFolds, RecomputeFolds, RecomputeFoldedLines, a),
    ROUTE(ToggleBookmark, ToggleBookmark, ToggleBookmark, a),
    ROUTE(PreviousBookmark, PreviousBookmark, PreviousBookmark, a),
    ROUTE(NextBookmark, NextBookmark, NextBookmark, a),
    ROUTE(ClearAllBookmarks, ClearAllBookmarks, ClearAllBookmarks, a),
    ROUTE(GotoLine, GotoLine, GotoLineCommand, a),
    ROUTE(FindSubFunction, FindSubFunction, FindSubFunction, a),
    ROUTE(ReturnFromSub, ReturnFromSub, ReturnFromSub, a),
    ROUTE(Deploy, Deploy, Deploy, a),
    ROUTE(ExternalFirst, ExternalLast, RunExternalProgram, a, i - +Item::ExternalFirst),
    ROUTE(EditProgramList, EditProgramList, ShowPreferences, a, 1),
    ROUTE(RunDefaultExternal, RunDefaultExternal, RunDefaultExternalProgram, a),
    ROUTE(RavoltFirst, RavoltLast, RunRavoltProgram, a, i - +Item::RavoltFirst),
    ROUTE(IncludeParameters, IncludeParameters, ToggleIncludeParameters, a),
    ROUTE(SyntaxFirst, SyntaxLast, ApplySyntaxItem, a, i),
    ROUTE(SetSyntaxAsDefault, SetSyntaxAsDefault, SetCurrentSyntaxAsDefault, a),
    ROUTE(About, About, ShowAboutBox, a),
    ROUTE(SyntaxHelp, SyntaxHelp, ShowHelpPage, a, i),
    ROUTE(SyntaxHelpAtCaret, SyntaxHelpAtCaret, SyntaxHelpAtCaret, a, false),
    ROUTE(DetailedSyntaxHelp, DetailedSyntaxHelp, SyntaxHelpAtCaret, a, true),
    ROUTE(VendleHelp, KeyboardShortcuts, ShowHelpPage, a, i),
    ROUTE(ExtRefFirst, ExtRefLast, OpenExternalReference, a, i - +Item::ExtRefFirst),
    ROUTE(ChangeLog, ChangeLog, ShowFileInInfoWindow, a, a.folders().changeLog),
    ROUTE(CopyInfFiles, CopyInfFiles, CopyInfFiles, a),
    ROUTE(ReturnKey, ReturnKey, ReturnKey, a),
};

// Notes the call it makes, spelled out, in the handler trace, then makes it.
#define CALL(handler, ...)                                 \
  do {                                                     \
    app.noteHandler(#handler "(" #__VA_ARGS__ ")");        \
    handler(__VA_ARGS__);                                  \
  } while (false)

// Return and Shift+Return are window shortcuts only while an editor has the focus.
void AddReturnShortcuts(App& app) {
  // Registered by key text on the main window; RemoveReturnShortcuts removes them by the same
  // text, so both must read kReturnShortcut and kShiftReturnShortcut.
  Toolkit& tk = app.toolkit();
  tk.addShortcut(kMain, QString::fromLatin1(kReturnShortcut.keys), +kReturnShortcut.item);
  tk.addShortcut(kMain, QString::fromLatin1(kShiftReturnShortcut.keys), +kShiftReturnShortcut.item);
}

void RemoveReturnShortcuts(App& app) {
  Toolkit& tk = app.toolkit();
  tk.removeShortcut(kMain, QString::fromLatin1(kReturnShortcut.keys));
  tk.removeShortcut(kMain, QString::fromLatin1(kShiftReturnShortcut.keys));
}

// The one-shot timer that lays the editors out once the window has its size.
void FirstLayout(App& app) {
  // Removing the timer here is what makes it fire only once.
  app.toolkit().removeTimer(kMain, +TimerId::FirstLayout);
  LayoutEditors(app);
}

// The close box, or a close request from outside: the exit may ask its
// questions again.
void CloseMainWindow(App& app) {
  // The signal handler dismisses standing requesters before it posts Close; stopping that here
  // lets the questions ExitRequest asks stay up for an answer.
  app.requesters().stopDismissing();
  ExitRequest(app);
}

void LayoutAndStoreMainRect(App& app) {
  // The editors are laid out for the new geometry before the window's rectangle is stored.
  LayoutEditors(app);
  StoreMainWindowRect(app);
}

// A linear scan in table order: the first route whose range holds the item wins, so ranges must
// not overlap, and an item outside every range gives null. For RecentFirst+2, the
// RecentFirst..RecentLast route matches, and its call OpenRecent(a, i - +Item::RecentFirst) gets
// 2.
const Route* FindRoute(int item) {
  for (const Route& r : kRoutes)
    if (item >= +r.first && item <= +r.last) return &r;
  return nullptr;
}

void DispatchMenu(App& app, int item) {
  if (const Route* r = FindRoute(item)) {
    // The name is noted before the handler runs, so a handler that never returns is already the
    // newest trace entry; for Open the entry reads "OpenWithRequester(a, false)".
    app.noteHandler(r->name);
    r->run(app, item);
  }
}

bool IsEditorControl(App& app, int control) {
  // The range is inclusive at both ends: with maxTabs 20, ids FirstEditor through FirstEditor+20
  // count as editors.
  return control >= +ControlId::FirstEditor && control <= +ControlId::FirstEditor + app.settings().maxTabs;
}

void DispatchMainControl(App& app, const Event& e) {
  // Every tab bar event goes to TabBarEvent, whatever its type, before the editor range is
  // checked.
  if (e.object == +ControlId::TabBar) {
    CALL(TabBarEvent, app, e);
    return;
  }
  // Other controls of the main window raise nothing here.
  if (!IsEditorControl(app, e.object)) return;
  // Other event types of an editor are ignored here.
  if (e.type == +ControlEvent::FocusGained) CALL(AddReturnShortcuts, app);
  else if (e.type == +ControlEvent::FocusLost) CALL(RemoveReturnShortcuts, app);
}

void DispatchMainTimer(App& app, int timer) {
  // The number is cast to TimerId; a number outside the four cases matches nothing and does
  // nothing.
  switch (static_cast<TimerId>(timer)) {
    case TimerId::Backup:
      CALL(BackupTick, app);
      break;
    case TimerId::StatusRefresh:
      CALL(StatusRefreshTick, app);
      break;
    case TimerId::FirstLayout:
      CALL(FirstLayout, app);
      break;
    case TimerId::SyntaxHelpLine:
      CALL(SyntaxHelpLineTick, app);
      break;
  }
}

void DispatchMainWindow(App& app, const Event& e) {
  switch (e.kind) {
    case EventKind::RightClick:
      // The click's coordinates travel in the event's x and y.
      CALL(ShowEditorPopup, app, e.x, e.y);
      break;
    // Control and Timer events carry their control or timer number in e.object, as Menu events
    // carry the item number.
    case EventKind::Control: DispatchMainControl(app, e); break;
    case EventKind::Menu: DispatchMenu(app, e.object); break;
    case EventKind::Timer: DispatchMainTimer(app, e.object); break;
    case EventKind::Close:
      // A Close posted by the signal handler arrives here too, just as one from the close box
      // does.
      CALL(CloseMainWindow, app);
      break;
    case EventKind::Move:
    case EventKind::Size:
      // Move and Size share one handler, so a move lays the editors out just as a resize does.
      CALL(LayoutAndStoreMainRect, app);
      break;
    case EventKind::ControlCommand:
      // The command's text comes in e.text and is passed on as given.
      CALL(ExecuteControlCommand, app, e.text);
      break;
    // Any other kind of event sent to the main window is dropped.
    default: break;
  }
}

}  // namespace

// Each event runs one window's handler, then two steps that follow every event whatever its
// window; only Drop returns before them.
void App::dispatch(const Event& e) {
  // Dropped files open from any window; only the main window accepts them.
  if (e.kind == EventKind::Drop) {
    // CALL refers to its App as app, so the member function needs a local of that name.
    App& app = *this;
    // An empty drop opens nothing; the text is handed on as the list OpenDocumentList takes, with
    // the same true flag that the command-line files get at start-up.
    if (!e.text.isEmpty()) CALL(OpenDocumentList, app, e.text, true);
    return;
  }
  // A window number outside these cases runs no handler, but the steps after the switch still run.
  switch (static_cast<WindowId>(e.window)) {
    case WindowId::Main: DispatchMainWindow(*this, e); break;
    case WindowId::Settings: SettingsWindowEvent(*this, e); break;
    case WindowId::WebPage: WebWindowEvent(*this, e); break;
    case WindowId::InfoText: InfoWindowEvent(*this, e); break;
    // The Find/Replace and Find All windows share one handler.
    case WindowId::FindReplace:
    case WindowId::FindAll: FindWindowEvent(*this, e); break;
    case WindowId::SubList: SubListWindowEvent(*this, e); break;
    case WindowId::SyntaxHints: HintWindowEvent(*this, e); break;
    case WindowId::HelpViewer: HelpWindowEvent(*this, e); break;
  }
  // A tool window that closed hands the keyboard back to the program.
  if (e.kind == EventKind::Close && e.window != kMain && !toolkit_->windowExists(e.window)) ReturnToEditor(*this);
  // The stored open-files list follows the session, so a crash keeps it; the
  // exit records it whole.
  if (state_.quitFlag == 0 && TakeOpenFilesChange(*this)) SaveOpenFilesList(*this);
}

}  // namespace vendle
