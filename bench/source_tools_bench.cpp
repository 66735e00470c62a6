// The ATTiny toggle (both directions) and line numbers to labels on numbered
// programs of 1 MB and 10 MB with a jump on every third line, each against
// the floor of splitting the same text into lines in the same run. The
// conversions should grow with the text: 10 MB at about 10 times 1 MB.
// Then the crunch of real programs with the shipped ATTiny keywords: the
// corpus concatenated, and a 10 MB program made from it.
#include <QFile>
#include <QString>
#include <cstdio>
#include <functional>

#include "bench_timing.h"
#include "corpus_programs.h"
#include "editor/syntax_tkn.h"
#include "platform/text_lines.h"
#include "tools/attiny_numbering.h"
#include "tools/line_labels.h"

using namespace vendle;

namespace {

const char16_t kKeywords[] =
    u" PRINT INPUT IF THEN ELSE GOTO GOSUB RETURN FOR TO STEP NEXT LET REM END PAUSE POKE PEEK SETPIN PIN PWM "
    u"ADC AND DO LOOP WHILE UNTIL OR NOT RESTORE DATA READ SETTICK ";

// Numbered lines 10, 20, ...; every third line jumps to a line some way
// back or ahead, the others hold strings, comments and arithmetic.
QString Program(qsizetype bytes) {
  QString t;
  t.reserve(bytes + 64);
  for (qint64 n = 1; t.size() < bytes; ++n) {
    const qint64 number = n * 10;
    switch (n % 3) {
      case 0:
        t += QStringLiteral("%1 IF A>%2 THEN %3 ELSE %4\r\n").arg(number).arg(n % 7).arg(((n * 7) % (n + 5)) * 10 + 10)
                 .arg(number + 10);
        break;
      case 1:
        t += QStringLiteral("%1 PRINT \"Value. = ;\";A ' show it\r\n").arg(number);
        break;
      default:
        t += QStringLiteral("%1 FOR I=1 TO 10 STEP 2:A=A+I*2:NEXT I\r\n").arg(number);
        break;
    }
  }
  return t;
}

double Ms(const std::function<void()>& f) { return bench::BestMs(f); }

// The shipped dialect: the keyword lines of ATTiny.tkn after its title.
AtTinyDialect ShippedDialect() {
  QFile f(QStringLiteral(VENDLE_SOURCE_DIR "/resources/data/ATTiny.tkn"));
  if (!f.open(QIODevice::ReadOnly)) return AtTinyDialect::From(kKeywords, BuildAtTinyAbbreviations(kKeywords));
  QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
  lines.removeFirst();
  const QString keywords = u' ' + lines.join(u' ').simplified() + u' ';
  return AtTinyDialect::From(keywords, BuildAtTinyAbbreviations(keywords));
}

void CorpusRows() {
  QString corpus;
  for (const test::CorpusFile& f : test::CorpusFiles()) {
    corpus += f.text;
    if (!corpus.endsWith(u'\n')) corpus += u'\n';
  }
  if (corpus.isEmpty()) {
    std::printf("(no corpus: its rows are left out)\n");
    return;
  }
  const AtTinyDialect dialect = ShippedDialect();
  std::printf("\nreal programs   %9s %10s %8s %8s %10s %8s\n", "split ms", "crunch ms", "ratio", "MB/s", "number ms",
              "ratio");
  const struct {
    const char* name;
    QString text;
  } rows[] = {{"corpus", corpus}, {"10 MB of it", QString::fromLatin1(test::CorpusProgram(10 << 20))}};
  for (const auto& row : rows) {
    const double split = Ms([&] { volatile qsizetype n = SplitLines(row.text).size(); (void)n; });
    QString crunched;
    const double crunch = Ms([&] { crunched = ConvertAtTinyProgram(row.text, AtTinyForm::Crunched, 10, dialect); });
    const double number = Ms([&] { ConvertAtTinyProgram(row.text, AtTinyForm::Numbered, 10, dialect); });
    std::printf("%-15s %9.1f %10.1f %8.1f %8.1f %10.1f %8.1f   (%.2f MB)\n", row.name, split, crunch, crunch / split,
                row.text.size() / 1048576.0 / (crunch / 1000), number, number / split, row.text.size() / 1048576.0);
  }
}

}  // namespace

int main() {
  const AtTinyDialect dialect = AtTinyDialect::From(kKeywords, BuildAtTinyAbbreviations(kKeywords));
  std::printf("%-6s %9s %10s %8s %10s %8s %10s %8s\n", "size", "split ms", "number ms", "ratio", "crunch ms",
              "ratio", "labels ms", "ratio");
  double first[3] = {0, 0, 0};
  for (int mb : {1, 10}) {
    const QString program = Program(qsizetype(mb) * 1024 * 1024);
    qsizetype lines = 0;
    const double split = Ms([&] { lines = SplitLines(program).size(); });
    QString numbered, crunched, labelled;
    const double number = Ms([&] { numbered = ConvertAtTinyProgram(program, AtTinyForm::Numbered, 10, dialect); });
    const double crunch = Ms([&] { crunched = ConvertAtTinyProgram(numbered, AtTinyForm::Crunched, 10, dialect); });
    const double labels = Ms([&] { labelled = LineNumbersToLabels(program, QStringLiteral("_LBL"), kKeywords); });
    std::printf("%3d MB %9.1f %10.1f %8.1f %10.1f %8.1f %10.1f %8.1f   (%lld lines)\n", mb, split, number,
                number / split, crunch, crunch / split, labels, labels / split, static_cast<long long>(lines));
    if (mb == 1) {
      first[0] = number;
      first[1] = crunch;
      first[2] = labels;
    } else {
      std::printf("10 MB / 1 MB: number %.1f, crunch %.1f, labels %.1f\n", number / first[0], crunch / first[1],
                  labels / first[2]);
    }
    // The round trip keeps every line: a wrong result would make the times meaningless.
    if (ConvertAtTinyProgram(crunched, AtTinyForm::Numbered, 10, dialect) != numbered)
      std::printf("round trip differs at %d MB\n", mb);
  }
  CorpusRows();
  return 0;
}
