// The editing commands on the current document's editor: the entry points
// the dispatch routes menu items, shortcuts and toolbar buttons to. Each
// works on the document of the tab bar's selected tab, or on the editor that
// has the keyboard (a tool window's target), and does nothing without one.
#pragma once

namespace vendle {

class Services;

void EditorClipboardCommand(Services& app,
                            int item);  // Item::Undo to Item::Paste: undo, redo, select all, cut, copy, paste
void InsertLineEnd(Services& app);      // Item::InsertLineEnd: Shift+Return
void ReturnKey(Services& app);          // Item::ReturnKey: Return with auto-indent
void PasteAsAscii(Services& app);       // Item::PasteAsAscii
void InsertFileCommand(Services& app, bool fromStore);  // Item::InsertFile, Item::InsertFileFromStore
// Item::InsertFileFromStore with Shift held also makes the chosen file's folder the store folder.
void InsertFileCommand(Services& app, bool fromStore, bool shiftHeld);
void InsertIncludeDirective(Services& app);      // Item::InsertInclude
void PrefillCommand(Services& app, int item);    // Item::PrefillStart to Item::CancelPrefill
void JoinLine(Services& app);                    // Item::JoinLine
void InsertColour(Services& app, int item);      // Item::ColourFirst to Item::ColourLast
void CommentLines(Services& app, bool comment);  // Item::CommentLines, Item::UncommentLines

}  // namespace vendle
