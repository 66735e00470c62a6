#include "editor/ui/editor_accessible.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "platform/ui/accessible_units.h"

namespace vendle {
namespace {

using S = QsciScintillaBase;
using Pos = Sci::Pos;

void EnsureIndex(const Sci& s) {
  if (!(s.send(S::SCI_GETLINECHARACTERINDEX) & S::SC_LINECHARACTERINDEX_UTF32))
    s.send(S::SCI_ALLOCATELINECHARACTERINDEX, S::SC_LINECHARACTERINDEX_UTF32);
}

QString Rgb(Pos colour) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(colour & 0xff).arg((colour >> 8) & 0xff).arg((colour >> 16) & 0xff);
}

// A style's look as "name:value;" pairs, in the names the toolkit's own
// text controls use.
QString StyleAttributes(const Sci& s, int style) {
  QByteArray family(int(s.sendPtr(S::SCI_STYLEGETFONT, std::uintptr_t(style), nullptr)) + 1, '\0');
  s.sendPtr(S::SCI_STYLEGETFONT, std::uintptr_t(style), family.data());
  QString name = QString::fromUtf8(family.constData());
  for (const QChar c : {u'\\', u':', u',', u'=', u';', u'"'}) name.replace(c, QStringLiteral("\\") + c);
  const bool italic = s.send(S::SCI_STYLEGETITALIC, std::uintptr_t(style)) != 0;
  const bool bold = s.send(S::SCI_STYLEGETWEIGHT, std::uintptr_t(style)) > 400;
  QString out;
  if (!name.isEmpty()) out += QStringLiteral("font-family:\"%1\";").arg(name);
  const Pos size = s.send(S::SCI_STYLEGETSIZEFRACTIONAL, std::uintptr_t(style)) / 100;
  if (size > 0) out += QStringLiteral("font-size:%1pt;").arg(size);
  out += QStringLiteral("font-weight:%1;font-style:%2;")
             .arg(QLatin1String(bold ? "bold" : "normal"), QLatin1String(italic ? "italic" : "normal"));
  out += QStringLiteral("background-color:%1;color:%2;")
             .arg(Rgb(s.send(S::SCI_STYLEGETBACK, std::uintptr_t(style))),
                  Rgb(s.send(S::SCI_STYLEGETFORE, std::uintptr_t(style))));
  return out;
}

// Offsets go to byte positions through the control's index of the lines'
// first characters, allocated when an assistive tool first asks: one line
// is counted at most, never the text from its start.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
 public:
  explicit EditorAccessible(EditorView* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    // The whole text is the text interface's; the value stays empty, so no
    // tool copies a large program for every change.
    if (t == QAccessible::Value) return QString();
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return QStringLiteral("Program");
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State st = QAccessibleWidget::state();
    st.editable = !sci().send(S::SCI_GETREADONLY);
    st.readOnly = !st.editable;
    st.multiLine = true;
    st.selectableText = true;
    return st;
  }

