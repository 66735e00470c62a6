/*
 * Builds and runs the Find/Replace tool window and the Find All result list. The find window
 * registers its controls with the toolkit under their control ids, and its buttons post Control
 * events through the dispatcher. FindWindowEvent routes those events by window id to handlers that
 * search the editing target's editor. Search drives the control's target search and can pass over
 * matches styled as strings or comments; Find Next, Find Prev, the wrap-around and Replace All all
 * use it. Find-all and quick-find collect matching lines into results, which the Find All window
 * lists; activating a row goes to that document and line. Both windows are found again through the
 * toolkit's window registry, and their options and placement go back to the settings.
 */
#include "editor/ui/find_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWidget>
#include <vector>

#include "editor/find_text.h"
#include "editor/lexer.h"
#include "editor/ui/change_marks.h"
#include "editor/ui/edit_guards.h"
#include "editor/ui/editing_support.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/find_commands.h"
#include "editor/ui/text_access.h"
#include "platform/event.h"
#include "platform/ui/activation_list.h"
#include "platform/ui/list_tool_window.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"

namespace vendle {
namespace {

using S = QsciScintillaBase;

// The window ids in the int form that the toolkit registry and the events carry; used both to
// register the windows and to route their events.
constexpr int kFindWin = +WindowId::FindReplace;
constexpr int kFindAllWin = +WindowId::FindAll;

// ---- WindowId::FindReplace ----

class FindWindow : public QWidget {
 public:
  // Lays out every control at fixed coordinates and registers each with the toolkit under its
  // control id; the buttons, and the check boxes that act, post their id as a Control event of
  // kFindWin.
  FindWindow(Services& app, QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), app_(app) {
    setWindowTitle(QStringLiteral("Find"));
    auto* label = new QLabel(QStringLiteral("Search for:"), this);
    label->setAccessibleName(label->text());
    place(label, ControlId::FindLabel, 30, 10, 110, 25);
    search = new QComboBox(this);
    search->setEditable(true);
    // Only the recent-search list fills the box.
    search->setInsertPolicy(QComboBox::NoInsert);
    search->setAccessibleName(QStringLiteral("Search for:"));
    search->lineEdit()->setAccessibleName(QStringLiteral("Search for:"));
    place(search, ControlId::FindText, 120, 5, 250, 25);
    replaceCheck = check(QStringLiteral("Replace with:"), ControlId::ReplaceCheck, 5, 35, 110, 25, true);
    replaceText = new QLineEdit(this);
    replaceText->setAccessibleName(QStringLiteral("Replace with:"));
    place(replaceText, ControlId::ReplaceText, 120, 35, 250, 25);
    // The case and whole-word boxes post nothing: FlagsOf reads them when a search runs, and
    // CloseFindWindow stores them.
    matchCase = check(QStringLiteral("Case Sensitive"), ControlId::MatchCaseCheck, 5, 80, 150, 25, false);
    // A click on a skip box flips its setting in FindReplaceWindowEvent without reading the box,
    // so box and setting agree only because ShowFindReplace sets the box from the setting.
    skipComments = check(QStringLiteral("Don't search comments"), ControlId::SkipCommentsCheck, 170, 80, 150, 25, true);
    wholeWord = check(QStringLiteral("Whole words only"), ControlId::WholeWordCheck, 5, 110, 150, 25, false);
    skipStrings = check(QStringLiteral("Don't search strings"), ControlId::SkipStringsCheck, 170, 110, 150, 25, true);
    button(QStringLiteral("Find Next"), ControlId::FindNextButton, 5, 140, 75, 25);
    button(QStringLiteral("Find Prev"), ControlId::FindPrevButton, 82, 140, 75, 25);
    replaceButton = button(QStringLiteral("Replace"), ControlId::ReplaceButton, 159, 140, 70, 25);
    replaceAllButton = button(QStringLiteral("Replace All"), ControlId::ReplaceAllButton, 231, 140, 75, 25);
    button(QStringLiteral("Close"), ControlId::CloseFindButton, 308, 140, 70, 25);
    findAllButton = button(QStringLiteral("Find all in open files"), ControlId::FindAllButton, 5, 170, 160, 25);
    // The skip boxes do not apply to the search of every open file: they
    // show disabled while its button has the keyboard or the mouse.
    findAllButton->installEventFilter(this);
    // Return in the search box is Find Next; on a focused button it presses
    // that button, so it is no shortcut of the window.
    connect(search->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { app_.dispatcher().post(Event::Menu(+Item::FindWindowF3, kFindWin)); });
  }

