/*
 * Command layer over the document tabs. It provides the current-document lookup and editor focus
 * that the services answer through, close commands that forward to the tab functions, wrap-around
 * stepping between tabs, and the tab bar's mouse results turned into a new, close or switch
 * action. Each call reads and changes the document list and current tab index held in the
 * services' state.
 */
#include "documents/ui/document_commands.h"

#include <QApplication>

#include "documents/ui/documents.h"
#include "documents/ui/tab_bar_canvas.h"
#include "documents/ui/tab_strip.h"
#include "editor/ui/editor_view.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"

namespace vendle {

namespace document_tabs {

CurrentDocument Current(Services& app) {
  DocumentList& list = app.state().docs.list;
  DocumentRecord* d = list.current();
  EditorView* ed = d ? EditorOf(app.toolkit(), d->editor) : nullptr;
  if (!ed) return {};
  return {list.currentIndex(), d, ed};
}

void FocusEditor(Services& app) {
  if (EditorView* ed = CurrentEditor(app)) ed->setFocus();
}
void ActivateEditor(Services& app) {
  EditorView* ed = CurrentEditor(app);
  // Once the event loop has ended, no window is activated.
  if (!ed || app.loopEnded()) return;
  ed->window()->activateWindow();
  ed->setFocus();
}

}  // namespace document_tabs

void CloseCurrentDocument(Services& app) {
  CloseCurrentTab(app);
}
void CloseAllDocuments(Services& app) {
  CloseAllTabs(app);
}

bool CloseAllForExit(Services& app) {
  return CloseAllTabs(app);
}

void SelectNeighbourTab(Services& app, int step) {
  const int n = app.state().docs.list.size();
  const int from = app.state().docs.currentTabIndex;
  if (n < 2 || !app.state().docs.list.valid(from)) return;
  // The double modulo keeps a negative step in range: from tab 0 with step -1 and 3 tabs, (-1 % 3
  // + 3) % 3 = 2, the last tab.
  SwitchDocumentTab(app, ((from + step) % n + n) % n, from);
}
void TabBarEvent(Services& app, const Event& e) {
  TabBarCanvas* canvas = TabBarCanvas::of(app.toolkit());
  if (!canvas) return;
  const TabBarResult r = canvas->handle(e);
  DocumentList& list = app.state().docs.list;
  switch (r.kind) {
    case TabBarEventKind::New:
      NewDocument(app);
      break;
    case TabBarEventKind::Close:
      if (!list.valid(r.index)) break;
      // A close box on another tab first switches to that tab, so CloseCurrentTab asks about and
      // closes that document rather than the shown one.
      if (r.index != app.state().docs.currentTabIndex)
        SwitchDocumentTab(app, r.index, app.state().docs.currentTabIndex);
      app.tabStrip().select(r.index);
      CloseCurrentTab(app);
      break;
    case TabBarEventKind::Select:
      if (list.valid(r.index) && r.index != app.state().docs.currentTabIndex)
        SwitchDocumentTab(app, r.index, app.state().docs.currentTabIndex);
      break;
    case TabBarEventKind::None:
      break;
  }
}

}  // namespace vendle
