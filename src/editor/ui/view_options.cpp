/*
 * Carries the view settings onto Scintilla editors and keeps the menu check marks in step with
 * them. This covers font, tabs, colours, wrapping, the line-number margin, line ends and
 * whitespace display. ApplyEditorSettings does all of it for one editor, while ViewToggle flips
 * one setting and applies it to every editor through ForEachEditor. The settings are stored first
 * and then sent to the controls. WriteKeywordCase changes the text itself: it reads the lexer's
 * styles, recases the keywords and rewrites only the differing byte runs, so that positions, folds
 * and the view stay.
 */
#include "editor/ui/view_options.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "editor/ui/edit_guards.h"
#include "editor/ui/editor_setup.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "editor/view_appearance.h"
#include "platform/ids.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"

namespace vendle {
namespace {

using S = QsciScintillaBase;

int Flag(int value) {
  return value != 0 ? 1 : 0;
}
std::intptr_t Rgb(std::uint32_t colour) {
  return static_cast<std::intptr_t>(colour);
}

void Check(Services& app, Item item, bool on) {
  SetItemChecked(app, +item, on);
}

// A font family that exists here: the stored name when it is installed,
// else a fixed-pitch family that is (the setting itself stays). The font
// dialog offers the desktop's aliases and families named with their
// foundry, which hasFamily does not know.
QString InstalledFamily(const QString& name) {
  // An exact match is tried first, then a case-insensitive one in the family list; an empty name
  // comes back unchanged.
  if (name.isEmpty() || QFontDatabase::hasFamily(name) || QFontDatabase::families().contains(name, Qt::CaseInsensitive))
    return name;
  // Computed once per run: fonts installed later do not change the fallback.
  static const QString fallback = [] {
    // The family the fixed-pitch system font resolves to, when the font
    // database counts it as fixed pitch; else the first family that is.
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    if (QFontDatabase::isFixedPitch(system)) return system;
    for (const QString& family : QFontDatabase::families())
      if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family)) return family;
    // When no family counts as fixed pitch, the system family is used anyway.
    return system;
  }();
  return fallback;
}

// Only Scintilla's wrap modes 0 to 3 pass; any other stored value, such as 7 or -1, means no
// wrapping.
int WrapModeOf(int stored) {
  return stored >= 0 && stored <= 3 ? stored : 0;
}

void ApplyViewWhiteSpace(const Settings& st, const Sci& s) {
  // 2: visible after the indentation.
  s.send(S::SCI_SETVIEWWS, Flag(st.whiteSpaceMarkers) * S::SCWS_VISIBLEAFTERINDENT);
}
void ApplyViewEol(const Settings& st, const Sci& s) {
  s.send(S::SCI_SETVIEWEOL, Flag(st.showLineEndings));
}
void ApplyIndentGuides(const Settings& st, const Sci& s) {
  s.send(S::SCI_SETINDENTATIONGUIDES, Flag(st.showIndent) ? S::SC_IV_REAL : S::SC_IV_NONE);
}
void ApplyEdge(const Settings& st, const Sci& s) {
  s.send(S::SCI_SETEDGEMODE, Flag(st.showColumnMarker) ? S::EDGE_LINE : S::EDGE_NONE);
  // A negative column is sent as 0.
  s.send(S::SCI_SETEDGECOLUMN, std::max(st.columnMarkerAt, 0));
}

void ShowLineNumbersIn(Services& app, EditorView& ed, bool on) {
  const Sci s = ed.sci();
  s.send(S::SCI_SETMARGINTYPEN, 0, on ? S::SC_MARGIN_NUMBER : S::SC_MARGIN_SYMBOL);
  // Resetting the cached digit count makes FitLineNumberMargin set the width again instead of
  // returning on an unchanged count.
  ed.lineNumberDigits = 0;
  if (on) {
    FitLineNumberMargin(ed);
  } else {
    s.send(S::SCI_SETMARGINWIDTHN, 0, 0);
  }
  Check(app, Item::PhysicalLineNumbers, on);
}

}  // namespace

