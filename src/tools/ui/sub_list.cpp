// The sub and function list (WindowId::SubList "Subs:" with ControlId::SubListBox) and the jump
// to the definition of a selected name.
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

#include "documents/ui/document_commands.h"
#include "editor/lexer.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/syntax_commands.h"
#include "editor/ui/text_access.h"
#include "editor/word_map.h"
#include "platform/event.h"
#include "platform/ui/activation_list.h"
#include "platform/ui/list_tool_window.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"
#include "tools/sub_outline.h"
#include "tools/ui/tool_commands.h"

namespace vendle {
namespace {

using S = QsciScintillaBase;

// The window and list ids under which OpenWindow registers the window with the toolkit, and which
// the Close event unregisters.
constexpr int kWindow = +WindowId::SubList;
constexpr int kList = +ControlId::SubListBox;

class SubListWindow : public ListToolWindow {
 public:
  SubListWindow(Toolkit& toolkit, Dispatcher& dispatcher, const WindowRect& r, const QFont* font)
      : ListToolWindow(toolkit, dispatcher, nullptr,
                       Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint,
                       QStringLiteral("Subs:"), kWindow, kList, false, font) {
    // A stored position is clamped to be non-negative before the window is placed.
    PlaceOnScreen(this, std::max(0, r.x), std::max(0, r.y), r.w, r.h, QSize(40, 40));
  }

  // The document the list was built for.
  quint64 documentSerial = 0;
  // The item text last clicked since the list was built.
  QString lastChosen;
};

// Null when no window is registered under the id, or when the registered one is not a
// SubListWindow.
SubListWindow* WindowOf(Services& app) {
  return dynamic_cast<SubListWindow*>(app.toolkit().window(kWindow));
}

// An open window is reused: it is restored to its normal state and emptied. Otherwise a new one is
// made, with the mono font loaded first if it is not loaded yet.
SubListWindow* OpenWindow(Services& app) {
  if (SubListWindow* w = WindowOf(app)) {
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    w->list->clear();
    return w;
  }
  Toolkit& tk = app.toolkit();
  const Settings& s = app.settings();
  if (!tk.font(+FontId::Mono)) tk.loadFont(+FontId::Mono, s.monoFont, s.monoFontSize, true);
  auto* w = new SubListWindow(tk, app.dispatcher(), s.findSubWindow, tk.font(+FontId::Mono));
  tk.registerWindow(kWindow, w);
  tk.registerControl(kList, w->list);
  return w;
}

void BringToFront(Services& app, QWidget* w) {
  // The window is shown only when the app shows windows, but it is raised and activated either
  // way.
  if (app.showsWindows()) w->show();
  w->raise();
  w->activateWindow();
}

void GoToLine(EditorView& ed, Sci::Pos line) {
  Sci s = ed.sci();
  s.send(S::SCI_GOTOLINE, line);
  s.send(S::SCI_SCROLLCARET);
  ed.setFocus();
}

// Stores the outline's names on the current document and styles them as user subs, with
// auto-completion only when that setting is on. It then fills the list and ties the list to the
// document's serial, which is 0 when there is no current document. Clearing lastChosen lets the
// first click always jump.
void ListOutline(Services& app, EditorView& ed) {
  const SubsOutline outline = BuildSubsOutline(GetEditorText(&ed));
  DocumentRecord* doc = app.state().docs.list.current();
  if (doc) doc->userSubNames = outline.names;
  LexerAddWordsAndRestyle(ed, outline.names, kStyleUserSub,
                          app.settings().autoComplete ? std::uint64_t{WordAutoComplete} : 0, true);
  SubListWindow* w = OpenWindow(app);
  w->documentSerial = doc ? doc->serial : 0;
  w->lastChosen.clear();
  QStringList items;
  items.reserve(outline.entries.size());
  for (const SubsEntry& e : outline.entries) items.append(SubsItemText(e));
  w->list->addItems(items);
  BringToFront(app, w);
}

void JumpToDefinition(Services& app, EditorView& ed, const QString& selection) {
  // The target line is 1-based. Before the jump, the caret's line is saved as returnLine.
  const std::optional<int> target = FindDefinitionLine(GetEditorText(&ed), JumpWord(selection));
  if (!target) return;
  Sci s = ed.sci();
  app.state().returnLine = static_cast<int>(s.lineFromPosition(s.currentPos()));
  GoToLine(ed, *target - 1);
}

void StoreRect(Services& app, const QWidget* w) {
  StorePlacement(w, app.settings().findSubWindow);
}

// Clicking the same item again only brings the window forward. If the listed document is no longer
// open, nothing happens and lastChosen is left unchanged, so a later click tries again.
void Chosen(Services& app, SubListWindow* w) {
  const QListWidgetItem* item = w->list->currentItem();
  if (!item) return;
  const QString text = item->text();
  if (text == w->lastChosen) {
    BringToFront(app, w);
    return;
  }
  // The line belongs to the listed document: switch back to it while it is open.
  const int index = app.state().docs.list.indexOfSerial(w->documentSerial);
  if (index < 0) return;
  w->lastChosen = text;
  if (index != app.state().docs.currentTabIndex) SwitchDocumentTab(app, index, app.state().docs.currentTabIndex);
  // The item text carries a 1-based line, so 1 is subtracted for the editor's 0-based lines.
  if (EditorView* ed = EditorOfDocument(app, index)) GoToLine(*ed, SubsItemLine(text) - 1);
  ReturnToEditor(app);
}

}  // namespace

// Lists the outline when nothing is selected. Otherwise the selection is taken as a name whose
// definition to jump to.
void FindSubFunction(Services& app) {
  MakeSelectedDocumentCurrent(app);
  EditorView* ed = CurrentEditor(app);
  if (!ed) return;
  const QString selection = GetSelectedText(ed);
  if (selection.isEmpty())
    ListOutline(app, *ed);
  else
    JumpToDefinition(app, *ed, selection);
}

void SubListWindowEvent(Services& app, const Event& e) {
  SubListWindow* w = WindowOf(app);
  if (!w) return;
  switch (e.kind) {
    case EventKind::Close: {
      Toolkit& tk = app.toolkit();
      // The window and its list are unregistered first, so WindowOf returns null from here on,
      // even before the deferred delete runs.
      tk.unregisterControl(kList);
      tk.unregisterWindow(kWindow);
      w->hide();
      // The close request may be running inside the window's own event.
      w->deleteLater();
      break;
    }
    case EventKind::Move:
    case EventKind::Size:
      // The placement is stored only in the normal state, so minimised or maximised geometry never
      // replaces the saved rectangle.
      if (w->windowState() == Qt::WindowNoState) StoreRect(app, w);
      break;
    case EventKind::Control:
      // Only events of type 0 from the list choose an item.
      if (e.object == kList && e.type == 0) Chosen(app, w);
      break;
    default:
      break;
  }
}

}  // namespace vendle
