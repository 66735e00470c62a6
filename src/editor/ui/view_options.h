// The view options and appearance commands of the editors: the colour,
// font, tab and view settings applied to editor controls, and the View and
// Font menu items. Font names are UTF-16 QStrings.
#pragma once

#include <QString>

namespace vendle {

class Services;
class EditorView;

void SetLineEndMode(Services& app, int mode);   // Item::DosLineEndings (0, CR LF) and Item::UnixLineEndings (1, LF)
void SetFontSizeItem(Services& app, int item);  // Item::FontSmall to Item::FontBiggest: sizes 10, 12, 14, 16
void ViewToggle(Services& app, int item);       // Item::SyntaxColouring to Item::ShowColumn, Item::PhysicalLineNumbers
void SaveKeywordCase(Services& app);            // Item::SaveKeywordCase

// Item::FontSmall to Item::FontBiggest: checks the size's item (10, 12, 14, 16; any other size
// becomes 12), stores "Font size" and applies the settings to the current
// document's editor.
void SetEditorFontSize(Services& app, int size);
// The family the editors use for "Font name": the name itself when this
// desktop has it (its own aliases such as "Sans Serif" count), else an
// installed fixed-pitch family.
QString InstalledFontFamily(const QString& name);
// "Font name" at "Font size" for the default style, then every style reset
// to it (which clears their colours: ApplyEditorColours must follow).
void SetEditorFont(Services& app, EditorView& editor);
// Tab width and indent from "Tabsize" (below 1 counts as 1), tabs or
// blanks from "Use spaces for tabs".
void SetEditorTabs(Services& app, EditorView& editor);
// The colour settings on styles, selection, caret line, margins and markers.
void ApplyEditorColours(Services& app, EditorView& editor);

// One style's font (when `fontName` is not empty), size (unless -1) and,
// unless `flags` is -1, bold (256), italic (512), underline (4, without 512).
void SetEditorStyle(EditorView& editor, int style, const QString& fontName, int size, int flags);
// Margin 0 of the current document's editor as the line-number margin, or
// hidden; check mark of Item::PhysicalLineNumbers.
void SetLineNumbersShown(Services& app, bool on);
// A line-number margin as wide as the largest line number of the text, in
// the margin's own font (its digits, and 10 pixels); the margin follows the
// line count once attached.
void FitLineNumberMargin(EditorView& editor);
void AttachLineNumberMargin(EditorView& editor);
// The keyword case mode on every editor's keyword style; text and check
// mark of Item::CapitalizeKeywords.
void ApplyKeywordCase(Services& app);
// Stores "Line_endings_Mode" and converts the current document's line ends
// to it; check marks of Item::DosLineEndings and Item::UnixLineEndings.
void SetLineEndingMode(Services& app, int mode);
// Writes the displayed keyword case `mode` into the text of `editor`: only
// the letters whose case differs are replaced, in one undo step, so markers,
// folds, the caret and the view stay. True when the text changed.
bool WriteKeywordCase(EditorView& editor, int mode);
// The editor settings of a document's editor (font, case, tabs, view options).
void ApplyEditorSettings(Services& app, EditorView& editor);
// An editor that is shown gets its wrap mode; a parked one has wrapping off
// (a hidden editor with wrapping lays out its whole text for nothing).
void PrepareShownEditor(Services& app, EditorView& editor);
void PrepareParkedEditor(Services& app, EditorView& editor);
}  // namespace vendle