// Resizes margin 0 to fit the line count's digits, but only while it is a number margin and only
// when the digit count changes. For 1234 lines the loop goes 1234, 123, 12 and gives 4 digits, so
// the width is the pixel width of "9999" in the line-number style plus 10.
void FitLineNumberMargin(EditorView& ed) {
  const Sci s = ed.sci();
  if (s.send(S::SCI_GETMARGINTYPEN, 0) != S::SC_MARGIN_NUMBER) return;
  int digits = 1;
  for (Sci::Pos n = s.lineCount(); n >= 10; n /= 10) ++digits;
  if (digits == ed.lineNumberDigits) return;
  ed.lineNumberDigits = digits;
  const QByteArray nines(digits, '9');
  s.send(S::SCI_SETMARGINWIDTHN, 0, s.sendText(S::SCI_TEXTWIDTH, S::STYLE_LINENUMBER, nines.constData()) + 10);
}

void AttachLineNumberMargin(EditorView& ed) {
  // Lines come and go by typing, by the program's edits and by loads; the
  // count is read once per change of the view.
  QObject::connect(&ed, &QsciScintillaBase::SCN_UPDATEUI, &ed, [&ed](int) { FitLineNumberMargin(ed); });
}

namespace {

// The line-end mode on one editor: the mode for new line ends, and the line
// ends already in the text converted to it.
void ApplyLineEndingMode(Services& app, EditorView& ed) {
  const int mode = app.settings().lineEndingsMode;
  const int eol = EolModeOf(mode);
  ed.sci().send(S::SCI_SETEOLMODE, eol);
  // SCI_SETEOLMODE governs only new line ends; SCI_CONVERTEOLS rewrites those already in the text.
  ed.sci().send(S::SCI_CONVERTEOLS, eol);
  Check(app, Item::DosLineEndings, mode == 0);
  Check(app, Item::UnixLineEndings, mode == 1);
}

// The style bytes of [start, end), one per text byte.
QByteArray StyleBytes(const Sci& s, Sci::Pos start, Sci::Pos end) {
  if (end <= start) return {};
  // SCI_GETSTYLEDTEXT writes each text byte followed by its style byte, then two NULs. For [10,
  // 13) that is 2 * 3 + 2 = 8 bytes, with the styles at 1, 3 and 5.
  QByteArray pairs(2 * (end - start) + 2, '\0');  // text and style bytes, then two NULs
  // Laid out as the text-range struct the message reads: first position, end position, buffer.
  struct {
    long cpMin;
    long cpMax;
    char* text;
  } tr{static_cast<long>(start), static_cast<long>(end), pairs.data()};
  s.sendPtr(S::SCI_GETSTYLEDTEXT, 0, &tr);
  const qsizetype n = end - start;
  QByteArray styles(n, '\0');
  for (qsizetype i = 0; i < n; ++i) styles[i] = pairs.at(2 * i + 1);
  return styles;
}

// The header lines whose folds are closed.
std::vector<Sci::Pos> ContractedHeaders(const Sci& s) {
  // One fold-level and one fold-expanded query per line, across the whole text.
  std::vector<Sci::Pos> lines;
  const Sci::Pos count = s.lineCount();
  for (Sci::Pos line = 0; line < count; ++line)
    if ((s.send(S::SCI_GETFOLDLEVEL, line) & S::SC_FOLDLEVELHEADERFLAG) && !s.send(S::SCI_GETFOLDEXPANDED, line))
      lines.push_back(line);
  return lines;
}

// Shows the wait cursor for its lifetime and sets the normal one back on every way out of the
// scope.
class WaitCursor {
 public:
  explicit WaitCursor(const Sci& s) : s_(s) { s_.send(S::SCI_SETCURSOR, S::SC_CURSORWAIT); }
  ~WaitCursor() { s_.send(S::SCI_SETCURSOR, static_cast<std::uintptr_t>(S::SC_CURSORNORMAL)); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Sci s_;
};

}  // namespace

QString InstalledFontFamily(const QString& name) {
  return InstalledFamily(name);
}

// An empty font name, a size of -1 or flags of -1 leaves that attribute as it is. In flags, 256
// sets bold and 512 italic, and 4 sets underline only without 512: 260 gives bold and underlined,
// 516 italic and not underlined.
void SetEditorStyle(EditorView& ed, int style, const QString& fontName, int size, int flags) {
  const Sci s = ed.sci();
  if (!fontName.isEmpty()) s.sendText(S::SCI_STYLESETFONT, style, InstalledFamily(fontName).toUtf8().constData());
  if (size != -1) s.send(S::SCI_STYLESETSIZE, style, size);
  if (flags != -1) {
    s.send(S::SCI_STYLESETBOLD, style, (flags & 256) ? 1 : 0);
    s.send(S::SCI_STYLESETITALIC, style, (flags & 512) ? 1 : 0);
    s.send(S::SCI_STYLESETUNDERLINE, style, ((flags & 4) && !(flags & 512)) ? 1 : 0);
  }
}

void SetEditorFont(Services& app, EditorView& ed) {
  // Flags 0 clear bold, italic and underline on the default style. SCI_STYLECLEARALL then copies
  // the default style into every style, wiping per-style colours, so ApplyEditorColours has to run
  // after this.
  SetEditorStyle(ed, S::STYLE_DEFAULT, app.settings().fontName, app.settings().fontSize, 0);
  const Sci s = ed.sci();
  s.send(S::SCI_STYLECLEARALL);
  // A line is as tall as the font's ascent and descent, but in many fonts the
  // underscore and the descenders reach below the descent and would be cut by
  // the next line: give the lines the room for the lowest ink.
  QFont font(InstalledFamily(app.settings().fontName));
  font.setPointSize(std::max(app.settings().fontSize, 1));
  const QFontMetrics fm(font);
  const int lowest = fm.tightBoundingRect(QStringLiteral("_gjpqy|")).bottom();
  // The extra descent is reset so that SCI_TEXTHEIGHT measures the plain line height. With ascent
  // 12, lowest ink 4 and height 15 the lines get 12 + 4 + 1 - 15 = 2 extra pixels, and a negative
  // result gives 0.
  s.send(S::SCI_SETEXTRADESCENT, 0);
  const int height = static_cast<int>(s.send(S::SCI_TEXTHEIGHT, 0));
  s.send(S::SCI_SETEXTRADESCENT, std::max(0, fm.ascent() + lowest + 1 - height));
}

void SetEditorTabs(Services& app, EditorView& ed) {
  const Sci s = ed.sci();
  // A tab size below 1 is taken as 1, and indentation steps by the tab width.
  const int tab = std::max(app.settings().tabSize, 1);
  s.send(S::SCI_SETTABWIDTH, tab);
  s.send(S::SCI_SETINDENT, tab);
  s.send(S::SCI_SETUSETABS, app.settings().useSpacesForTabs ? 0 : 1);
}

void ApplyEditorColours(Services& app, EditorView& ed) {
  const Settings& st = app.settings();
  const ColourSettings& c = st.colours;
  auto colour = [&](ColourSlot slot) { return Rgb(ColourOf(c, slot)); };
  const Sci s = ed.sci();

  // Every style starts from the default colours.
  s.send(S::SCI_STYLESETBACK, S::STYLE_DEFAULT, colour(ColourSlot::DefaultBack));
  s.send(S::SCI_STYLECLEARALL);
  s.send(S::SCI_STYLESETFORE, S::STYLE_DEFAULT, colour(ColourSlot::DefaultFore));
  // Every clear copies the default style into all styles, so every per-style colour below has to
  // follow it.
  s.send(S::SCI_STYLECLEARALL);

  // The first argument 1 turns the custom selection colour on.
  s.send(S::SCI_SETSELBACK, 1, colour(ColourSlot::SelectedBack));
  s.send(S::SCI_SETSELFORE, 1, colour(ColourSlot::Selected));

  s.send(S::SCI_STYLESETBACK, S::STYLE_LINENUMBER, colour(ColourSlot::Margin));
  s.send(S::SCI_STYLESETFORE, S::STYLE_LINENUMBER, colour(ColourSlot::LineNumber));

  // kUnsetColour as the caret-line background turns the caret-line highlight off.
  if (ColourOf(c, ColourSlot::CaretBack) != kUnsetColour) {
    s.send(S::SCI_SETCARETLINEBACK, colour(ColourSlot::CaretBack));
    s.send(S::SCI_SETCARETLINEVISIBLE, 1);
  } else {
    s.send(S::SCI_SETCARETLINEVISIBLE, 0);
  }
  s.send(S::SCI_SETCARETFORE, colour(ColourSlot::Caret));

  s.send(S::SCI_STYLESETBACK, S::STYLE_CALLTIP, colour(ColourSlot::CallTipBack));
  s.send(S::SCI_STYLESETFORE, S::STYLE_CALLTIP, colour(ColourSlot::CallTip));

  s.send(S::SCI_MARKERSETBACK, 0, colour(ColourSlot::Margin));
  s.send(S::SCI_MARKERSETFORE, 0, colour(ColourSlot::Bookmark));

  s.send(S::SCI_SETFOLDMARGINCOLOUR, 1, colour(ColourSlot::Margin));
  s.send(S::SCI_SETFOLDMARGINHICOLOUR, 1, colour(ColourSlot::Margin));

  // Seven markers take the fold-marker background, and four of them also take the margin colour as
  // their foreground.
  for (int marker : {31, 30, 29, 28, 25, 26, 27})
    s.send(S::SCI_MARKERSETBACK, marker, colour(ColourSlot::FoldmarkerBack));
  for (int marker : {31, 30, 25, 26}) s.send(S::SCI_MARKERSETFORE, marker, colour(ColourSlot::Margin));

  // A fixed colour, not one read from the colour settings.
  s.send(S::SCI_STYLESETBACK, S::STYLE_INDENTGUIDE, 0xCBCBCB);

  for (const WordStyleLook& look : WordStyleLooks(c, st.colour != 0)) {
    s.send(S::SCI_STYLESETBOLD, look.style, look.bold ? 1 : 0);
    s.send(S::SCI_STYLESETITALIC, look.style, look.italic ? 1 : 0);
    // A look without a foreground keeps the default foreground copied in by the clear above.
    if (look.fore) s.send(S::SCI_STYLESETFORE, look.style, Rgb(*look.fore));
  }

  s.send(S::SCI_STYLESETCASE, 1, KeywordCaseMode(st.upperCase));

  s.send(S::SCI_SETWHITESPACESIZE, st.whiteSpaceMarkersSize);
  s.send(S::SCI_SETMARGINWIDTHN, 1, 20);
  s.send(S::SCI_MARKERDEFINE, 0, S::SC_MARK_ARROWS);

  // This also re-sends the tab settings, which ApplyEditorSettings has already applied.
  SetEditorTabs(app, ed);
  s.send(S::SCI_SETBACKSPACEUNINDENTS, 1);
}

void ApplyEditorSettings(Services& app, EditorView& ed) {
  const Settings& st = app.settings();
  const Sci s = ed.sci();
  SetEditorFont(app, ed);
  SetEditorTabs(app, ed);
  // A parked editor keeps wrapping off until it is shown.
  s.send(S::SCI_SETWRAPMODE, ed.isHidden() ? S::SC_WRAP_NONE : WrapModeOf(st.wordWrap));
  s.send(S::SCI_SETWRAPVISUALFLAGS, S::SC_WRAPVISUALFLAG_END | S::SC_WRAPVISUALFLAG_START);
  ApplyEditorColours(app, ed);
  Check(app, Item::SyntaxColouring, st.colour != 0);
  ApplyIndentGuides(st, s);
  Check(app, Item::IndentGuides, st.showIndent != 0);
  ApplyEdge(st, s);
  // This sets the keyword case on every editor, not only on `ed`.
  ApplyKeywordCase(app);
  ShowLineNumbersIn(app, ed, st.lineNumbers != 0);
  // A document keeps the line ends of its file; only an empty editor (a new
  // document) takes the mode of the settings.
  if (s.length() == 0) s.send(S::SCI_SETEOLMODE, EolModeOf(st.lineEndingsMode));
  // The check marks follow the setting even when this editor keeps the line ends of its file.
  Check(app, Item::DosLineEndings, st.lineEndingsMode == 0);
  Check(app, Item::UnixLineEndings, st.lineEndingsMode == 1);
  ApplyViewEol(st, s);
  Check(app, Item::ShowLineEndings, st.showLineEndings != 0);
  ApplyViewWhiteSpace(st, s);
  Check(app, Item::MarkSpaces, st.whiteSpaceMarkers != 0);
  Check(app, Item::AutoIndent, st.autoIndent != 0);
  Check(app, Item::ShowColumn, st.showColumnMarker != 0);
}

void PrepareShownEditor(Services& app, EditorView& ed) {
  ed.sci().send(S::SCI_SETWRAPMODE, WrapModeOf(app.settings().wordWrap));
}

// A parked editor is kept unwrapped; PrepareShownEditor gives it the wrap setting again when it is
// shown.
void PrepareParkedEditor(Services&, EditorView& ed) {
  ed.sci().send(S::SCI_SETWRAPMODE, S::SC_WRAP_NONE);
}

// ChooseFontSize picks the size and its menu item, and only that item in FontSmall..FontBiggest is
// checked. The size is stored before the current editor is restyled, and then the toolkit's editor
// font is loaded at that size.
void SetEditorFontSize(Services& app, int size) {
  const FontSizeChoice choice = ChooseFontSize(size);
  for (int item = +Item::FontSmall; item <= +Item::FontBiggest; ++item) SetItemChecked(app, item, item == choice.item);
  app.settings().fontSize = choice.size;
  if (EditorView* ed = CurrentEditor(app)) ApplyEditorSettings(app, *ed);
  app.toolkit().loadFont(+FontId::Editor, app.settings().fontName, choice.size, true);
}

void SetFontSizeItem(Services& app, int item) {
  SetEditorFontSize(app, FontSizeForItem(item));
}

void SetLineNumbersShown(Services& app, bool on) {
  // With no current editor, only the check mark changes.
  if (EditorView* ed = CurrentEditor(app))
    ShowLineNumbersIn(app, *ed, on);
  else
    Check(app, Item::PhysicalLineNumbers, on);
}

void ApplyKeywordCase(Services& app) {
  const int mode = KeywordCaseMode(app.settings().upperCase);
  ForEachEditor(app, [&](EditorView& ed) { ed.sci().send(S::SCI_STYLESETCASE, 1, mode); });
  SetItemText(app, +Item::CapitalizeKeywords, KeywordCaseItemText(mode));
  Check(app, Item::CapitalizeKeywords, mode != 0);
}

void SetLineEndingMode(Services& app, int mode) {
  // Any mode other than 1 is stored as 0, so 2 becomes 0; the check marks without an editor follow
  // the same rule.
  app.settings().lineEndingsMode = mode == 1 ? 1 : 0;
  if (EditorView* ed = CurrentEditor(app)) {
    ApplyLineEndingMode(app, *ed);
  } else {
    Check(app, Item::DosLineEndings, mode != 1);
    Check(app, Item::UnixLineEndings, mode == 1);
  }
}

void SetLineEndMode(Services& app, int mode) {
  const TimedCommand timed(app);
  SetLineEndingMode(app, mode);
}

void ViewToggle(Services& app, int item) {
  Settings& st = app.settings();
  // Any nonzero value becomes 0 and 0 becomes 1, so a stored 2 flips to 0.
  auto flip = [](int& value) { value = value != 0 ? 0 : 1; };
  switch (static_cast<Item>(item)) {
    case Item::SyntaxColouring:
      flip(st.colour);
      ForEachEditor(app, [&](EditorView& ed) { ApplyEditorColours(app, ed); });
      Check(app, Item::SyntaxColouring, st.colour != 0);
      break;
    case Item::CapitalizeKeywords: {
      // The display changes; the text does not.
      const TimedCommand timed(app);
      // Cycles through modes 0 to 3: from mode 3 the next is (3 + 1) % 4 = 0.
      st.upperCase = (KeywordCaseMode(st.upperCase) + 1) % 4;
      ApplyKeywordCase(app);
      break;
    }
    case Item::MarkSpaces:
      flip(st.whiteSpaceMarkers);
      ForEachEditor(app, [&](EditorView& ed) { ApplyViewWhiteSpace(st, ed.sci()); });
      Check(app, Item::MarkSpaces, st.whiteSpaceMarkers != 0);
      break;
    case Item::ShowLineEndings:
      flip(st.showLineEndings);
      ForEachEditor(app, [&](EditorView& ed) { ApplyViewEol(st, ed.sci()); });
      Check(app, Item::ShowLineEndings, st.showLineEndings != 0);
      break;
    case Item::IndentGuides:
      flip(st.showIndent);
      ForEachEditor(app, [&](EditorView& ed) { ApplyIndentGuides(st, ed.sci()); });
      Check(app, Item::IndentGuides, st.showIndent != 0);
      break;
    // Only the setting and its check mark change; no editor is sent anything.
    case Item::AutoIndent:
      flip(st.autoIndent);
      Check(app, Item::AutoIndent, st.autoIndent != 0);
      break;
    case Item::ShowColumn:
      flip(st.showColumnMarker);
      ForEachEditor(app, [&](EditorView& ed) { ApplyEdge(st, ed.sci()); });
      Check(app, Item::ShowColumn, st.showColumnMarker != 0);
      break;
    case Item::PhysicalLineNumbers:
      // Only the current document's editor changes.
      flip(st.lineNumbers);
      SetLineNumbersShown(app, st.lineNumbers != 0);
      break;
    // Items that are not view toggles are ignored.
    default:
      break;
  }
}

// Mode 0 returns false without touching the text. Otherwise the selection, the scroll line and the
// closed folds are saved, the keywords are recased from the lexer's styles, and only the differing
// runs are replaced; false when nothing differed.
bool WriteKeywordCase(EditorView& ed, int mode) {
  if (KeywordCaseMode(mode) == 0) return false;
  const Sci s = ed.sci();
  WaitCursor wait(s);
  const Sci::Pos anchor = s.send(S::SCI_GETANCHOR);
  const Sci::Pos caret = s.currentPos();
  const Sci::Pos firstVisible = s.send(S::SCI_GETFIRSTVISIBLELINE);
  // Taken before the edit: any of these folds the replacements leave open are closed again below.
  const std::vector<Sci::Pos> folded = ContractedHeaders(s);

  // Styles exist only where the lexer has run: style the whole text first.
  RestyleFrom(&ed, 0);
  StyleUpTo(ed, s.length());
  const QByteArray text = GetEditorBytes(&ed);
  const QByteArray recased = RecaseKeywords(text, StyleBytes(s, 0, text.size()), mode);
  // No differing run means no undo step and no change to the selection or view.
  const std::vector<ByteRun> runs = DifferingRuns(text, recased);
  if (runs.empty()) return false;
  {
    // Equal lengths: every position, marker and fold stays where it was.
    UndoStep step(s);
    QuietChanges changes(ed);
    for (const ByteRun& r : runs) {
      const QByteArray part = recased.mid(r.start, r.end - r.start);
      s.send(S::SCI_SETTARGETRANGE, r.start, r.end);
      s.sendText(S::SCI_REPLACETARGET, part.size(), part.constData());
      // Each run is reported to QuietChanges as an insert of its own length at its start.
      changes.inserted(r.start, part.size());
    }
  }
  s.send(S::SCI_SETSEL, anchor, caret);
  // Only the headers that were closed before and are open now get contracted.
  for (Sci::Pos line : folded)
    if (s.send(S::SCI_GETFOLDEXPANDED, line)) s.send(S::SCI_FOLDLINE, line, S::SC_FOLDACTION_CONTRACT);
  s.send(S::SCI_SETFIRSTVISIBLELINE, firstVisible);
  return true;
}

// Writes the current keyword-case setting into the current document's text; it does nothing
// without a current editor.
void SaveKeywordCase(Services& app) {
  EditorView* ed = CurrentEditor(app);
  if (!ed) return;
  const TimedCommand timed(app);
  WriteKeywordCase(*ed, app.settings().upperCase);
}

void ForEachEditor(Services& app, const std::function<void(EditorView&)>& apply) {
  // The loop is inclusive, so maxTabs 3 visits four control numbers from FirstEditor; numbers with
  // no editor are skipped.
  for (int c = +ControlId::FirstEditor; c <= +ControlId::FirstEditor + app.settings().maxTabs; ++c)
    if (EditorView* ed = EditorOf(app.toolkit(), c)) apply(*ed);
}

}  // namespace vendle