  // Every id that place registered is unregistered here, so the toolkit keeps none that points at
  // the freed controls.
  ~FindWindow() override {
    for (int id : ids_) app_.toolkit().unregisterControl(id);
  }

  // Public, because the free functions below read and set the controls directly.
  QComboBox* search = nullptr;
  QCheckBox* replaceCheck = nullptr;
  QLineEdit* replaceText = nullptr;
  QCheckBox* matchCase = nullptr;
  QCheckBox* wholeWord = nullptr;
  QCheckBox* skipStrings = nullptr;
  QCheckBox* skipComments = nullptr;
  QPushButton* replaceButton = nullptr;
  QPushButton* replaceAllButton = nullptr;
  QPushButton* findAllButton = nullptr;
  // The caret when the window was created; CloseFindWindow goes back to it when the settings ask
  // for that, and otherwise overwrites it with the selection end.
  Sci::Pos findStartCaret = 0;

 protected:
  // Only the find-all button is watched, and the event always goes on to the base filter, so the
  // button still gets its focus and hover events.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == findAllButton) {
      switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::Enter:
          showSkipBoxes(false);
          break;
        case QEvent::FocusOut:
        case QEvent::Leave:
          // A leave re-enables the boxes only when both focus and mouse are gone; for example, the
          // mouse leaving while the button keeps focus leaves them disabled.
          showSkipBoxes(!findAllButton->hasFocus() && !findAllButton->underMouse());
          break;
        default:
          break;
      }
    }
    return QWidget::eventFilter(o, e);
  }

 private:
  void showSkipBoxes(bool enabled) {
    skipStrings->setEnabled(enabled);
    skipComments->setEnabled(enabled);
  }
  // Every control goes through here, and ids_ keeps its id for the destructor.
  void place(QWidget* w, ControlId id, int x, int y, int width, int height) {
    w->setGeometry(x, y, width, height);
    app_.toolkit().registerControl(+id, w);
    ids_.push_back(+id);
  }
  // The value is always 0: the handler tells controls apart only by their id.
  void post(ControlId id) { app_.dispatcher().post(Event::Control(+id, 0, kFindWin)); }
  // Check boxes that act post on a click (not on a change made by the program).
  QCheckBox* check(const QString& text, ControlId id, int x, int y, int w, int h, bool posts) {
    auto* c = new QCheckBox(text, this);
    c->setAccessibleName(text);
    // The place of the table, widened when this font needs more room, so no
    // text is cut.
    place(c, id, x, y, std::max(w, c->sizeHint().width()), h);
    // Boxes created with posts false still toggle, but the window learns of it only when something
    // reads them.
    if (posts) connect(c, &QCheckBox::clicked, this, [this, id] { post(id); });
    return c;
  }
  QPushButton* button(const QString& text, ControlId id, int x, int y, int w, int h) {
    auto* b = new QPushButton(text, this);
    b->setAccessibleName(text);
    // Return presses a focused button, as Space does.
    b->setAutoDefault(true);
    place(b, id, x, y, w, h);
    connect(b, &QPushButton::clicked, this, [this, id] { post(id); });
    return b;
  }

  Services& app_;
  std::vector<int> ids_;
};

// ---- WindowId::FindAll ----

