#include "platform/message_fit.h"

#include <QStringList>
#include <algorithm>

#include "platform/text_lines.h"

namespace vendle {
namespace {

// A single line may take this many rows before it is cut.
constexpr int kRowsPerLine = 3;

int RowsOf(qsizetype length, int columns) {
  return int(std::max<qsizetype>(1, (length + columns - 1) / columns));
}

// A run without a space cannot wrap and widens the box: one wider than
// `widest` is broken into pieces of that size. Returns the rows the line takes.
int BreakLongWords(QString& line, int columns, int widest) {
  QString out;
  qsizetype run = 0;
  for (const QChar c : line) {
    if (c.isSpace()) {
      run = 0;
    } else if (run == widest) {
      out += u'\n';
      run = 0;
    }
    if (!c.isSpace()) ++run;
    out += c;
  }
  line = out;
  int rows = 0;
  for (const QStringView piece : QStringView(line).split(u'\n')) rows += RowsOf(piece.size(), columns);
  return rows;
}

}  // namespace

FittedMessage FitMessage(const QString& text, MessageRoom room) {
  const int columns = std::max(room.columns, 10);
  const int rows = std::max(room.rows, 2);
  const int widest = std::max(room.widest, columns);
  QStringList lines;
  for (const QStringView line : LineTexts(text)) lines.append(line.toString());
  // The rows kept for the line that says how many more there are.
  const int countRows = RowsOf(QStringLiteral("… and %1 more").arg(lines.size()).size(), columns);
  FittedMessage fit;
  QStringList shown;
  int used = 0;
  qsizetype taken = 0;
  for (; taken < lines.size(); ++taken) {
    QString line = lines[taken];
    if (line.size() > qsizetype(columns) * kRowsPerLine) {
      qsizetype keep = qsizetype(columns) * kRowsPerLine - 1;
      if (line.at(keep - 1).isHighSurrogate()) --keep;
      line = line.left(keep) + u'…';
      fit.cut = true;
    }
    const int need = BreakLongWords(line, columns, widest);
    const bool last = taken + 1 == lines.size();
    if (used + need > (last ? rows : rows - countRows)) break;
    used += need;
    shown.append(line);
  }
  const auto more =
      std::count_if(lines.begin() + taken, lines.end(), [](const QString& l) { return !l.trimmed().isEmpty(); });
  if (more > 0) {
    fit.cut = true;
    while (!shown.isEmpty() && shown.back().trimmed().isEmpty()) shown.removeLast();
    shown.append(QStringLiteral("… and %1 more").arg(more));
  }
  fit.text = shown.join(u'\n');
  return fit;
}

}  // namespace vendle
