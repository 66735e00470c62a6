// What a command of any subsystem may use of the running application: the
// program's state and its toolkit, the current document, the status bar
// fields, the timed command, the debug log, the menu items' texts and check
// marks, the recent list and the information window. An interface: the
// shell implements it (documents/ui the part about the documents' tabs), so
// every ui half calls through it and none of them knows the shell. Texts
// are UTF-16.
#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/dispatcher.h"
#include "platform/folders.h"
#include "platform/ui/requesters.h"
#include "services/app_state.h"
#include "shell/layout.h"

class QWidget;

namespace vendle {

class EditorView;
class TabStrip;
class Toolkit;
struct DocumentRecord;

// The current document: its index in the document list, its record and its
// editor together. All empty (index -1, null pointers) when no document is
// open; valid until the next command changes the documents.
struct CurrentDocument {
  int index = -1;
  DocumentRecord* record = nullptr;
  EditorView* editor = nullptr;

  explicit operator bool() const { return record != nullptr && editor != nullptr; }
};

// The four fields of the main window's status bar.
enum class StatusField : int {
  Elapsed = 0,    // the milliseconds of the last timed command
  FileState = 1,  // lines, bytes and the saved state
  Syntax = 2,     // the current document's syntax
  Path = 3,       // the current document's path
};

class Services {
 public:
  virtual ~Services() = default;

  // The program's state, the numbered windows, the event queue and the
  // requesters.
  virtual AppState& state() = 0;
  virtual Toolkit& toolkit() = 0;
  virtual Dispatcher& dispatcher() = 0;
  virtual Requesters& requesters() = 0;
  Settings& settings() { return state().settings; }
  Folders& folders() { return state().folders; }
  void post(const Event& e) { dispatcher().post(e); }
  bool loopEnded() { return dispatcher().stopped(); }
  // The main window, the parent of every tool window; null before it is built.
  virtual QWidget* mainWidget() const = 0;
  // False when the program runs without showing windows (tests, benches).
  virtual bool showsWindows() const = 0;
  // Records the name of a handler that ran, for the trace of the dispatch.
  virtual void noteHandler(const char* name) = 0;

  // The documents' tabs.
  virtual CurrentDocument currentDocument() = 0;
  // The tab bar's items.
  virtual TabStrip& tabStrip() = 0;
  // Makes the document of the tab bar's selected item current; its index or -1.
  virtual int makeSelectedDocumentCurrent() = 0;
  // The editor of the document at `index`, or null.
  virtual EditorView* editorOfDocument(int index) = 0;
  // Saves caret, modified state and first visible line of the document at `index`.
  virtual void saveDocumentView(int index) = 0;
  // Saves the view of `from`, parks its editor and shows `to`.
  virtual void switchDocumentTab(int to, int from) = 0;
  // Gives the keyboard focus to the current document's editor.
  virtual void focusCurrentEditor() = 0;
  // The same, with the editor's window made the active one: after a tool
  // window closed or one of its entries was chosen, typing goes on there.
  virtual void returnToEditor() = 0;

  // The layout of the main window's inner area now (where the shown editor
  // stands); all zero before the window is built.
  virtual MainLayout currentMainLayout() = 0;
  virtual void setStatusField(StatusField field, const QString& text) = 0;
  virtual QString statusFieldText(StatusField field) = 0;
  // The file state field for editor `control`: lines, bytes and the saved state.
  virtual void updateFileStatus(int control) = 0;
  // The stopwatch behind TimedCommand: 0 or -1 start slot 1, -2 start slot 2;
  // 1 or 2 write the milliseconds since that slot + "mS" into the
  // elapsed-time field. Returns the running clock.
  virtual qint64 markTime(int selector) = 0;

  // With "Debug mode" set, adds a line to the information window: appended
  // when it is open (without raising it), else it opens with this line alone.
  // Callable from any thread: lines of other threads reach the window on the
  // GUI thread, in the order they were logged.
  virtual void debugLog(const QString& line) = 0;

