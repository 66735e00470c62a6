/*
 * Manages the pool of editor controls behind the document tabs, one control per slot: the shown
 * editor fills the editor area and the rest are parked. Creating a tab takes the lowest free slot,
 * appends a record whose index equals its tab's, configures the editor and activates it. Removing
 * a tab frees the slot and fully resets the editor for its next use. Switching stores the old
 * document's caret and view, parks its editor and activates the new one. Closing records a named
 * file in the recent list, then shows the neighbouring tab; docs.currentTabIndex is kept in step
 * throughout.
 */
#include "documents/ui/documents.h"

#include <QApplication>
#include <QFileInfo>

#include "documents/document_list.h"
#include "documents/recent_entry.h"
#include "documents/ui/document_commands.h"
#include "documents/ui/tab_strip.h"
#include "editor/ui/bookmarks_folds.h"
#include "editor/ui/edit_guards.h"
#include "editor/ui/editor_setup.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/syntax_commands.h"
#include "editor/ui/view_options.h"
#include "platform/paths.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"

namespace vendle {
namespace {

using S = QsciScintillaBase;

Documents& Docs(Services& app) {
  return app.state().docs;
}

void SetKeywordCase(Services& app, EditorView& ed) {
  // Style 1 (keywords) shows the keyword case mode: 0 as typed, 1 upper, 2 lower, 3 capitalised.
  static constexpr int kCase[] = {S::SC_CASE_MIXED, S::SC_CASE_UPPER, S::SC_CASE_LOWER, 3 /* SC_CASE_CAMEL */};
  const int mode = app.settings().upperCase;
  // A mode outside 0 to 3 falls back to "as typed", so an odd setting never indexes past the
  // table.
  ed.sci().send(S::SCI_STYLESETCASE, 1, kCase[(mode >= 0 && mode <= 3) ? mode : 0]);
}

void TickSyntaxItems(Services& app, const QString& syntax) {
  // Only syntax items that have text are touched: the one whose text equals the document's syntax
  // is ticked and the rest are unticked.
  for (int item = +Item::SyntaxFirst; item <= +Item::SyntaxLast; ++item)
    if (!ItemText(app, item).isEmpty()) SetItemChecked(app, item, ItemText(app, item) == syntax);
}

void FocusUnlessBackingUp(Services& app) {
  if (app.state().backupRunning) return;
  if (EditorView* ed = CurrentEditor(app)) ed->setFocus();
}

void RefreshFileStatus(Services& app) {
  if (DocumentRecord* d = Docs(app).list.current()) UpdateFileStatus(app, d->editor);
}

void ParkOthers(Services& app, const EditorView& shown);

void ShowDocumentEditor(Services& app, EditorView& ed) {
  // Exactly one editor is shown at a time.
  ParkOthers(app, ed);
  // Without a main widget there is no layout to ask, so a small placeholder rectangle is used;
  // width and height are kept at 10 or more.
  const Rect r = app.mainWidget() ? CurrentMainLayout(app).editor : Rect{5, 0, 10, 10};
  ed.setGeometry(r.x, r.y, std::max(10, r.w), std::max(10, r.h));
  ed.setEnabled(true);
  PrepareShownEditor(app, ed);
  ed.show();
  ed.setPopupBound(true);
}

void ParkOthers(Services& app, const EditorView& shown) {
  // Scans every editor control from the first slot up to maxTabs inclusive and parks each visible
  // one other than the shown editor.
  for (int c = +ControlId::FirstEditor; c <= +ControlId::FirstEditor + app.settings().maxTabs; ++c)
    if (EditorView* other = EditorOf(app.toolkit(), c); other && other != &shown && other->isVisible())
      ParkEditor(app, *other);
}

}  // namespace

void ParkEditor(Services& app, EditorView& ed) {
  const int top = CurrentMainLayout(app).editorTop;
  ed.setPopupBound(false);
  ed.hide();
  ed.setEnabled(false);
  ed.setGeometry(5, top, 10, 10);
  PrepareParkedEditor(app, ed);
}

QString RecentEntryOf(const DocumentRecord& d) {
  return RecentFileEntry{d.path, d.caretPosition, d.firstVisibleLine, d.foldedLines, d.syntax, d.bookmarks}.toString();
}

bool IsRecordable(const DocumentRecord& d) {
  return !d.untitled() && PathFitsEntry(d.path) && QFileInfo(d.path).isFile();
}

int CreateDocumentTab(Services& app, const QString& path) {
  Documents& docs = Docs(app);
  // The slot is checked before the path, so with every slot taken even an empty path shows the
  // message; an empty path otherwise returns -1 silently.
  const int slot = docs.editorSlots.lowestFree();
  if (slot < 0) {
    app.requesters().message(QStringLiteral("Oops!"), QStringLiteral("Too many tabs open."));
    return -1;
  }
  if (path.isEmpty()) return -1;
  EditorView* ed = EditorOf(app.toolkit(), +ControlId::FirstEditor + slot);
  if (!ed) return -1;  // a slot whose editor could not be made cannot be used

  app.folders().file = FolderPart(path);
  const QString tabText = FileNamePart(path);
  TabStrip& tabs = app.tabStrip();
  // The previously selected document's editor is parked before the new tab is added and selected.
  if (tabs.selected() >= 0) DeactivateDocumentEditor(app, tabs.selected());

  const int index = tabs.add(tabText);
  docs.editorSlots.take(slot);
  DocumentRecord rec;
  rec.editor = +ControlId::FirstEditor + slot;
  rec.path = path;
  rec.name = tabText;
  const int added = docs.list.append(std::move(rec));
  // The tab strip and the document list grow together, so a document's index is also its tab
  // index.
  Q_ASSERT(added == index);
  docs.list.setCurrent(added);
  tabs.select(added);

  SetEditorFont(app, *ed);
  SetKeywordCase(app, *ed);
  SetEditorTabs(app, *ed);
  ApplyEditorSettings(app, *ed);
  SetChangeMarking(*ed, app.settings().highlightChanges != 0, app.settings().styleForChanges);

  const QString syntax = app.settings().defaultSyntax;
  // A new tab starts in the default syntax with no user names; the opening code later sets the
  // syntax from the target comment.
  ApplySyntax(app, FindSyntaxIndexFor(app, syntax), QString(), QString(), false);
  docs.list.at(added).syntax = syntax;

  ActivateDocumentTab(app, added);
  docs.currentTabIndex = added;
  return added;
}

int ActivateDocumentTab(Services& app, int index) {
  Documents& docs = Docs(app);
  if (docs.list.valid(index)) {
    docs.list.setCurrent(index);
    DocumentRecord& d = docs.list.at(index);
    if (EditorView* ed = EditorOfDocument(app, index)) {
      // A screen reader names the editor by the document it shows.
      ed->setAccessibleName(d.name);
      SetKeywordCase(app, *ed);
      ShowDocumentEditor(app, *ed);
    }
    SetStatusField(app, StatusField::Path, d.path);
    app.tabStrip().select(index);
    SetStatusField(app, StatusField::Syntax, d.syntax);
    TickSyntaxItems(app, d.syntax);
  }
  // Focus, file status and currentTabIndex are set even for an invalid index, so -1 is recorded as
  // well.
  FocusUnlessBackingUp(app);
  RefreshFileStatus(app);
  docs.currentTabIndex = index;
  return index;
}

void DeactivateDocumentEditor(Services& app, int index) {
  Documents& docs = Docs(app);
  if (!docs.list.valid(index)) return;
  docs.list.setCurrent(index);
  if (EditorView* ed = EditorOfDocument(app, index)) ParkEditor(app, *ed);
}

void RemoveDocumentTab(Services& app, int index) {
  Documents& docs = Docs(app);
  if (!docs.list.valid(index)) return;
  const DocumentRecord& d = docs.list.at(index);
  // The slot number is the editor's control id less FirstEditor; releasing it lets lowestFree hand
  // the slot out again.
  docs.editorSlots.release(d.editor - +ControlId::FirstEditor);
  if (EditorView* ed = EditorOf(app.toolkit(), d.editor)) {
    ed->setPopupBound(false);
    // A full reset, so that the next document in this slot starts clean:
    // text, undo history, markers, folds, styles and line-end mode.
    Sci s = ed->sci();
    s.send(S::SCI_SETREADONLY, 0);
    s.send(S::SCI_CLEARALL);
    s.send(S::SCI_EMPTYUNDOBUFFER);
    s.send(S::SCI_SETSAVEPOINT);
    // -1 cast to an unsigned mask sets every bit, so markers of all numbers are deleted.
    s.send(S::SCI_MARKERDELETEALL, static_cast<std::uintptr_t>(-1));
    s.send(S::SCI_CLEARDOCUMENTSTYLE);
    s.send(S::SCI_SETANCHOR, 0);
    s.send(S::SCI_SETCURRENTPOS, 0);
    s.send(S::SCI_SETFIRSTVISIBLELINE, 0);
    ResetEditorLexer(*ed);
    SetUpEditorControl(*ed, app.settings().lineEndingsMode);
    ConfigureEditorGadget(app, *ed);
    ParkEditor(app, *ed);
  }
  // Tab and record are removed together so that their indices stay aligned.
  app.tabStrip().remove(index);
  docs.list.remove(index);
}

void CloseDocumentTab(Services& app, int index) {
  Documents& docs = Docs(app);
  TabStrip& tabs = app.tabStrip();
  if (!docs.list.valid(index)) return;
  // A document is always open, except when the program is quitting.
  if (tabs.count() == 1 && tabs.selected() == 0 && index == 0 && app.state().quitFlag == 0) NewDocument(app);

  docs.list.setCurrent(index);
  DocumentRecord& d = docs.list.at(index);
  if (!d.untitled()) {
    CollectFoldState(app, index);  // with the live caret and first line
    if (IsRecordable(d)) AddRecentFile(app, RecentEntryOf(d));
  }
  RemoveDocumentTab(app, index);

  // The neighbour is the tab that moved into the closed one's place, or the new last tab: closing
  // index 2 of 3 leaves 2 tabs and shows index 1.
  int next = std::min(index, tabs.count() - 1);
  if (docs.list.valid(next)) {
    docs.list.setCurrent(next);
    ActivateDocumentTab(app, next);
    const DocumentRecord& shown = docs.list.at(next);
    // The syntax is applied again with the shown document's own user names, because
    // ActivateDocumentTab only sets the status and the menu ticks.
    ApplySyntax(app, FindSyntaxIndexFor(app, shown.syntax), shown.userSubNames, shown.userVariableNames, false);
    FocusUnlessBackingUp(app);
    RefreshFileStatus(app);
  } else {
    next = -1;
  }
  docs.currentTabIndex = next;
}

void CloseCurrentTab(Services& app) {
  // Works on the tab strip's selected tab, which is made the list's current document.
  const int index = MakeSelectedDocumentCurrent(app);
  if (index < 0) return;
  EditorView* ed = EditorOfDocument(app, index);
  if (ed && ed->sci().modified()) {
    switch (app.requesters().ask(QStringLiteral("File changed"), QStringLiteral("Do you want to save changes?"),
                                 Buttons::YesNoCancel)) {
      case Answer::Yes:
        // A text is never lost because its save failed.
        if (SaveDocument(app, true, true) == SaveResult::NotSaved) return;
        break;
      case Answer::No:
        break;
      // Cancel, or any other answer, leaves the document open.
      default:
        return;
    }
  }
  CloseDocumentTab(app, index);
}

bool CloseAllTabs(Services& app) {
  Documents& docs = Docs(app);
  // Each document is shown before its question, so the user sees which text is being asked about.
  for (int i = docs.list.size() - 1; i >= 0; --i) {
    if (i != docs.currentTabIndex) SwitchDocumentTab(app, i, docs.currentTabIndex);
    app.tabStrip().select(i);
    docs.list.setCurrent(i);
    EditorView* ed = EditorOfDocument(app, i);
    if (!ed || !ed->sci().modified()) continue;
    const Answer a =
        app.requesters().ask(QStringLiteral("File changed"),
                             "Do you want to save changes to\n" + docs.list.at(i).name + "?", Buttons::YesNoCancel);
    // An Ok answer is treated as a cancel.
    if (a == Answer::Cancel || a == Answer::Ok) return false;
    if (a == Answer::Yes && SaveDocument(app, true, true) == SaveResult::NotSaved) return false;
  }
  // Closing from the end keeps lower indices valid. Unless quitFlag is set, closing the last
  // remaining tab makes a fresh untitled one, so one document stays open.
  for (int i = docs.list.size() - 1; i >= 0; --i) CloseDocumentTab(app, i);
  return true;
}

namespace document_tabs {

EditorView* EditorAt(Services& app, int index) {
  DocumentList& list = Docs(app).list;
  return list.valid(index) ? EditorOf(app.toolkit(), list.at(index).editor) : nullptr;
}

int MakeSelectedCurrent(Services& app) {
  const int selected = app.tabStrip().selected();
  Docs(app).list.setCurrent(selected);
  return Docs(app).list.valid(selected) ? selected : -1;
}

void SaveView(Services& app, int index) {
  DocumentList& list = Docs(app).list;
  EditorView* ed = EditorAt(app, index);
  if (!ed) return;
  DocumentRecord& d = list.at(index);
  Sci s = ed->sci();
  d.caretPosition = static_cast<int>(s.currentPos());
  d.modified = s.modified() ? 1 : 0;
  // A document line, whatever the widget's size (parked editors are 10 x 10).
  d.firstVisibleLine = static_cast<int>(s.send(S::SCI_DOCLINEFROMVISIBLE, s.send(S::SCI_GETFIRSTVISIBLELINE)));
}

void Switch(Services& app, int to, int from) {
  Documents& docs = Docs(app);
  // The old document's view is stored before its editor is parked, so its caret and first line are
  // kept despite the 10 x 10 size.
  if (docs.list.valid(from)) {
    docs.list.setCurrent(from);
    SaveView(app, from);
    if (EditorView* ed = EditorAt(app, from)) ParkEditor(app, *ed);
  }
  if (docs.list.valid(to)) {
    docs.list.setCurrent(to);
    ActivateDocumentTab(app, to);
  }
  FocusUnlessBackingUp(app);
  RefreshFileStatus(app);
  // Set again after ActivateDocumentTab, so that an invalid `to` is recorded too.
  docs.currentTabIndex = to;
}

}  // namespace document_tabs

}  // namespace vendle
