/*
 * Gives help-page text browsers an accessible text interface of their own, so screen readers get
 * plain text instead of the document's raw characters. ReadHelpPageToAssistiveTools installs a
 * factory once and tags the browser with a property. From then on, the factory answers for each
 * tagged browser with a HelpPageAccessible. That interface reads text through the browser's
 * QTextDocument and cursor, and swaps frame marks, separators and no-break spaces one for one, so
 * offsets still match document positions. TellFocusedLink reports the browser's current selection
 * and caret as accessibility events.
 */
#include "links/ui/help_page_accessible.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <tuple>

#include "platform/ui/accessible_units.h"

namespace vendle {
namespace {

// Frame start and end marks of the document; text() turns them into a tab (a row's later cell) or
// a line end.
constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;
// Only browsers carrying this property set to true get the custom interface from HelpPageFactory.
const char* const kHelpPageProperty = "vendle-help-page";

// Offsets are the document's positions, as the toolkit's text controls
// count them; each mark of the document is one character of the text read.
class HelpPageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  // The role is EditableText, which screen readers treat as a text field; state() then marks it
  // read-only.
  explicit HelpPageAccessible(QTextBrowser* browser) : QAccessibleWidget(browser, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QAccessible::State state() const override {
    QAccessible::State st = QAccessibleWidget::state();
    st.readOnly = true;
    st.multiLine = true;
    st.selectableText = true;
    return st;
  }

  // Only one selection exists, the browser cursor's, so index 0 is the only one that reports a
  // range.
  int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    const QTextCursor c = browser()->textCursor();
    *start = *end = 0;
    if (index == 0 && c.hasSelection()) {
      *start = c.selectionStart();
      *end = c.selectionEnd();
    }
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override {
    QTextCursor c = browser()->textCursor();
    c.clearSelection();
    browser()->setTextCursor(c);
  }
  // The index is ignored and both ends are clamped; an anchor after the position gives a backward
  // selection.
  void setSelection(int, int start, int end) override {
    QTextCursor c = browser()->textCursor();
    c.setPosition(clamped(start));
    c.setPosition(clamped(end), QTextCursor::KeepAnchor);
    browser()->setTextCursor(c);
  }
  int cursorPosition() const override { return browser()->textCursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor c = browser()->textCursor();
    c.setPosition(clamped(position));
    browser()->setTextCursor(c);
  }

  // QTextDocument's count includes the final paragraph separator, which is dropped so the last
  // offset is the text's end.
  int characterCount() const override { return browser()->document()->characterCount() - 1; }
  // Clamps both ends and returns empty when start is not before end.
  QString text(int start, int end) const override {
    start = clamped(start);
    end = clamped(end);
    if (start >= end) return QString();
    QTextCursor c(browser()->document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    QString out = c.selectedText();
    // Each replacement swaps one character for one, so index i still matches document position
    // start + i.
    for (qsizetype i = 0; i < out.size(); ++i) {
      switch (out[i].unicode()) {
        case kFrameStart: out[i] = startsCellOfRow(start + int(i)) ? u'\t' : u'\n'; break;
        case kFrameEnd:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator: out[i] = u'\n'; break;
        case QChar::Nbsp: out[i] = u' '; break;
        default: break;
      }
    }
    return out;
  }

  // Builds the whole text on each call, so unit bounds come from the same mapped text that is
  // returned.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const QString all = text(0, characterCount());
    const auto [a, b] = UnitAt(all, std::clamp<int>(offset, 0, int(all.size())), type);
    *start = a;
    *end = b;
    return all.mid(a, b - a);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const QString all = text(0, characterCount());
    const auto unitAt = [&](int at) { return UnitAt(all, at, type); };
    // The step back passes over a whole surrogate pair: when the character before `at` is a low
    // surrogate, it moves two positions.
    std::tie(*start, *end) = UnitBefore(std::clamp<int>(offset, 0, int(all.size())), unitAt,
                                        [&all](int at) { return at > 1 && all[at - 1].isLowSurrogate() ? at - 2 : at - 1; });
    return all.mid(*start, *end - *start);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const QString all = text(0, characterCount());
    const int size = int(all.size());
    const auto unitAt = [&](int at) { return UnitAt(all, at, type); };
    std::tie(*start, *end) = UnitAfter(std::clamp<int>(offset, 0, size), size, unitAt);
    return all.mid(*start, *end - *start);
  }

  // Width is the gap to the next caret on the same line and same top; at a line end it falls back
  // to the caret's width, at least 1.
  QRect characterRect(int offset) const override {
    QTextCursor c(browser()->document());
    c.setPosition(clamped(offset));
    const QRect at = browser()->cursorRect(c);
    int width = at.width();
    if (c.movePosition(QTextCursor::NextCharacter)) {
      const QRect next = browser()->cursorRect(c);
      if (next.top() == at.top() && next.left() > at.left()) width = next.left() - at.left();
    }
    return QRect(browser()->viewport()->mapToGlobal(at.topLeft()), QSize(std::max(width, 1), at.height()));
  }
  // Points outside the viewport give -1 rather than the nearest position.
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint p = browser()->viewport()->mapFromGlobal(point);
    if (!browser()->viewport()->rect().contains(p)) return -1;
    return browser()->cursorForPosition(p).position();
  }
  // Scrolls so the start's caret top reaches the viewport's top; the end is ignored.
  void scrollToSubstring(int start, int) override {
    QTextCursor c(browser()->document());
    c.setPosition(clamped(start));
    const QRect r = browser()->cursorRect(c);
    browser()->verticalScrollBar()->setValue(browser()->verticalScrollBar()->value() + r.top());
  }
  // No text attributes are reported: an empty range at the clamped offset.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = clamped(offset);
    return QString();
  }

