/*
 * Inserts the editor's line end at the caret of the editing target, as bytes through the control,
 * and does nothing without a target.
 */
#include "editor/ui/editor_commands.h"
#include "editor/ui/text_access.h"

#include "editor/ui/editing_support.h"
#include "editor/ui/editor_view.h"
#include "services/services.h"

namespace vendle {

void InsertLineEnd(Services& app) {
  EditorView* ed = EditingTarget(app);
  if (!ed) return;
  const QByteArray eol = EditorLineEnd(ed).toLatin1();
  ed->sci().sendText(QsciScintillaBase::SCI_ADDTEXT, eol.size(), eol.constData());
}

}  // namespace vendle