class FindAllWindow : public ListToolWindow {
 public:
  // A list tool window in the mono font that posts FindAllList as its control event.
  FindAllWindow(Services& app, QWidget* parent, const QFont& font)
      : ListToolWindow(app.toolkit(), app.dispatcher(), parent, Qt::Tool | Qt::WindowStaysOnTopHint,
                       QStringLiteral("Find All"), kFindAllWin, +ControlId::FindAllList, true, &font) {
    // Every row has the same height in the one font, so the list can size rows without measuring
    // each one.
    list->setUniformItemSizes(true);
  }

  // GoToResult takes the entry at the list's current row index and ignores a row whose text is
  // empty.
  std::vector<FindAllResult> results;
};

// Null while the window is not open, or when the registered window is of another class.
FindWindow* FindWindowOf(Services& app) {
  return dynamic_cast<FindWindow*>(app.toolkit().window(kFindWin));
}
FindAllWindow* FindAllWindowOf(Services& app) {
  return dynamic_cast<FindAllWindow*>(app.toolkit().window(kFindAllWin));
}

// At least as wide and high as its controls (the stored size of the table
// cuts its last button), on the screen.
void PlaceWindow(QWidget* w, const WindowRect& r) {
  // childrenRect's right and bottom are inclusive, so the fixed layout (Close button's right edge
  // 377, last row's bottom 194) asks for at least 383 by 200, more if a widened check box reaches
  // further.
  const QRect used = w->childrenRect();
  PlaceOnScreen(w, r.x, r.y, r.w, r.h, QSize(std::max(40, used.right() + 6), std::max(40, used.bottom() + 6)));
}

void StoreRect(WindowRect& r, const QWidget* w) {
  StorePlacement(w, r);
}

void ShowAndRaise(Services& app, QWidget* w) {
  // Clears only the minimized flag, so a minimized window comes back in its former state.
  w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  // Raise and activate run even when the window is not shown.
  if (app.showsWindows()) w->show();
  w->raise();
  w->activateWindow();
}

// The window is freed later: its close may be running inside its own event.
void DropWindow(Services& app, int window, QWidget* w) {
  // Unregistered first, so a lookup made before the deferred delete already finds no window.
  app.toolkit().unregisterWindow(window);
  w->hide();
  w->deleteLater();
}

// Start -1 means no match; Search returns the default for every failure.
struct Match {
  Sci::Pos start = -1;
  Sci::Pos end = -1;
};

struct SearchQuery {
  QByteArray utf8;
  int flags = 0;
  bool skipStrings = false;
  bool skipComments = false;
};

// The skip options come from the settings, not from the boxes, so they also hold when the window's
// boxes are not read.
SearchQuery QueryOf(Services& app, const QString& text, int flags) {
  const Settings& st = app.settings();
  return {text.toUtf8(), flags, st.dontSearchInStrings != 0, st.dontSearchInComments != 0};
}

// The next accepted match between `from` and `to` (backward when to < from).
Match Search(EditorView& ed, const SearchQuery& query, Sci::Pos from, Sci::Pos to) {
  const Sci s = ed.sci();
  // An empty term or an empty document matches nothing, and the control is left untouched.
  if (query.utf8.isEmpty() || s.length() == 0) return {};
  const bool forward = from <= to;
  // Set once, because every pass of the loop below uses the same flags.
  s.send(S::SCI_SETSEARCHFLAGS, static_cast<std::uintptr_t>(query.flags));
  for (;;) {
    // The target is set again on each pass, because a successful search moves the target onto the
    // match, and SCI_GETTARGETEND below reads that match's end.
    s.send(S::SCI_SETTARGETSTART, from);
    s.send(S::SCI_SETTARGETEND, to);
    const Sci::Pos pos =
        s.sendText(S::SCI_SEARCHINTARGET, static_cast<std::uintptr_t>(query.utf8.size()), query.utf8.constData());
    if (pos < 0) return {};
    const Sci::Pos end = s.send(S::SCI_GETTARGETEND);
    if (query.skipStrings || query.skipComments) {
      // Only the style of the match's first character decides, so the text is styled just far
      // enough to cover it.
      StyleUpTo(ed, pos + 1);
      const Sci::Pos style = s.send(S::SCI_GETSTYLEAT, pos);
      const bool rejected =
          (query.skipStrings && style == kStyleString) || (query.skipComments && style == kStyleComment);
      if (rejected) {
        // On from the match; a search that cannot move on has nothing left.
        const Sci::Pos next = forward ? end : pos;
        // With a forward rejected match at 10..15 the next pass starts at 15; a backward one
        // starts at 10, and a backward match starting exactly at `from` would repeat forever, so
        // it ends the search.
        if (next == from) return {};
        from = next;
        continue;
      }
    }
    return {pos, end};
  }
}