  // Selections: the control's non-empty ones, in its order.
  int selectionCount() const override {
    const Sci s = sci();
    int n = 0;
    const Pos count = s.send(S::SCI_GETSELECTIONS);
    for (Pos i = 0; i < count; ++i)
      if (s.send(S::SCI_GETSELECTIONNSTART, i) != s.send(S::SCI_GETSELECTIONNEND, i)) ++n;
    return n;
  }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    const Sci s = sci();
    const Pos count = s.send(S::SCI_GETSELECTIONS);
    for (Pos i = 0, n = 0; i < count; ++i) {
      const Pos a = s.send(S::SCI_GETSELECTIONNSTART, i);
      const Pos b = s.send(S::SCI_GETSELECTIONNEND, i);
      if (a == b) continue;
      if (n++ == index) {
        *start = offsetOf(a);
        *end = offsetOf(b);
        return;
      }
    }
  }
  void addSelection(int start, int end) override {
    if (selectionCount() == 0) {
      setSelection(0, start, end);
      return;
    }
    sci().send(S::SCI_ADDSELECTION, positionOf(end), positionOf(start));
  }
  void removeSelection(int) override { sci().send(S::SCI_SETEMPTYSELECTION, sci().currentPos()); }
  void setSelection(int, int start, int end) override {
    sci().send(S::SCI_SETSEL, positionOf(start), positionOf(end));
    sci().send(S::SCI_SCROLLCARET);
  }

  int cursorPosition() const override { return offsetOf(sci().currentPos()); }
  void setCursorPosition(int offset) override { sci().send(S::SCI_GOTOPOS, positionOf(offset)); }

  QString text(int start, int end) const override {
    const Pos a = positionOf(start);
    const Pos b = positionOf(end);
    return a < b ? AccessibleText(QString::fromUtf8(sci().range(a, b))) : QString();
  }
  int characterCount() const override { return offsetOf(sci().length()); }

  // Every kind of unit is answered here: the toolkit's default loops for
  // ever at the end offset.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const auto [a, b] = boundaryAt(positionOf(offset), type);
    return rangeText(a, b, start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const auto [a, b] = UnitBefore(
        positionOf(offset), [&](Pos pos) { return boundaryAt(pos, type); }, [&](Pos pos) { return before(pos, type); });
    return rangeText(a, b, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const auto [a, b] = UnitAfter(positionOf(offset), sci().length(), [&](Pos pos) { return boundaryAt(pos, type); });
    return rangeText(a, b, start, end);
  }

  // The cell of the character at `offset` on the screen. The characters of
  // a line end, and the end of the text, take a blank's width each after
  // the line's last character.
  QRect characterRect(int offset) const override {
    const Sci s = sci();
    const Pos pos = positionOf(offset);
    const Pos line = s.lineFromPosition(pos);
    const Pos lineEnd = s.lineEndPosition(line);
    const int blank = blankWidth();
    const Pos at = std::min(pos, lineEnd);
    int x = int(s.send(S::SCI_POINTXFROMPOSITION, 0, at));
    const int y = int(s.send(S::SCI_POINTYFROMPOSITION, 0, at));
    const int height = std::max(1, int(s.send(S::SCI_TEXTHEIGHT, line)));
    int width = 0;
    if (pos < lineEnd) {
      const Pos next = s.send(S::SCI_POSITIONAFTER, pos);
      if (s.send(S::SCI_POINTYFROMPOSITION, 0, next) == y) width = int(s.send(S::SCI_POINTXFROMPOSITION, 0, next)) - x;
    } else {
      x += int(pos - lineEnd) * blank;
    }
    if (width <= 0) width = blank;
    return QRect(editor()->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint p = editor()->viewport()->mapFromGlobal(point);
    if (!editor()->viewport()->rect().contains(p)) return -1;
    const Sci s = sci();
    Pos pos = s.send(S::SCI_CHARPOSITIONFROMPOINT, p.x(), p.y());
    if (pos < 0) return -1;
    // Right of a line's text: its line end's characters, then its end.
    const Pos line = s.lineFromPosition(pos);
    const Pos lineEnd = s.lineEndPosition(line);
    const int endX = int(s.send(S::SCI_POINTXFROMPOSITION, 0, lineEnd));
    if (pos == lineEnd && p.x() >= endX) {
      const Pos last = line + 1 < s.lineCount() ? s.positionFromLine(line + 1) - 1 : s.length();
      pos = std::min<Pos>(lineEnd + (p.x() - endX) / blankWidth(), last);
    }
    return offsetOf(pos);
  }
  void scrollToSubstring(int start, int end) override {
    sci().send(S::SCI_SCROLLRANGE, positionOf(end), positionOf(start));
  }
  // The style run of the character at `offset` within its line, in the
  // toolkit's own form, which its bus bridge turns into the bus's names.
  QString attributes(int offset, int* start, int* end) const override {
    const int count = characterCount();
    if (offset == -2) offset = cursorPosition();  // the caret, as some tools ask
    if (offset < 0 || offset >= count) offset = count - 1;  // the caret at the end reads the last character
    if (offset < 0) {
      *start = *end = 0;
      return QString();
    }
    const auto [a, b, style] = styleRun(positionOf(offset));
    *start = offsetOf(a);
    *end = offsetOf(b);
    return StyleAttributes(sci(), style);
  }

  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    const Sci s = sci();
    if (s.send(S::SCI_GETREADONLY)) return;
    s.send(S::SCI_SETTARGETRANGE, positionOf(start), positionOf(end));
    const QByteArray utf8 = text.toUtf8();
    s.sendPtr(S::SCI_REPLACETARGET, static_cast<std::uintptr_t>(utf8.size()), utf8.constData());
  }

 private:
  EditorView* editor() const { return static_cast<EditorView*>(widget()); }
  Sci sci() const { return editor()->sci(); }

  int blankWidth() const {
    return std::max(1, int(sci().sendText(S::SCI_TEXTWIDTH, S::STYLE_DEFAULT, " ")));
  }

  int offsetOf(Pos pos) const { return AccessibleOffset(sci(), pos); }

  Pos positionOf(int offset) const {
    EnsureIndex(sci());
    const Sci s = sci();
    if (offset <= 0) return 0;
    const Pos line = s.send(S::SCI_LINEFROMINDEXPOSITION, offset, S::SC_LINECHARACTERINDEX_UTF32);
    const Pos first = s.send(S::SCI_INDEXPOSITIONFROMLINE, line, S::SC_LINECHARACTERINDEX_UTF32);
    const Pos lineStart = s.positionFromLine(line);
    const Pos lineEnd = line + 1 < s.lineCount() ? s.positionFromLine(line + 1) : s.length();
    // Within the line only; past its end (or the text's) is its end.
    const Pos n = offset - first;
    if (n <= 0) return lineStart;
    const Pos pos = s.send(S::SCI_POSITIONRELATIVE, lineStart, n);
    return pos <= lineStart ? lineEnd : std::min(pos, lineEnd);
  }

  Pos lineEndWithBreak(Pos line) const {
    const Sci s = sci();
    return line + 1 < s.lineCount() ? s.positionFromLine(line + 1) : s.length();
  }

  // The unit of `type` that holds `pos`: a character, a word, a sentence of
  // its line, a line with its line end, the text. At the end, the last one.
  std::pair<Pos, Pos> boundaryAt(Pos pos, QAccessible::TextBoundaryType type) const {
    const Sci s = sci();
    const Pos length = s.length();
    switch (type) {
      case QAccessible::CharBoundary:
        return {pos, pos < length ? s.send(S::SCI_POSITIONAFTER, pos) : length};
      case QAccessible::WordBoundary: {
        // The run of the character's own class (word, blanks, punctuation,
        // line end), so the runs before and after touch it.
        if (length == 0) return {0, 0};
        const Pos at = pos < length ? pos : s.send(S::SCI_POSITIONBEFORE, length);
        const Pos next = s.send(S::SCI_POSITIONAFTER, at);
        return {s.send(S::SCI_WORDSTARTPOSITION, next, 0), s.send(S::SCI_WORDENDPOSITION, at, 0)};
      }
      case QAccessible::SentenceBoundary: return sentenceAt(pos);
      case QAccessible::NoBoundary: return {0, length};
      case QAccessible::LineBoundary:
      case QAccessible::ParagraphBoundary: break;
    }
    const Pos line = s.lineFromPosition(pos);
    return {s.positionFromLine(line), lineEndWithBreak(line)};
  }

  // Sentences end at a line's end too: a statement is a line, and the text
  // looked at stays one line long. At the end of the text, the last sentence.
  std::pair<Pos, Pos> sentenceAt(Pos pos) const {
    const Sci s = sci();
    const Pos line = s.lineFromPosition(pos);
    const Pos lineStart = s.positionFromLine(line);
    const Pos lineEnd = lineEndWithBreak(line);
    if (lineStart >= lineEnd) return {lineStart, lineEnd};
    const QString text = QString::fromUtf8(s.range(lineStart, lineEnd));
    // Code points and UTF-16 units of the line, one for one.
    std::vector<int> unitOf;
    unitOf.reserve(std::size_t(text.size()) + 1);
    for (int i = 0; i < text.size(); ++i) {
      if (i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) continue;
      unitOf.push_back(i);
    }
    unitOf.push_back(int(text.size()));
    const auto pointOf = [&unitOf](int unit) {
      return int(std::lower_bound(unitOf.begin(), unitOf.end(), unit) - unitOf.begin());
    };
    const Pos points = s.send(S::SCI_COUNTCHARACTERS, lineStart, pos);
    const int at = unitOf[std::size_t(std::clamp<Pos>(points, 0, Pos(unitOf.size()) - 1))];
    const auto [from, to] = FinderUnitAt(QTextBoundaryFinder::Sentence, text, at);
    const auto positionAt = [&](int unit) {
      const Pos p = s.send(S::SCI_POSITIONRELATIVE, lineStart, pointOf(unit));
      return unit == 0 ? lineStart : p <= lineStart ? lineEnd : std::min(p, lineEnd);
    };
    return {positionAt(from), positionAt(to)};
  }

  Pos before(Pos pos, QAccessible::TextBoundaryType type) const {
    const Sci s = sci();
    switch (type) {
      case QAccessible::LineBoundary:
      case QAccessible::ParagraphBoundary: return s.positionFromLine(s.lineFromPosition(pos) - 1);
      case QAccessible::NoBoundary: return 0;
      default: return s.send(S::SCI_POSITIONBEFORE, pos);
    }
  }

  struct Run {
    Pos start;
    Pos end;
    int style;
  };
  // The bytes around `pos` in its line that have its style.
  Run styleRun(Pos pos) const {
    const Sci s = sci();
    const Pos line = s.lineFromPosition(pos);
    const Pos lineStart = s.positionFromLine(line);
    const Pos lineEnd = lineEndWithBreak(line);
    StyleUpTo(*editor(), lineEnd);
    const int style = int(s.send(S::SCI_GETSTYLEAT, pos));
    // Pairs of a byte and its style, and two NULs.
    QByteArray styled(2 * (lineEnd - lineStart) + 2, '\0');
    struct {
      long cpMin;
      long cpMax;
      char* text;
    } tr{long(lineStart), long(lineEnd), styled.data()};
    s.sendPtr(S::SCI_GETSTYLEDTEXT, 0, &tr);
    const auto styleAt = [&](Pos p) {
      return int(static_cast<unsigned char>(styled.at(qsizetype(2 * (p - lineStart) + 1))));
    };
    Pos a = pos;
    while (a > lineStart && styleAt(a - 1) == style) --a;
    Pos b = pos;
    while (b < lineEnd && styleAt(b) == style) ++b;
    return {a, std::max(b, std::min(pos + 1, lineEnd)), style};
  }

  QString rangeText(Pos a, Pos b, int* start, int* end) const {
    *start = offsetOf(a);
    *end = offsetOf(b);
    return a < b ? AccessibleText(QString::fromUtf8(sci().range(a, b))) : QString();
  }
};

}  // namespace