  // The text of every menu action of `item` (MenuId::Main and the editor
  // popup; the toolbar keeps its own words) and its check mark. Texts are
  // shown literally ("&" is no mnemonic).
  virtual void setItemText(int item, const QString& text) = 0;
  virtual QString itemText(int item) = 0;
  virtual void setItemChecked(int item, bool checked) = 0;
  virtual bool itemChecked(int item) = 0;
  // The tooltip of a toolbar button.
  virtual void setItemToolTip(int item, const QString& text) = 0;
  virtual QString itemToolTip(int item) = 0;
  // Builds MenuId::Main on WindowId::Main from scratch, retiring the menus it
  // had; the Recent and External resources items are labelled at once, the
  // check marks follow the settings, and toolbar Item::RunDefaultExternal
  // gets the default external program's menu text as tooltip.
  virtual void buildMainMenu() = 0;
  // Puts a RecentFileEntry line at the top of the recent list and relabels
  // the Recent items.
  virtual void addRecentFile(const QString& entry) = 0;

  // Shows `text` in the information window, opening it when needed; an open
  // window has its text replaced, is restored from minimised and activated.
  virtual void showInfoText(const QString& text) = 0;
  // Shows a text file (up to its first zero byte) in the information window.
  // An empty path or a file that cannot be read shows nothing.
  virtual void showFileInInfoWindow(const QString& path) = 0;
  // The text of the information window's text control, or an empty text
  // when the window is not open.
  virtual QString infoWindowText() = 0;
};

// The same services as free functions, the form every command calls.
inline CurrentDocument GetCurrentDocument(Services& app) {
  return app.currentDocument();
}
// The current document's editor, or null when there is none.
inline EditorView* CurrentEditor(Services& app) {
  return app.currentDocument().editor;
}
inline int MakeSelectedDocumentCurrent(Services& app) {
  return app.makeSelectedDocumentCurrent();
}
inline EditorView* EditorOfDocument(Services& app, int index) {
  return app.editorOfDocument(index);
}
inline void SaveDocumentView(Services& app, int index) {
  app.saveDocumentView(index);
}
inline void SwitchDocumentTab(Services& app, int to, int from) {
  app.switchDocumentTab(to, from);
}
inline void FocusCurrentEditor(Services& app) {
  app.focusCurrentEditor();
}
inline void ReturnToEditor(Services& app) {
  app.returnToEditor();
}
inline MainLayout CurrentMainLayout(Services& app) {
  return app.currentMainLayout();
}
inline void SetStatusField(Services& app, StatusField field, const QString& text) {
  app.setStatusField(field, text);
}
// Old form, the field by its number; same effect.
inline void SetStatusField(Services& app, int field, const QString& text) {
  app.setStatusField(static_cast<StatusField>(field), text);
}
inline QString StatusFieldText(Services& app, StatusField field) {
  return app.statusFieldText(field);
}
inline void UpdateFileStatus(Services& app, int control) {
  app.updateFileStatus(control);
}
inline qint64 MarkTime(Services& app, int selector) {
  return app.markTime(selector);
}
inline void DebugLog(Services& app, const QString& line) {
  app.debugLog(line);
}
inline void SetItemText(Services& app, int item, const QString& text) {
  app.setItemText(item, text);
}
inline QString ItemText(Services& app, int item) {
  return app.itemText(item);
}
inline void SetItemChecked(Services& app, int item, bool checked) {
  app.setItemChecked(item, checked);
}
inline bool ItemChecked(Services& app, int item) {
  return app.itemChecked(item);
}
inline void SetItemToolTip(Services& app, int item, const QString& text) {
  app.setItemToolTip(item, text);
}
inline QString ItemToolTip(Services& app, int item) {
  return app.itemToolTip(item);
}
inline void BuildMainMenu(Services& app) {
  app.buildMainMenu();
}
inline void AddRecentFile(Services& app, const QString& entry) {
  app.addRecentFile(entry);
}
inline void ShowInfoText(Services& app, const QString& text) {
  app.showInfoText(text);
}
inline void ShowFileInInfoWindow(Services& app, const QString& path) {
  app.showFileInInfoWindow(path);
}
inline QString InfoWindowText(Services& app) {
  return app.infoWindowText();
}

// A long command: constructed when it starts, it writes its elapsed
// milliseconds + "mS" into the elapsed-time field when it goes out of scope.
class TimedCommand {
 public:
  explicit TimedCommand(Services& app) : app_(app) { app_.markTime(0); }
  ~TimedCommand() { app_.markTime(1); }
  TimedCommand(const TimedCommand&) = delete;
  TimedCommand& operator=(const TimedCommand&) = delete;

 private:
  Services& app_;
};

}  // namespace vendle
