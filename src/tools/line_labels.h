// Line numbers to labels: a numbered program becomes one without numbers,
// each jump to a line number going to a label that stands on a line of its
// own before the target line. Texts are UTF-16.
#pragma once

#include <QString>
#include <QStringView>

namespace vendle {

// The converted program, every line ending with LF; a text in which no line
// carries a number, or whose numbers are kept (below), comes back
// unchanged. `prefix` + a line's number is the label made for it ("_LBL"
// when the prefix does not start a name). A numbered line holding
// "'Name: ..." is jumped to under Name when Name is a label name (a letter,
// then letters, digits, "_" or "."), none of `keywords` (" w1 w2 ... ") and
// no label of another line. String literals, comments and the text after
// REM are never changed; in a CSUB, CFUNCTION or DEFINEFONT block a line
// starting with a word of eight hexadecimal digits is data and keeps its
// digits.
QString LineNumbersToLabels(QStringView text, const QString& prefix, QStringView keywords);

struct LineLabelsResult {
  QString text;  // the converted program, or `text` as it stands when kept
  // Why the numbers were kept ("" when converted): a jump or RESTORE target
  // that is not a decimal line number nor a label of the program (a
  // variable, an expression, &H, &O or &B), or a line the labels would take
  // past the longest line MMBasic reads. A literal target names the line
  // of its value ("003" is line 3).
  QString kept;
  int keptLine = 0;  // 1-based line of the reason
};
LineLabelsResult ConvertLineNumbersToLabels(QStringView text, const QString& prefix, QStringView keywords);

}  // namespace vendle
