// What screen readers and magnifiers read of an editor: its text, caret,
// selection, style runs and the on-screen extents of its characters,
// answered from the control's own messages. Offsets count characters (code
// points), as the control's text events do; every offset from 0 to the
// length is answered.
#pragma once

#include <QString>

#include "platform/ui/sci.h"

class QAccessibleInterface;
class QObject;

namespace vendle {

class EditorView;

// The accessibility factory of the editors; installed once, before the
// control's own, whose extents are wrong and whose end offset crashes.
QAccessibleInterface* EditorAccessibleFactory(const QString& className, QObject* object);
void InstallEditorAccessibility();

// The offset assistive tools are told for byte position `pos`: the code
// points before it, counted from its line's start through the control's
// line index (allocated on first use), never from the text's start.
int AccessibleOffset(const Sci& s, Sci::Pos pos);

// Text as assistive tools get it: a NUL becomes U+2400, one for one, as
// the bus cuts a string at a NUL.
QString AccessibleText(QString text);

// Tells assistive tools, while one is active, of every caret move and
// selection change of `editor`.
void TellCaretMoves(EditorView& editor);

}  // namespace vendle
