/*
 * Reroutes an editor's text-change notices while a TypedChanges scope lives. The constructor swaps
 * the control's after-change notices for before-change ones, and before() records each change.
 * tell() reports the previous change once the next one begins or the scope ends, by re-emitting
 * SCN_MODIFIED and, when assistive tools listen, an insert or remove event. A property on the
 * editor keeps nested scopes inactive, and the destructor restores the mask and tells the last
 * change.
 */
#include "editor/ui/typed_changes.h"

#include <QAccessible>

#include "editor/ui/editor_accessible.h"
#include "editor/ui/editor_view.h"

namespace vendle {
namespace {

using S = QsciScintillaBase;

// kAfter is switched off while a scope is active and kBefore switched on; before() turns the
// before-flag back into the matching after-flag.
constexpr int kAfter = S::SC_MOD_INSERTTEXT | S::SC_MOD_DELETETEXT;
constexpr int kBefore = S::SC_MOD_BEFOREINSERT | S::SC_MOD_BEFOREDELETE;

}  // namespace

TypedChanges::TypedChanges(EditorView& editor) : editor_(editor) {
  const Sci s = editor_.sci();
  mask_ = s.send(S::SCI_GETMODEVENTMASK);
  // Nested, or an editor not told of changes: nothing to do.
  if (editor_.property("vendle-typed-changes").toBool() || !(mask_ & kAfter)) return;
  active_ = true;
  editor_.setProperty("vendle-typed-changes", true);
  s.send(S::SCI_SETMODEVENTMASK, (mask_ & ~kAfter) | kBefore);
  // tell() re-emits SCN_MODIFIED to this lambda as well, but without a before-flag, so only the
  // control's own notices start a change.
  connection_ = QObject::connect(&editor_, &S::SCN_MODIFIED, &editor_,
                   [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                     if (active_ && (type & kBefore)) before(position, type, length);
                   });
}

TypedChanges::~TypedChanges() {
  if (!active_) return;
  QObject::disconnect(connection_);
  const Sci s = editor_.sci();
  // The mask as the scope found it, less what a nested scope changed.
  s.send(S::SCI_SETMODEVENTMASK, static_cast<std::uintptr_t>(mask_));
  active_ = false;
  editor_.setProperty("vendle-typed-changes", false);
  tell(true);
}

void TypedChanges::before(int position, int type, int length) {
  tell(false);  // the change before this one is done
  Change c;
  c.position = position;
  c.length = length;
  // A before-insert becomes SC_MOD_INSERTTEXT and any other change SC_MOD_DELETETEXT; the other
  // flags, the undo and redo ones among them, are kept.
  c.type = (type & ~kBefore) | ((type & S::SC_MOD_BEFOREINSERT) ? S::SC_MOD_INSERTTEXT : S::SC_MOD_DELETETEXT);
  const Sci s = editor_.sci();
  c.linesBefore = s.lineCount();
  // Deleted text can only be read now, before it leaves the control.
  if ((c.type & S::SC_MOD_DELETETEXT) && QAccessible::isActive())
    c.removed = QString::fromUtf8(s.range(position, position + length));
  pending_ = std::move(c);
}

void TypedChanges::tell(bool last) {
  if (!pending_) return;
  Change c = std::move(*pending_);
  pending_.reset();
  const Sci s = editor_.sci();
  if (last && (c.type & (S::SC_PERFORMED_UNDO | S::SC_PERFORMED_REDO))) c.type |= S::SC_LASTSTEPINUNDOREDO;
  // Count after less count before: a line break typed into a 5-line text gives 6 - 5 = 1, and a
  // deleted one gives -1.
  const int linesAdded = static_cast<int>(s.lineCount() - c.linesBefore);
  // Through the signal only: QScintilla's own handling of the notice is what is avoided.
  emit editor_.SCN_MODIFIED(c.position, c.type, nullptr, c.length, linesAdded, 0, 0, 0, 0, 0);
  if (!QAccessible::isActive()) return;
  if (c.type & S::SC_MOD_INSERTTEXT) {
    QAccessibleTextInsertEvent ev(&editor_, AccessibleOffset(s, c.position),
                                  AccessibleText(QString::fromUtf8(s.range(c.position, c.position + c.length))));
    QAccessible::updateAccessibility(&ev);
  } else {
    QAccessibleTextRemoveEvent ev(&editor_, AccessibleOffset(s, c.position), AccessibleText(c.removed));
    QAccessible::updateAccessibility(&ev);
  }
}

}  // namespace vendle
