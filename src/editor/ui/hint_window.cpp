/*
 * Builds and drives the syntax hint tool window, a list window registered with the toolkit under
 * kHintWin. ShowSyntaxHint creates the window on first use, or clears a live one, then fills it
 * with the GUI element lines or with the quick hints filtered by the current dialect's mask and
 * the requested word. ShowSyntaxHintAtCaret takes its word from the selection, or else from around
 * the caret. HintWindowEvent inserts the clicked row into the editor, stores the placement on move
 * and resize, and tears the window down on close. The guiLines flag set when filling tells the
 * insertion which kind of row it holds.
 */
#include "editor/ui/hint_window.h"

#include <QFont>
#include <QListWidget>
#include <QResizeEvent>
#include <QWidget>

#include "editor/completion.h"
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
constexpr int kHintWin = +WindowId::SyntaxHints;

class HintWindow : public ListToolWindow {
 public:
  HintWindow(Services& app, QWidget* parent, const QFont& font)
      : ListToolWindow(app.toolkit(), app.dispatcher(), parent, Qt::Tool, QStringLiteral("Syntax hint:"), kHintWin,
                       +ControlId::HintList, true, &font) {}

  bool guiLines = false;  // the list's mode: the GUI element lines, else hints
};

HintWindow* HintWindowOf(Services& app) {
  // Null when no window is registered under the id or it is not a HintWindow; every caller treats
  // that as a closed window.
  return dynamic_cast<HintWindow*>(app.toolkit().window(kHintWin));
}

void StoreHintRect(Services& app, const QWidget* w) {
  StorePlacement(w, app.settings().hintWindow);
}

// The hint mask of the dialect of the document being edited; the syntax
// applied last when the document names none that is loaded.
std::uint64_t CurrentHintMask(Services& app) {
  const SyntaxData& syntax = app.state().syntax;
  // A current document's syntax name decides when it matches a loaded entry, ignoring case; an
  // empty name never matches.
  if (const DocumentRecord* d = app.state().docs.list.current())
    for (const SyntaxEntry& e : syntax.list)
      if (!d->syntax.isEmpty() && e.name.compare(d->syntax, Qt::CaseInsensitive) == 0) return e.hintMask;
  const SyntaxEntry* e = syntax.currentEntry();
  return e ? e->hintMask : 0;
}

void InsertHint(Services& app, HintWindow* w) {
  const QListWidgetItem* item = w->list->currentItem();
  EditorView* ed = EditingTarget(app);
  if (!item || !ed) return;
  {
    // The guard covers only the replacement and is released before focus goes back to the editor.
    ProgrammaticEdit quiet(*ed);
    ReplaceSelection(ed, HintInsertText(item->text(), w->guiLines, EditorLineEnd(ed)));
  }
  ReturnToEditor(app);
}

}  // namespace

void ShowSyntaxHint(Services& app, const QString& word, bool listAll) {
  const HintRequest req = HintWordOf(word);
  // The word itself may ask for the full list, as with a leading "?" or "/".
  listAll = listAll || req.listAll;
  Toolkit& tk = app.toolkit();
  HintWindow* w = HintWindowOf(app);
  if (w) {
    // A live window is restored from minimized but keeps its place; only a new one is placed from
    // the stored rectangle.
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->list->clear();
  } else {
    const Settings& s = app.settings();
    // The Misc font is loaded only when the toolkit has none yet.
    if (!tk.font(+FontId::Misc)) tk.loadFont(+FontId::Misc, s.miscFont, s.miscFontSize, false);
    w = new HintWindow(app, app.mainWidget(), *tk.font(+FontId::Misc));
    PlaceOnScreen(w, s.hintWindow.x, s.hintWindow.y, s.hintWindow.w, s.hintWindow.h, QSize(40, 40));
    tk.registerWindow(kHintWin, w);
  }
  w->guiLines = listAll;
  const SyntaxData& syntax = app.state().syntax;
  w->list->addItems(listAll ? syntax.guiElements : FilterHints(syntax.quickHints, CurrentHintMask(app), req.word));
  // The window is raised and activated even when it is not shown.
  if (app.showsWindows()) w->show();
  w->raise();
  w->activateWindow();
}

QStringList HintRowsShown(Services& app) {
  QStringList rows;
  if (HintWindow* w = HintWindowOf(app))
    for (int i = 0; i < w->list->count(); ++i) rows.append(w->list->item(i)->text());
  return rows;
}

void ShowSyntaxHintAtCaret(Services& app) {
  EditorView* ed = EditingTarget(app);
  if (!ed) return;
  // A selection wins over the word at the caret.
  const QString selected = GetSelectedText(ed).toUpper();
  if (!selected.isEmpty()) {
    ShowSyntaxHint(app, selected, false);
    return;
  }
  const Sci s = ed->sci();
  const Sci::Pos caret = s.currentPos();
  const Sci::Pos line = s.lineFromPosition(caret);
  const Sci::Pos lineStart = s.positionFromLine(line);
  const QByteArray text = s.range(lineStart, s.lineEndPosition(line));
  // The caret line's bytes, its start offset and the word bounds around the caret give the range
  // to select; that selection is read back as the hint word.
  const ByteRange r =
      HintSelection(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), lineStart,
                    s.send(S::SCI_WORDSTARTPOSITION, caret, 0), s.send(S::SCI_WORDENDPOSITION, caret, 0));
  s.send(S::SCI_SETSEL, r.start, r.end);
  ShowSyntaxHint(app, GetSelectedText(ed).toUpper().trimmed(), false);
}

void HintWindowEvent(Services& app, const Event& e) {
  HintWindow* w = HintWindowOf(app);
  if (!w) return;
  // Only the normal state is stored, so a minimized or maximized geometry never overwrites the
  // saved rectangle.
  const bool normal = w->windowState() == Qt::WindowNoState;
  switch (e.kind) {
    case EventKind::Close:
      if (normal) StoreHintRect(app, w);
      // Unregistering first makes HintWindowOf return null for events that arrive before the
      // deferred deletion.
      app.toolkit().unregisterWindow(kHintWin);
      w->hide();
      w->deleteLater();
      break;
    case EventKind::Move:
    case EventKind::Size:
      if (normal) StoreHintRect(app, w);
      break;
    case EventKind::Control:
      if (e.object == +ControlId::HintList) InsertHint(app, w);
      break;
    default:
      break;
  }
}

}  // namespace vendle
