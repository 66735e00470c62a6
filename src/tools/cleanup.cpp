// The clean-up text rules.
#include "tools/cleanup.h"

#include <algorithm>

#include "editor/ascii_convert.h"
#include "editor/editing_lines.h"
#include "editor/editor_text.h"
#include "platform/text_lines.h"
#include "platform/text_trim.h"
#include "tools/formatter.h"

namespace vendle {
namespace {

QList<QStringView> DocumentLines(QStringView text) {
  QList<QStringView> lines = LineTexts(text);
  if (lines.isEmpty()) lines.append(QStringView());
  return lines;
}

// The column (0-based) of the first "'" outside a string; -1 when none.
qsizetype CommentStart(QStringView line) {
  bool inString = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == u'"')
      inString = !inString;
    else if (line[i] == u'\'' && !inString)
      return i;
  }
  return -1;
}

QStringView LeadingWhitespace(QStringView line) {
  qsizetype n = 0;
  while (n < line.size() && (line[n] == u' ' || line[n] == u'\t')) ++n;
  return line.left(n);
}

template <class F>
QString JoinRebuilt(const QStringList& lines, QStringView lineEnd, F&& rebuild) {
  QString out;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) out += lineEnd;
    out += rebuild(lines[i]);
  }
  return out;
}

}  // namespace

QString RemoveIndentsText(QStringView text) {
  QString out;
  out.reserve(text.size() + 1);
  for (const QString& line : SplitLinesToList(text)) {
    out += TrimSpaces(QStringView(line).sliced(LeadingWhitespace(line).size()));
    out += u'\n';
  }
  return out;
}

QString RemoveBlankLinesText(QStringView text) {
  QString out;
  out.reserve(text.size() + 1);
  for (QStringView line : DocumentLines(text)) {
    if (TrimSpaces(line).isEmpty()) continue;
    out += line;
    out += u'\n';
  }
  return out;
}

QString RemoveCommentsText(QStringView text, bool preserveFirstLine) {
  QString out;
  out.reserve(text.size() + 1);
  bool first = true;
  for (QStringView line : DocumentLines(text)) {
    const qsizetype cut = (first && preserveFirstLine) ? -1 : CommentStart(line);
    out += cut < 0 ? line : line.left(cut);
    out += u'\n';
    first = false;
  }
  return out;
}

QString AsciiText(QStringView text, int* questioned) {
  QString out;
  out.reserve(text.size());
  int count = 0;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    const QStringView line = text.sliced(start, end - start);
    QString ascii = ConvertToAscii(line);
    if (ascii.size() > std::max(kLongestBasicLine, line.size())) {
      ascii = line.toString();
      for (QChar& c : ascii)
        if (c.unicode() >= 128) c = u'?';
      ++count;
    }
    out += ascii;
    qsizetype next = std::min(end + 1, text.size());
    if (next < text.size() && text[end] == u'\r' && text[next] == u'\n') ++next;
    out += text.sliced(end, next - end);
    start = next;
  }
  if (questioned) *questioned = count;
  return out;
}

QString ConvertCStyleCommentLines(const QStringList& lines, QStringView lineEnd) {
  bool inBlock = false;
  // The comment mark in front, without a line longer than MMBasic reads
  // where the line was within it: a blank less, or the line in two.
  auto comment = [&](const QString& raw, const QString& line) {
    const qsizetype limit = std::max(kLongestBasicLine, raw.size());
    if (line.size() + 2 <= limit) return QStringLiteral("' ") + line;
    if (line.size() + 1 <= limit) return u'\'' + line;
    return u'\'' + line.left(limit - 1) + lineEnd.toString() + u'\'' + line.sliced(limit - 1);
  };
  return JoinRebuilt(lines, lineEnd, [&](const QString& raw) {
    const QString line = TrimSpaces(raw).toString();
    const QString probe = line + u' ';
    const bool closes = probe.contains(u"*/ ");
    if (inBlock || probe.startsWith(u"/*")) {
      inBlock = !closes;
      return comment(raw, line);
    }
    if (probe.startsWith(u"//")) return comment(raw, line);
    return raw;
  });
}

QString WrapCommentLine(QStringView line, const WrapOptions& options) {
  const qsizetype w = options.column;
  if (line.size() <= w) return line.toString();
  const qsizetype comment = CommentStart(line);
  if (comment < 0) return line.toString();
  const qsizetype p = comment + 1;  // columns are 1-based
  if (p >= w - 20) return line.toString();
  // The last blank in columns W - 10 .. W; the first part is columns 1 .. q.
  qsizetype q = 0;
  for (qsizetype col = std::min<qsizetype>(w, line.size()); col >= std::max<qsizetype>(w - 10, 1); --col) {
    if (line[col - 1] == u' ') {
      q = col;
      break;
    }
  }
  // A blank at q is written again behind the new "'"; without one the
  // continuation starts after column W, so no character is written twice.
  // A cut after column W inside a pair of UTF-16 units moves before the pair.
  const qsizetype cut = w < line.size() && line[w - 1].isHighSurrogate() && line[w].isLowSurrogate() ? w - 1 : w;
  const qsizetype restFrom = q > 0 ? q - 1 : cut;
  if (q == 0) q = cut;
  const QString mark = (options.align && p >= 2 ? IndentToColumn(int(p - 1), options.useSpaces, options.tabSize)
                                                : LeadingWhitespace(line).toString()) +
                       u'\'';
  QString out = line.left(q).toString();
  out += options.lineEnd;
  out += mark;
  out += line.sliced(restFrom);
  return out;
}

QString WrapCommentLines(const QStringList& lines, const WrapOptions& options) {
  return JoinRebuilt(lines, options.lineEnd, [&](const QString& line) { return WrapCommentLine(line, options); });
}

}  // namespace vendle