EditorView* ShownEditor(Services& app) {
  return EditingTarget(app);
}

// AddFindHistory's result replaces the stored history; the box is refilled and its text set again,
// because clear() also empties the edit text.
void SetHistory(Services& app, FindWindow* w, const QString& text) {
  QStringList& history = app.settings().findHistory;
  history = AddFindHistory(history, text);
  if (!w) return;
  w->search->clear();
  w->search->addItems(history);
  w->search->setEditText(text);
}

void UpdateReplaceButtons(FindWindow* w) {
  const bool on = w->replaceCheck->isChecked();
  w->replaceButton->setEnabled(on);
  w->replaceAllButton->setEnabled(on);
}

int FlagsOf(const FindWindow* w) {
  return (w->wholeWord->isChecked() ? kFindWholeWord : 0) | (w->matchCase->isChecked() ? kFindMatchCase : 0);
}

// The window is created on first use, with the mono font loaded if it is not yet, and placed from
// the stored size; later calls reuse it and replace its results.
void ShowResults(Services& app, std::vector<FindAllResult> results, bool lineNumbersOnly) {
  FindAllWindow* w = FindAllWindowOf(app);
  if (!w) {
    Toolkit& tk = app.toolkit();
    const Settings& s = app.settings();
    if (!tk.font(+FontId::Mono)) tk.loadFont(+FontId::Mono, s.monoFont, s.monoFontSize, true);
    w = new FindAllWindow(app, app.mainWidget(), *tk.font(+FontId::Mono));
    PlaceWindow(w, s.findAllWindow);
    tk.registerWindow(kFindAllWin, w);
  }
  w->results = std::move(results);
  ShowFindAllResults(app, lineNumbersOnly);
}

// The index of the document a result was found in: its tab when that still
// holds the document, else wherever the document went; -1 when it is gone.
int DocumentOfResult(Services& app, const FindAllResult& r) {
  // A result matches a document only when editor, name and path all agree; for example, if an
  // earlier tab was closed, the result's tab index is stale and the scan finds the document one
  // index lower.
  const DocumentList& list = app.state().docs.list;
  auto same = [&](int i) {
    const DocumentRecord& d = list.at(i);
    return d.editor == r.editor && d.name == r.fileName && d.path == r.path;
  };
  if (list.valid(r.tabIndex) && same(r.tabIndex)) return r.tabIndex;
  for (int i = 0; i < list.size(); ++i)
    if (same(i)) return i;
  return -1;
}

void GoToResult(Services& app, FindAllWindow* w) {
  const int row = w->list->currentRow();
  // An activation with no current row, or a row beyond the results, does nothing.
  if (row < 0 || row >= static_cast<int>(w->results.size())) return;
  if (w->list->item(row)->text().isEmpty()) return;
  const FindAllResult r = w->results[static_cast<std::size_t>(row)];
  const int index = DocumentOfResult(app, r);
  if (index < 0) return;
  Documents& docs = app.state().docs;
  // Switching shows the document and selects its tab.
  if (index != docs.currentTabIndex) SwitchDocumentTab(app, index, docs.currentTabIndex);
  // Set even when no switch happened, so the list's current document is the one the result names.
  docs.list.setCurrent(index);
  EditorView* ed = EditorOfDocument(app, index);
  if (!ed) return;
  const Sci s = ed->sci();
  s.send(S::SCI_GOTOLINE, static_cast<std::uintptr_t>(std::max<qint64>(r.line - 1, 0)));
  s.send(S::SCI_SCROLLCARET);
  ReturnToEditor(app);
}