int AccessibleOffset(const Sci& s, Sci::Pos pos) {
  EnsureIndex(s);
  pos = std::clamp<Pos>(pos, 0, s.length());
  const Pos line = s.lineFromPosition(pos);
  const Pos lineStart = s.positionFromLine(line);
  return int(s.send(S::SCI_INDEXPOSITIONFROMLINE, line, S::SC_LINECHARACTERINDEX_UTF32) +
             s.send(S::SCI_COUNTCHARACTERS, lineStart, pos));
}

QString AccessibleText(QString text) {
  text.replace(QChar(0), QChar(0x2400));
  return text;
}

void TellCaretMoves(EditorView& editor) {
  struct Told {
    int caret = -1;
    int selectionStart = 0;
    int selectionEnd = 0;
  };
  QObject::connect(&editor, &S::SCN_UPDATEUI, &editor, [&editor, told = Told{}](int updated) mutable {
    // Typing moves the caret with the text: a change of content only.
    if (!(updated & (S::SC_UPDATE_SELECTION | S::SC_UPDATE_CONTENT)) || !QAccessible::isActive()) return;
    const Sci s = editor.sci();
    const Pos caret = s.currentPos();
    const Pos a = s.send(S::SCI_GETSELECTIONSTART);
    const Pos b = s.send(S::SCI_GETSELECTIONEND);
    Told now;
    now.caret = AccessibleOffset(s, caret);
    now.selectionStart = a == caret ? now.caret : AccessibleOffset(s, a);
    now.selectionEnd = b == caret ? now.caret : AccessibleOffset(s, b);
    const bool selected = now.selectionStart != now.selectionEnd;
    const bool wasSelected = told.selectionStart != told.selectionEnd;
    if ((selected || wasSelected) &&
        (now.selectionStart != told.selectionStart || now.selectionEnd != told.selectionEnd)) {
      QAccessibleTextSelectionEvent ev(&editor, now.selectionStart, now.selectionEnd);
      ev.setCursorPosition(now.caret);
      QAccessible::updateAccessibility(&ev);
    }
    if (now.caret != told.caret) {
      QAccessibleTextCursorEvent ev(&editor, now.caret);
      QAccessible::updateAccessibility(&ev);
    }
    told = now;
  });
}

QAccessibleInterface* EditorAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("vendle::EditorView")) return nullptr;
  auto* editor = qobject_cast<EditorView*>(object);
  return editor ? new EditorAccessible(editor) : nullptr;
}

void InstallEditorAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&EditorAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace vendle
