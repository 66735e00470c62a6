// The view a rewrite brings back.
#include "tools/ui/rewrite_view.h"

#include <QApplication>
#include <algorithm>

#include "editor/ui/bookmarks_folds.h"
#include "editor/ui/editor_view.h"
#include "services/services.h"

namespace vendle {

using S = QsciScintillaBase;

namespace {
int g_waitCursors = 0;
}  // namespace

WaitCursor::WaitCursor(bool on) : on_(on) {
  if (!on_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ++g_waitCursors;
}

int WaitCursor::shown() {
  return g_waitCursors;
}

WaitCursor::~WaitCursor() {
  if (on_) QApplication::restoreOverrideCursor();
}

namespace {
// Rides on the collapsed headers through a rewrite: a marker moves with its
// line where lines above it come and go. No margin shows it.
constexpr int kFoldedMarker = 12;
constexpr int kFoldedMask = 1 << kFoldedMarker;
}  // namespace

KeptView::KeptView(EditorView& editor) : editor_(editor), folded_(CollapsedHeaders(editor)) {
  const Sci s = editor.sci();
  if (!folded_.isEmpty()) s.send(S::SCI_MARKERDEFINE, kFoldedMarker, S::SC_MARK_EMPTY);
  for (int line1 : folded_) s.send(S::SCI_MARKERADD, line1 - 1, kFoldedMarker);
  caretLine_ = s.lineFromPosition(s.currentPos());
  // A document line: the first visible line counts display lines.
  topLine_ = s.send(S::SCI_DOCLINEFROMVISIBLE, s.send(S::SCI_GETFIRSTVISIBLELINE));
}

void KeptView::restore(Sci::Pos line) const {
  const Sci s = editor_.sci();
  if (!folded_.isEmpty()) {
    // Fold levels come from the styling; then exactly the recorded headers,
    // where their lines went, are collapsed, whatever the rewrite left.
    s.send(S::SCI_COLOURISE, 0, -1);
    s.send(S::SCI_FOLDALL, S::SC_FOLDACTION_EXPAND);
    for (Sci::Pos header = s.send(S::SCI_MARKERNEXT, 0, kFoldedMask); header >= 0;
         header = s.send(S::SCI_MARKERNEXT, header + 1, kFoldedMask))
      if (s.send(S::SCI_GETFOLDLEVEL, header) & S::SC_FOLDLEVELHEADERFLAG)
        s.send(S::SCI_FOLDLINE, header, S::SC_FOLDACTION_CONTRACT);
  }
  s.send(S::SCI_GOTOLINE, std::clamp<Sci::Pos>(line, 0, s.lineCount() - 1));
  s.send(S::SCI_SETFIRSTVISIBLELINE, s.send(S::SCI_VISIBLEFROMDOCLINE, topLine_));
}

KeptView::~KeptView() {
  if (!folded_.isEmpty()) editor_.sci().send(S::SCI_MARKERDELETEALL, kFoldedMarker);
}

}  // namespace vendle