void ReplaceOne(Services& app, FindWindow* w) {
  EditorView* ed = ShownEditor(app);
  if (!ed) return;
  // Replaces whatever is selected, match or not; Find Next normally selects the match first, and
  // nothing moves on to the next one.
  ProgrammaticEdit quiet(*ed);
  ReplaceSelection(ed, w->replaceText->text());
}

// Events of the find window; they do nothing once the window is gone, since a queued event can
// arrive after it is dropped.
void FindReplaceWindowEvent(Services& app, const Event& e) {
  FindWindow* w = FindWindowOf(app);
  if (!w) return;
  switch (e.kind) {
    case EventKind::Close:
      CloseFindWindow(app);
      break;
    case EventKind::Move:
    case EventKind::Size:
      // Only a normal window's geometry is stored, so a maximized or minimized size never becomes
      // the saved one.
      if (w->windowState() == Qt::WindowNoState) StoreRect(app.settings().findWindow, w);
      break;
    case EventKind::Menu:
      // Posted by Return in the search box (see the constructor).
      if (e.object == +Item::FindWindowF3) FindNextMatch(app, 0);
      break;
    case EventKind::Control:
      switch (static_cast<ControlId>(e.object)) {
        case ControlId::FindNextButton:
          FindNextMatch(app, 0);
          break;
        case ControlId::FindPrevButton:
          FindNextMatch(app, -1);
          break;
        case ControlId::ReplaceButton:
          ReplaceOne(app, w);
          break;
        case ControlId::ReplaceAllButton:
          ReplaceAll(app);
          break;
        case ControlId::CloseFindButton:
          CloseFindWindow(app);
          break;
        case ControlId::FindAllButton:
          FindAllInOpenFiles(app);
          break;
        case ControlId::SkipStringsCheck:
          // Toggles the setting rather than copying the box; see the note at the box's creation.
          app.settings().dontSearchInStrings = app.settings().dontSearchInStrings ? 0 : 1;
          break;
        case ControlId::SkipCommentsCheck:
          app.settings().dontSearchInComments = app.settings().dontSearchInComments ? 0 : 1;
          break;
        case ControlId::ReplaceCheck:
          UpdateReplaceButtons(w);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void FindAllWindowEvent(Services& app, const Event& e) {
  FindAllWindow* w = FindAllWindowOf(app);
  if (!w) return;
  // Read once, before the Close case may drop the window.
  const bool normal = w->windowState() == Qt::WindowNoState;
  switch (e.kind) {
    case EventKind::Close:
      // The geometry is stored before the window is dropped, since DropWindow hides it.
      if (normal) StoreRect(app.settings().findAllWindow, w);
      DropWindow(app, kFindAllWin, w);
      break;
    case EventKind::Move:
    case EventKind::Size:
      if (normal) StoreRect(app.settings().findAllWindow, w);
      break;
    case EventKind::Control:
      if (e.object == +ControlId::FindAllList) GoToResult(app, w);
      break;
    default:
      break;
  }
}

// Used both to write the status text and to recognise it again in SayNothingNotFound.
constexpr const char* kNotFound = "Not found: ";

// A match takes a not-found text away again: the path is back.
void SayNothingNotFound(Services& app) {
  // A path or other text in the field is left alone; only a not-found text is replaced.
  if (!StatusFieldText(app, StatusField::Path).startsWith(QLatin1String(kNotFound))) return;
  const DocumentRecord* doc = app.state().docs.list.current();
  SetStatusField(app, StatusField::Path, doc ? doc->path : QString());
}

}  // namespace

// Searches forward from the selection's end or backward from its start, so a selected match is not
// found again; for example, with 10..15 selected, a forward search starts at 15. It selects the
// match without scrolling and returns its start, or -1.
Sci::Pos FindInEditor(Services& app, EditorView& editor, const QString& text, bool forward, int flags) {
  const Sci s = editor.sci();
  const Sci::Pos from = s.send(forward ? S::SCI_GETSELECTIONEND : S::SCI_GETSELECTIONSTART);
  const Match m = Search(editor, QueryOf(app, text, flags), from, forward ? s.length() : 0);
  if (m.start < 0) return -1;
  s.send(S::SCI_SETSEL, m.start, m.end);
  return m.start;
}

void FindNextMatch(Services& app, int direction) {
  FindWindow* w = FindWindowOf(app);
  if (!w) return;
  EditorView* ed = ShownEditor(app);
  if (!ed) return;
  const QString text = w->search->currentText();
  // An empty term does nothing, and it is not added to the history either.
  if (text.isEmpty()) return;
  SetHistory(app, w, text);
  const int flags = FlagsOf(w);
  // Only 0 is forward; Find Prev passes -1, and any other value also searches backward.
  const bool forward = direction == 0;
  if (FindInEditor(app, *ed, text, forward, flags) >= 0) {
    SayNothingNotFound(app);
    return;
  }
  // Once around: from the start, or backward from the very end. The caret
  // moves only to a match, so a search that fails keeps the user's place.
  const Sci s = ed->sci();
  // The wrap searches the whole text again, so the part already searched is covered a second time;
  // that finds nothing new but is harmless.
  const Match m = Search(*ed, QueryOf(app, text, flags), forward ? 0 : s.length(), forward ? s.length() : 0);
  if (m.start >= 0) {
    s.send(S::SCI_SETSEL, m.start, m.end);
    s.send(S::SCI_SCROLLCARET);
    FocusCurrentEditor(app);
    SayNothingNotFound(app);
    return;
  }
  // No message to answer: the status bar says it until the next match.
  SetStatusField(app, StatusField::Path, QString::fromLatin1(kNotFound) + u'"' + text + u'"');
}

void ReplaceAll(Services& app) {
  FindWindow* w = FindWindowOf(app);
  if (!w) return;
  EditorView* ed = ShownEditor(app);
  if (!ed) return;
  const QString text = w->search->currentText();
  if (text.isEmpty()) return;
  // The replacement's length in bytes, as the control counts it, also sets where the next search
  // resumes.
  const QByteArray replacement = ToUtf8Buffer(w->replaceText->text());
  const SearchQuery query = QueryOf(app, text, FlagsOf(w));
  const Sci s = ed->sci();
  const Sci::Pos caret = s.currentPos();
  // Moves the caret to the start before replacing; it is put back after the loop.
  s.send(S::SCI_GOTOPOS, 0);
  s.send(S::SCI_SCROLLCARET);
  FocusCurrentEditor(app);
  long long count = 0;
  {
    // One undo step; the replacements are the program's, not typing.
    ProgrammaticEdit quiet(*ed);
    UndoStep undo(s);
    QuietChanges changes(*ed);
    // Resuming after the inserted text keeps a replacement that contains the term from being
    // matched again: replacing "a" with "aa" in "a a" gives "aa aa" and a count of 2.
    Sci::Pos from = 0;
    for (;;) {
      const Match m = Search(*ed, query, from, s.length());
      if (m.start < 0) break;
      s.send(S::SCI_SETTARGETSTART, m.start);
      s.send(S::SCI_SETTARGETEND, m.end);
      s.sendText(S::SCI_REPLACETARGET, static_cast<std::uintptr_t>(replacement.size()), replacement.constData());
      // Reports each replacement's span to QuietChanges.
      changes.inserted(m.start, replacement.size());
      from = m.start + replacement.size();
      ++count;
    }
  }
  app.requesters().message(QStringLiteral("Replace"), QStringLiteral("Replaced %1 occurences.").arg(count));
  // The old caret is clamped, because the text may now be shorter than it was.
  s.send(S::SCI_GOTOPOS, std::min(caret, s.length()));
}

void FindAllInOpenFiles(Services& app) {
  FindWindow* w = FindWindowOf(app);
  if (!w) return;
  const QString text = w->search->currentText();
  if (text.isEmpty()) return;
  // Case from the box inverted, whole words from its box, word characters from the settings; the
  // skip options do not apply here, which is why the skip boxes go disabled over this button.
  const LineMatchOptions options{!w->matchCase->isChecked(), w->wholeWord->isChecked(),
                                 app.settings().validWordCharacters};
  std::vector<FindAllResult> results;
  const DocumentList& list = app.state().docs.list;
  // Each document's text is read from its editor: no tab is shown or restyled.
  for (int i = list.size() - 1; i >= 0; --i) {
    const DocumentRecord& d = list.at(i);
    EditorView* ed = EditorOfDocument(app, i);
    if (!ed) continue;
    for (LineMatch& m : LinesMatching(GetEditorText(ed), text, options))
      results.push_back({i, d.editor, d.name, d.path, m.line, std::move(m.text)});
  }
  ShowResults(app, std::move(results), false);
}

void QuickFindWord(Services& app) {
  EditorView* ed = ShownEditor(app);
  if (!ed) return;
  const Sci s = ed->sci();
  // Recorded before the selection test, so it is set even when nothing is selected and nothing is
  // searched.
  app.state().returnLine = static_cast<int>(s.lineFromPosition(s.currentPos()));
  const QString selection = GetSelectedText(ed);
  if (selection.isEmpty()) return;
  const Sci::Pos selStart = s.send(S::SCI_GETSELECTIONSTART);
  const Sci::Pos selEnd = s.send(S::SCI_GETSELECTIONEND);
  // The byte after the selection, or a null character at the end of the text; QuickFindWordOf
  // decides from it whether the term takes one more character.
  const QChar next =
      selEnd < s.length() ? QChar(static_cast<char16_t>(s.send(S::SCI_GETCHARAT, selEnd) & 0xFF)) : QChar();
  const QuickFindTerm term = QuickFindWordOf(selection, next);
  // When the term was widened, the selection grows by that one byte to match it.
  if (term.widened) s.send(S::SCI_SETSEL, selStart, selEnd + 1);
  const int index = app.state().docs.list.currentIndex();
  const DocumentRecord* d = app.state().docs.list.current();
  std::vector<FindAllResult> results;
  // Whole words with the first option on, independent of the find window's boxes; the rows show
  // line numbers only.
  const LineMatchOptions options{true, true, app.settings().validWordCharacters};
  for (LineMatch& m : LinesMatching(GetEditorText(ed), term.word, options))
    results.push_back(
        {index, d ? d->editor : 0, d ? d->name : QString(), d ? d->path : QString(), m.line, std::move(m.text)});
  ShowResults(app, std::move(results), true);
}

void ShowFindAllResults(Services& app, bool lineNumbersOnly) {
  FindAllWindow* w = FindAllWindowOf(app);
  if (!w) return;
  // Rebuilt from the stored results each time, so the rows always follow the vector's order.
  w->list->clear();
  const QStringList rows = FindAllRows(w->results, lineNumbersOnly);
  w->list->addItems(rows);
  // Wide enough for its longest row, as far as the screen allows.
  int widest = 0;
  for (const QString& row : rows) widest = std::max(widest, w->list->fontMetrics().horizontalAdvance(row));
  // Text width plus room for the frame, the scroll bar and a margin; the window only grows and is
  // never narrowed.
  const int wanted = widest + 20 + 2 * w->list->frameWidth() + w->list->verticalScrollBar()->sizeHint().width() + 8;
  if (wanted > w->width()) FitOnScreen(w, w->x(), w->y(), wanted, w->height());
  ShowAndRaise(app, w);
}

// The rows as currently listed, or an empty list when the window is not open.
QStringList FindAllRowsShown(Services& app) {
  QStringList rows;
  if (FindAllWindow* w = FindAllWindowOf(app))
    for (int i = 0; i < w->list->count(); ++i) rows.append(w->list->item(i)->text());
  return rows;
}

void CloseFindWindow(Services& app) {
  FindWindow* w = FindWindowOf(app);
  if (!w) return;
  Settings& st = app.settings();
  // The case and whole-word boxes are stored in the window's extra fields, which ShowFindReplace
  // reads back.
  st.findWindow.extra1 = w->matchCase->isChecked() ? 1 : 0;
  st.findWindow.extra2 = w->wholeWord->isChecked() ? 1 : 0;
  app.state().replaceEnabled = w->replaceCheck->isChecked();
  if (w->windowState() == Qt::WindowNoState) StoreRect(st.findWindow, w);
  if (EditorView* ed = CurrentEditor(app)) {
    const Sci s = ed->sci();
    if (st.returnCursorAfterSearch) {
      // Clamped, because the text may have shrunk since the window opened.
      s.send(S::SCI_GOTOPOS, std::min(w->findStartCaret, s.length()));
    } else {
      // The last match stays where it was found, unselected.
      w->findStartCaret = s.send(S::SCI_GETSELECTIONEND);
      s.send(S::SCI_GOTOPOS, w->findStartCaret);
    }
  }
  DropWindow(app, kFindWin, w);
  ReturnToEditor(app);
}

// ---- The entry points of the menu and the event loop ----

void ShowFindReplace(Services& app) {
  EditorView* ed = CurrentEditor(app);
  const QString selected = GetSelectedText(ed);
  FindWindow* w = FindWindowOf(app);
  const Settings& st = app.settings();
  // Without a selection the box keeps its text; a new window offers the last search.
  const QString current = w ? w->search->currentText() : st.findHistory.value(0);
  if (!w) {
    Toolkit& tk = app.toolkit();
    w = new FindWindow(app, app.mainWidget());
    PlaceWindow(w, app.settings().findWindow);
    // Set only when the window is created, so reopening an open window keeps the first caret.
    w->findStartCaret = ed ? ed->sci().currentPos() : 0;
    // F3 here is the main window's (a tool window keeps its owner's
    // shortcuts): a second F3 of this window would make both do nothing.
    tk.registerWindow(kFindWin, w);
  }
  // Every option is set from the settings and state each time, even on a window that is already
  // open.
  w->matchCase->setChecked(st.findWindow.extra1 != 0);
  w->wholeWord->setChecked(st.findWindow.extra2 != 0);
  w->replaceCheck->setChecked(app.state().replaceEnabled);
  w->skipStrings->setChecked(st.dontSearchInStrings != 0);
  w->skipComments->setChecked(st.dontSearchInComments != 0);
  UpdateReplaceButtons(w);
  w->search->clear();
  w->search->addItems(st.findHistory);
  // A selection replaces the search text; without one the box keeps its current text.
  w->search->setEditText(selected.isEmpty() ? current : selected);
  ShowAndRaise(app, w);
  // Focus goes to the search box, so Return starts Find Next at once.
  w->search->setFocus();
}

void QuickFind(Services& app) {
  QuickFindWord(app);
}

void FindNext(Services& app) {
  // F3 does nothing while the find window is closed.
  if (FindWindowOf(app)) FindNextMatch(app, 0);
}

// Events of any other window are ignored.
void FindWindowEvent(Services& app, const Event& e) {
  if (e.window == kFindWin)
    FindReplaceWindowEvent(app, e);
  else if (e.window == kFindAllWin)
    FindAllWindowEvent(app, e);
}

}  // namespace vendle
