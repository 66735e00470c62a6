/*
 * Marks unsaved edits in an editor: a margin marker on each changed line, an indicator under
 * inserted text, or both, and clears them when the document reaches its save point. Each editor
 * gets at most one ChangeMarker, a child object found again by its object name; SetChangeMarking
 * creates it on first use and reconfigures it on later calls. The control's change notifications
 * drive the marking. ChangeMarksPaused raises a pause count for its lifetime, and MarkInsertedText
 * lets code that has silenced notifications mark its own insertions.
 */
#include "editor/ui/change_marks.h"

#include <QObject>
#include <algorithm>

#include "editor/ui/edit_guards.h"
#include "editor/ui/editor_setup.h"
#include "editor/ui/editor_view.h"

namespace vendle {
namespace {

using S = QsciScintillaBase;

// The marking of one editor; a child of the editor, so it dies with it.
class ChangeMarker : public QObject {
 public:
  explicit ChangeMarker(EditorView& ed) : QObject(&ed), ed_(ed) {
    setObjectName(QStringLiteral("vendle-change-marks"));
    connect(&ed, &S::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int linesAdded, int, int, int, int, int) {
              onModified(position, type, length, linesAdded);
            });
    connect(&ed, &S::SCN_SAVEPOINTREACHED, this, [this] { clear(); });
  }

  void configure(bool highlight, int style) {
    // Style 1 turns on the margin only, 2 the text indicator only, 3 both; any other style, or
    // highlight off, turns on neither and makes onModified a no-op.
    margin_ = highlight && (style == 1 || style == 3);
    text_ = highlight && (style == 2 || style == 3);
    Sci s = ed_.sci();
    s.send(S::SCI_MARKERDEFINE, kChangeMarker, S::SC_MARK_LEFTRECT);
    s.send(S::SCI_MARKERSETBACK, kChangeMarker, 0x00A5FF);  // orange: unsaved
    s.send(S::SCI_INDICSETSTYLE, kChangeIndicator, S::INDIC_COMPOSITIONTHICK);
    s.send(S::SCI_INDICSETFORE, kChangeIndicator, 0x00A5FF);
    // Reconfiguring drops the marks made under the old style, so the margin and the text never
    // show a mix of the two.
    clear();
  }

  // A count rather than a flag, so nested pauses stack; marking resumes only once every pause has
  // ended and it is back at zero.
  int paused = 0;

  // Marks inserted text as a change notification would.
  void markInserted(int position, int length) { onModified(position, S::SC_MOD_INSERTTEXT, length, 0); }

  void clear() {
    Sci s = ed_.sci();
    s.send(S::SCI_MARKERDELETEALL, kChangeMarker);
    s.send(S::SCI_SETINDICATORCURRENT, kChangeIndicator);
    s.send(S::SCI_INDICATORCLEARRANGE, 0, s.length());
  }

 private:
  void onModified(int position, int type, int length, int) {
    if (!(type & (S::SC_MOD_INSERTTEXT | S::SC_MOD_DELETETEXT))) return;
    // Edits made while paused stay unmarked for good; they are not marked when the pause ends.
    if ((!margin_ && !text_) || paused > 0) return;
    Sci s = ed_.sci();
    // A change that brings the document back to its saved text is cleared
    // by the save-point notification that follows.
    const Sci::Pos first = s.lineFromPosition(position);
    if (margin_) {
      Sci::Pos last = first;
      if (type & S::SC_MOD_INSERTTEXT) {
        // Text ending with a line end leaves the line after it unchanged.
        const Sci::Pos end = position + length;
        last = s.lineFromPosition(end);
        if (last > first && end == s.positionFromLine(last)) --last;
      }
      for (Sci::Pos line = first; line <= last; ++line) s.send(S::SCI_MARKERADD, line, kChangeMarker);
    }
    // Deletions mark only their line in the margin; there is no inserted text left to underline.
    if (text_ && (type & S::SC_MOD_INSERTTEXT) && length > 0) {
      s.send(S::SCI_SETINDICATORCURRENT, kChangeIndicator);
      s.send(S::SCI_INDICATORFILLRANGE, position, length);
    }
  }

  EditorView& ed_;
  bool margin_ = false;
  bool text_ = false;
};

// The static_cast is valid because the name is set only in ChangeMarker's constructor.
ChangeMarker* MarkerOf(EditorView& ed) {
  // Only ChangeMarker objects carry this name.
  return static_cast<ChangeMarker*>(
      ed.findChild<QObject*>(QStringLiteral("vendle-change-marks"), Qt::FindDirectChildrenOnly));
}

}  // namespace

void SetChangeMarking(EditorView& ed, bool highlight, int styleForChanges) {
  ChangeMarker* m = MarkerOf(ed);
  // The marker is parented to the editor, which owns and deletes it.
  if (!m) m = new ChangeMarker(ed);
  m->configure(highlight, styleForChanges);
}

void ClearChangeMarks(EditorView& ed) {
  // Editors without a marker are skipped, here and in the functions below.
  if (ChangeMarker* m = MarkerOf(ed)) m->clear();
}

void MarkInsertedText(EditorView& ed, long long position, long long length) {
  if (ChangeMarker* m = MarkerOf(ed)) m->markInserted(static_cast<int>(position), static_cast<int>(length));
}

ChangeMarksPaused::ChangeMarksPaused(EditorView& editor) : editor_(editor) {
  // With no marker yet there is nothing to pause, and the destructor then finds nothing to resume.
  if (ChangeMarker* m = MarkerOf(editor_)) ++m->paused;
}

ChangeMarksPaused::~ChangeMarksPaused() {
  if (ChangeMarker* m = MarkerOf(editor_)) --m->paused;
}

}  // namespace vendle