 private:
  QTextBrowser* browser() const { return static_cast<QTextBrowser*>(widget()); }
  int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

  // A frame mark before a table cell that is not its row's first.
  bool startsCellOfRow(int position) const {
    QTextCursor c(browser()->document());
    // The mark stands just before the cell, so the cell is read one position on, kept within the
    // text.
    c.setPosition(std::min(position + 1, characterCount()));
    const QTextTable* table = c.currentTable();
    return table && table->cellAt(c).column() > 0;
  }

  // The unit of `type` at `offset` of `text`: at the end, the last one.
  static std::pair<int, int> UnitAt(const QString& text, int offset, QAccessible::TextBoundaryType type) {
    // Example for lines: in "ab\ncd" at offset 4, from = lastIndexOf('\n', 3) + 1 = 3 and no later
    // '\n' gives to = 5, so the unit is "cd". At offset 2 the unit is "ab\n".
    const int size = int(text.size());
    switch (type) {
      case QAccessible::NoBoundary: return {0, size};
      case QAccessible::CharBoundary: {
        if (offset >= size) return {size, size};
        const bool pair = text[offset].isHighSurrogate() && offset + 1 < size && text[offset + 1].isLowSurrogate();
        return {offset, offset + (pair ? 2 : 1)};
      }
      case QAccessible::LineBoundary:
      case QAccessible::ParagraphBoundary: {
        const int from = offset > 0 ? int(text.lastIndexOf(u'\n', offset - 1)) + 1 : 0;
        const qsizetype lf = text.indexOf(u'\n', offset);
        const int to = lf < 0 ? size : int(lf) + 1;
        return {from, to};
      }
      case QAccessible::WordBoundary:
      case QAccessible::SentenceBoundary: break;
    }
    // Word and sentence units are left to FinderUnitAt.
    return FinderUnitAt(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence,
                        text, offset);
  }
};

// Null for other widgets lets the next factory, or the toolkit's own, answer.
QAccessibleInterface* HelpPageFactory(const QString&, QObject* object) {
  auto* browser = qobject_cast<QTextBrowser*>(object);
  return browser && browser->property(kHelpPageProperty).toBool() ? new HelpPageAccessible(browser) : nullptr;
}

}  // namespace

void ReadHelpPageToAssistiveTools(QTextBrowser* browser) {
  // The static initializer installs the factory only once per process, however many browsers are
  // set up.
  static const bool installed = [] {
    QAccessible::installFactory(&HelpPageFactory);
    return true;
  }();
  (void)installed;
  browser->setProperty(kHelpPageProperty, true);
  // One the toolkit made while the browser was built answers for it otherwise.
  if (QAccessible::isActive()) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(browser);
    if (iface && !dynamic_cast<HelpPageAccessible*>(iface))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
  }
}

void TellFocusedLink(QTextBrowser* browser) {
  const QTextCursor c = browser->textCursor();
  if (!QAccessible::isActive() || !c.hasSelection()) return;
  // The selection event comes first, then the caret event, both at the current cursor.
  QAccessibleTextSelectionEvent selected(browser, c.selectionStart(), c.selectionEnd());
  selected.setCursorPosition(c.position());
  QAccessible::updateAccessibility(&selected);
  QAccessibleTextCursorEvent moved(browser, c.position());
  QAccessible::updateAccessibility(&moved);
}

}  // namespace vendle
