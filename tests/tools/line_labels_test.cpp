// Line numbers to labels and the result path of the source tools, on plain
// text with a keyword list of the tests' own.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <random>

#include "editor/syntax_tkn.h"
#include "platform/text_lines.h"
#include "platform/text_values.h"
#include "program_meaning.h"
#include "qt_print.h"
#include "tools/line_labels.h"
#include "tools/result_path.h"

namespace vendle::test {
namespace {

const char16_t kKeywords[] = u" PRINT IF THEN ELSE GOTO GOSUB ON RETURN END REM RESTORE SETTICK SETPIN DATA LOOP ";

QString Labels(const char* text) {
  return LineNumbersToLabels(QString::fromUtf8(text), QStringLiteral("_LBL"), kKeywords);
}

struct LabelCase {
  const char* what;
  const char* text;
  const char* expected;
};

const LabelCase kLabelCases[] = {
    {"an empty document", "10\n", "\n"},
    {"blank lines only", "10\r\n  \n\n", "\n"},
    {"numbers go, lines without targets stay", "10 PRINT 1\n20 END\n", "PRINT 1\nEND\n"},
    {"THEN gets a GOTO and the target its label line", "10 IF A THEN 30\n20 END\n30 PRINT A\n",
     "IF A THEN GOTO _LBL30\nEND\n_LBL30:\nPRINT A\n"},
    {"GOTO and GOSUB", "10 GOSUB 30\n20 GOTO 10\n30 RETURN\n", "_LBL10:\nGOSUB _LBL30\nGOTO _LBL10\n_LBL30:\nRETURN\n"},
    {"every entry of an ON list", "10 ON X GOTO 30,40\n30 END\n40 END\n",
     "ON X GOTO _LBL30,_LBL40\n_LBL30:\nEND\n_LBL40:\nEND\n"},
    {"ELSE without GOTO", "10 IF A THEN PRINT ELSE 30\n30 END\n", "IF A THEN PRINT ELSE _LBL30\n_LBL30:\nEND\n"},
    {"a target followed by a colon", "10 GOTO 30:PRINT 1\n30 END\n", "GOTO _LBL30 :PRINT 1\n_LBL30:\nEND\n"},
    {"strings, comments and REM are never converted",
     "10 PRINT \"GOTO 30\" ' GOTO 30\n20 REM GOTO 30\n30 END\n",
     "PRINT \"GOTO 30\" ' GOTO 30\nREM GOTO 30\nEND\n"},
    {"a comma in a string is no list comma", "10 ON X GOSUB 30: PRINT \"a,b\", 30\n30 END\n",
     "ON X GOSUB _LBL30 : PRINT \"a,b\", 30\n_LBL30:\nEND\n"},
    {"ON ends at a colon", "10 ON X GOTO 30: A=B, 30\n30 END\n", "ON X GOTO _LBL30 : A=B, 30\n_LBL30:\nEND\n"},
    {"RESTORE takes its line", "10 RESTORE 30\n30 DATA 1,2\n", "RESTORE _LBL30\n_LBL30:\nDATA 1,2\n"},
    {"SETTICK: the second argument only", "1 END\n10 SETTICK 1000, 30, 1\n30 END\n",
     "END\nSETTICK 1000, _LBL30, 1\n_LBL30:\nEND\n"},
    {"SETPIN with a numeric interrupt mode", "10 SETPIN 2, 6, 30\n30 END\n", "SETPIN 2, 6, _LBL30\n_LBL30:\nEND\n"},
    {"SETPIN with a named interrupt mode", "10 SETPIN 2, INTH, 30\n30 END\n",
     "SETPIN 2, INTH, _LBL30\n_LBL30:\nEND\n"},
    {"SETPIN without an interrupt mode", "10 SETPIN 2, DIN, 30\n30 END\n", "SETPIN 2, DIN, 30\nEND\n"},
    {"a dangling target stays", "10 GOTO 99\n", "GOTO 99\n"},
    {"a target names the line of its value", "10 GOTO 030\n30 END\n", "GOTO _LBL30\n_LBL30:\nEND\n"},
    {"zero-padded line numbers", "001 GOSUB 3\n002 END\n003 RETURN\n", "GOSUB _LBL003\nEND\n_LBL003:\nRETURN\n"},
    {"a label of the program stays a label", "10 GOTO Main\n20 Main:\n30 GOSUB Main:END\n",
     "GOTO Main\nMain:\nGOSUB Main :END\n"},
    {"THEN and ELSE before statements", "10 IF A THEN PRINT 1 ELSE PRINT 2\n", "IF A THEN PRINT 1 ELSE PRINT 2\n"},
    {"THEN and ELSE targets", "10 IF A THEN 20 ELSE 10\n20 END\n",
     "_LBL10:\nIF A THEN GOTO _LBL20 ELSE _LBL10\n_LBL20:\nEND\n"},
    {"RESTORE without a target", "10 RESTORE\n20 RESTORE: READ A ' GOTO x\n", "RESTORE\nRESTORE: READ A ' GOTO x\n"},
    {"an interrupt sub by its name", "10 SETTICK 1000, Tick, 1\n", "SETTICK 1000, Tick, 1\n"},
    {"a target before a comment", "10 GOTO 10 ' again\n", "_LBL10:\nGOTO _LBL10 ' again\n"},
    {"ON ERROR GOTO", "10 ON ERROR GOTO 20\n20 END\n", "ON ERROR GOTO _LBL20\n_LBL20:\nEND\n"},
    {"a comma between brackets parts no targets", "1 ON A(1,2) GOTO 10,20\n2 END\n10 END\n20 END\n",
     "ON A(1,2) GOTO _LBL10,_LBL20\nEND\n_LBL10:\nEND\n_LBL20:\nEND\n"},
    {"the first line of a number wins", "10 GOTO 30\n30 A=1\n30 A=2\n", "GOTO _LBL30\n_LBL30:\nA=1\nA=2\n"},
    {"a comment label names its line", "10 GOTO 30\n30 'Main: the main loop\n40 GOTO 30\n",
     "GOTO Main\nMain:  'the main loop\nGOTO Main\n"},
    {"a comment label without a blank after its colon", "10 'TODO:fix\n", "TODO:  'fix\n"},
    {"a comment label alone", "10 'Start:\n", "Start: \n"},
    {"a comment label keeps a comment of its own", "10 'Start: 'rest\n", "Start: 'rest\n"},
    {"a name with a blank is no label", "10 'a name: text\n20 GOTO 10\n", "_LBL10: 'a name: text\nGOTO _LBL10\n"},
    {"a keyword is no label", "10 'Loop: text\n20 GOTO 10\n", "_LBL10: 'Loop: text\nGOTO _LBL10\n"},
    {"CR LF and a lone CR end lines", "10 GOTO 20\r\n20 END\r30 END\r\n", "GOTO _LBL20\n_LBL20:\nEND\nEND\n"},
    {"a number against its statement", "10PRINT 1\n20GOTO 10\n", "_LBL10:\nPRINT 1\nGOTO _LBL10\n"},
    {"an unclosed string", "10 PRINT \"GOTO 10\n", "PRINT \"GOTO 10\n"},
    {"the hex words of a CSUB or DEFINEFONT are data, not numbers",
     "10 GOTO 40\n20 CSUB Blink\n00000000\n  10B50446 681B2B00\n21 00000010\nEND CSUB\n30 DEFINEFONT #8\n"
     "02200A0C 00000000\nEND DEFINEFONT\n40 END\n12345678\n",
     "GOTO _LBL40\nCSUB Blink\n00000000\n10B50446 681B2B00\n00000010\nEND CSUB\nDEFINEFONT #8\n"
     "02200A0C 00000000\nEND DEFINEFONT\n_LBL40:\nEND\n\n"},
};

// A comment names its line only when the line carries a number, the name is
// a label MMBasic takes, is no keyword and names no other line: anything
// else would turn a comment into code or give the program a duplicate label.
const LabelCase kCommentCases[] = {
    {"commented-out code stays a comment", "10 'x%=7:y%=2\n20 PRINT x%\n", "'x%=7:y%=2\nPRINT x%\n"},
    {"a second comment of the same name stays a comment", "10 ' TODO: a\n20 ' TODO: b\n30 'todo: c\n",
     "TODO: ' TODO: a\n' TODO: b\n'todo: c\n"},
    {"a name that a real label has already", "10 Main:\n20 'Main: again\n30 GOTO 20\n",
     "Main:\n_LBL20: 'Main: again\nGOTO _LBL20\n"},
    {"a name that starts with a digit or an underscore", "10 '1st: x\n20 '_x: y\n", "'1st: x\n'_x: y\n"},
    {"a name with other characters", "10 'a$: x\n20 'b-c: y\n30 'c(1): z\n", "'a$: x\n'b-c: y\n'c(1): z\n"},
    {"a name with digits, dots and underscores", "10 'file.open_2: x\n", "file.open_2:  'x\n"},
    {"a name a generated label could take", "10 'L20: x\n20 GOTO 20\n", "'L20: x\nL20:\nGOTO L20\n"},
    {"a line without a number names nothing", "10 PRINT\n'Loop2: x\n", "PRINT\n'Loop2: x\n"},
};

TEST(LineLabels, CommentsNameOnlyNumberedLinesWithNewValidNames) {
  for (const LabelCase& c : kCommentCases) {
    SCOPED_TRACE(c.what);
    const QString prefix = QString::fromUtf8(c.what).contains(u"generated") ? QStringLiteral("L") : QStringLiteral("_LBL");
    EXPECT_EQ(LineNumbersToLabels(QString::fromUtf8(c.text), prefix, kKeywords), QString::fromUtf8(c.expected));
  }
}

// Without a single line number there is nothing to convert: the text comes
// back as it stands, indentation, comments, blank lines and line ends.
TEST(LineLabels, AProgramWithoutLineNumbersComesBackUnchanged) {
  for (const char* text : {"", "\n\n", "' TODO: a\n' TODO: b\n", "  'https://x\r\n  GOTO 10  \r\n\r\n",
                           "Sub Main\n  'x%=7:y%=2\n  Print \"10 GOTO 20\"\nEnd Sub"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Labels(text), QString::fromUtf8(text));
  }
}

TEST(LineLabels, ConvertsTargetsToLabels) {
  for (const LabelCase& c : kLabelCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Labels(c.text), QString::fromUtf8(c.expected));
  }
}

// Without its numbers such a program would jump nowhere, or elsewhere: the
// text stays as it is, and the line of the first such target is said.
TEST(LineLabels, ATargetThatIsNoLineNumberKeepsTheNumbers) {
  struct Case {
    const char* what;
    const char* text;
    int line;
    const char* target;
  };
  const Case cases[] = {
      {"a variable after RESTORE", "10 RESTORE n\n20 DATA 1\n", 1, "RESTORE n"},
      {"an expression after RESTORE", "10 READ a\n20 RESTORE 99 + i%\n99 DATA 1\n", 2, "RESTORE 99 + i%"},
      {"a hexadecimal target", "10 RESTORE &h64\n100 DATA 1\n", 1, "RESTORE &h64"},
      {"an octal target", "10 GOTO &O12\n", 1, "GOTO &O12"},
      {"a binary target", "10 GOSUB &B1010\n", 1, "GOSUB &B1010"},
      {"a variable after GOTO", "10 GOTO dest\n", 1, "GOTO dest"},
      {"a bracketed target", "10 GOTO (10)\n", 1, "GOTO (10)"},
      {"a computed entry of an ON list", "10 ON x GOTO 10, 20 + a\n20 END\n", 1, "GOTO 20 + a"},
      {"variables in an ON list", "10 ON x GOSUB a, b\n", 1, "GOSUB a, b"},
      {"an expression after THEN", "10 IF a THEN 10 * k\n", 1, "THEN 10 * k"},
      {"an expression after ELSE", "10 IF a THEN 10 ELSE 10+k\n", 1, "ELSE 10+k"},
      {"ON ERROR GOTO a variable", "10 PRINT\n20 ON ERROR GOTO e%\n", 2, "GOTO e%"},
      {"a computed interrupt line", "10 SETTICK 1000, 10 + 1, 1\n", 1, "SETTICK 10 + 1, 1"},
      {"a decimal fraction", "10 GOTO 10.5\n", 1, "GOTO 10.5"},
      {"a target against its jump word", "10 PRINT\n20 IF a THEN10\n", 2, "THEN10"},
      {"a comment label's name that no label has", "10 GOTO Main\n20 'Main: start\n", 1, "GOTO Main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = QString::fromUtf8(c.text);
    const LineLabelsResult r = ConvertLineNumbersToLabels(text, QStringLiteral("_LBL"), kKeywords);
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.keptLine, c.line);
    EXPECT_TRUE(r.kept.contains(QString::fromUtf8(c.target))) << r.kept.toStdString();
    EXPECT_TRUE(r.kept.contains(QStringLiteral("line %1 ").arg(c.line))) << r.kept.toStdString();
  }
}

// A label is longer than its number: a line the labels would take past
// 255 characters (which MMBasic refuses) keeps the numbers too.
TEST(LineLabels, NoLineGrowsPastTheLongestLineMMBasicReads) {
  QString targets;
  while (targets.size() < 236) targets += QStringLiteral(",10");
  const QString text = QStringLiteral("10 ON x GOTO 10") + targets + u'\n';
  ASSERT_LE(text.size() - 1, 255);
  const LineLabelsResult r = ConvertLineNumbersToLabels(text, QStringLiteral("_LBL"), kKeywords);
  EXPECT_EQ(r.text, text);
  EXPECT_EQ(r.keptLine, 1);
  EXPECT_TRUE(r.kept.contains(u"255")) << r.kept.toStdString();
  // A line already longer than that is the program's own.
  const QString longer = text.trimmed() + u" '"_qs + QString(20, u'x') + u'\n';
  EXPECT_TRUE(ConvertLineNumbersToLabels(longer, QStringLiteral("_LBL"), kKeywords).kept.isEmpty());
}

// Numbered programs made at random: every line prints its own mark, and
// some jump (GOTO, GOSUB, RESTORE, ON lists, THEN and ELSE) to lines by
// their number, zero-padded or not, or to no line; some programs have a
// target worked out while they run (hexadecimal, a variable, an expression).
struct GeneratedProgram {
  QString text;
  int computedLine = 0;  // the first line with such a target (1-based), 0 when none
};

GeneratedProgram GenerateNumberedProgram(std::mt19937& random) {
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  const int lines = pick(3, 25);
  const int pad = pick(0, 2) == 0 ? pick(2, 5) : 0;
  std::vector<int> numbers;
  for (int n = pick(1, 20); int(numbers.size()) < lines; n += pick(1, 15)) numbers.push_back(n);
  auto written = [&](int value, int width) { return QString::number(value).rightJustified(width, u'0'); };
  auto target = [&] {
    // Now and then a number that names no line.
    const int value = pick(0, 9) == 0 ? numbers.back() + pick(1, 50) : numbers[pick(0, lines - 1)];
    return written(value, pick(0, 3) == 0 ? pick(1, 5) : 0);
  };
  const bool computed = pick(0, 3) == 0;
  const int computedAt = computed ? pick(0, lines - 1) : -1;
  const QString computedForms[] = {QStringLiteral("RESTORE 99 + i%"), QStringLiteral("RESTORE &h64"),
                                   QStringLiteral("RESTORE n"),       QStringLiteral("GOTO &O17"),
                                   QStringLiteral("GOSUB &B101"),     QStringLiteral("ON x GOTO %1, %1 + 1"),
                                   QStringLiteral("ON x GOSUB a, b"), QStringLiteral("IF a THEN %1 * 2")};
  GeneratedProgram p;
  for (int k = 0; k < lines; ++k) {
    QString line = written(numbers[k], pad) + QStringLiteral(" PRINT \"L%1\"").arg(k);
    QString statement;
    if (k == computedAt) {
      statement = computedForms[pick(0, 7)];
      if (statement.contains(u"%1")) statement = statement.arg(target());
      p.computedLine = k + 1;
    } else {
      switch (pick(0, 8)) {
        case 0: statement = u"GOTO "_qs + target(); break;
        case 1: statement = u"GOSUB "_qs + target(); break;
        case 2: statement = u"RESTORE "_qs + target(); break;
        case 3: statement = u"ON x GOTO "_qs + target() + u", "_qs + target() + u',' + target(); break;
        case 4: statement = u"ON x GOSUB "_qs + target() + u", "_qs + target(); break;
        case 5: statement = u"IF a THEN "_qs + target() + u" ELSE "_qs + target(); break;
        case 6: statement = u"IF a THEN "_qs + target(); break;
        case 7: statement = u"DATA 1, 2"_qs; break;
        default: break;
      }
    }
    if (!statement.isEmpty()) line += u": "_qs + statement;
    p.text += line + u'\n';
  }
  return p;
}

// The marks of the lines each line's targets land on, line by line ("-" for
// a target that names no line), read with the tests' own small scan.
QList<QStringList> TargetMarks(const QString& text) {
  static const QRegularExpression token(QStringLiteral("\"[^\"]*\"|[A-Za-z_&][A-Za-z0-9_&%]*|\\d+|\\S"));
  static const QRegularExpression labelLine(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*):$"));
  static const QRegularExpression mark(QStringLiteral("PRINT \"(L\\d+)\""));
  const QList<QStringView> lines = LineTexts(text);
  QHash<qint64, QString> markOfNumber;
  QHash<QString, QString> markOfLabel;
  QString pendingLabel;
  for (QStringView line : lines) {
    const QString l = line.toString();
    if (const auto m = labelLine.match(l); m.hasMatch()) {
      pendingLabel = m.captured(1).toUpper();
      continue;
    }
    const QString own = mark.match(l).captured(1);
    qsizetype digits = 0;
    while (digits < l.size() && l[digits].isDigit()) ++digits;
    if (digits > 0 && !markOfNumber.contains(l.left(digits).toLongLong())) markOfNumber.insert(l.left(digits).toLongLong(), own);
    if (!pendingLabel.isEmpty()) markOfLabel.insert(pendingLabel, own);
    pendingLabel.clear();
  }
  QList<QStringList> out;
  for (QStringView line : lines) {
    if (labelLine.match(line.toString()).hasMatch()) continue;
    QStringList tokens;
    for (auto it = token.globalMatch(line.toString()); it.hasNext();) tokens.append(it.next().captured());
    QStringList marks;
    auto markOf = [&](const QString& t) {
      return t[0].isDigit() ? markOfNumber.value(t.toLongLong(), u"-"_qs) : markOfLabel.value(t.toUpper(), u"-"_qs);
    };
    const bool on = !tokens.isEmpty() && tokens.contains(u"ON"_qs, Qt::CaseInsensitive);
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
      const QString u = tokens[i].toUpper();
      if (!IsOneOf(u, {u"GOTO", u"GOSUB", u"RESTORE", u"THEN", u"ELSE"})) continue;
      if (IsOneOf(tokens[i + 1], {u"GOTO", u"PRINT"})) continue;  // THEN GOTO: the GOTO's target
      marks.append(markOf(tokens[i + 1]));
      if (!on || !IsOneOf(u, {u"GOTO", u"GOSUB"})) continue;
      for (qsizetype j = i + 2; j + 1 < tokens.size() && tokens[j] == u","; j += 2) marks.append(markOf(tokens[j + 1]));
    }
    out.append(marks);
  }
  return out;
}

TEST(LineLabels, EveryTargetLandsOnTheLineItNamedOrTheNumbersStay) {
  std::mt19937 random(37);
  int converted = 0, kept = 0;
  for (int run = 0; run < 400; ++run) {
    const GeneratedProgram p = GenerateNumberedProgram(random);
    SCOPED_TRACE(p.text.toStdString());
    const LineLabelsResult r = ConvertLineNumbersToLabels(p.text, QStringLiteral("_LBL"), kKeywords);
    if (p.computedLine > 0) {
      EXPECT_EQ(r.text, p.text);
      EXPECT_EQ(r.keptLine, p.computedLine) << r.kept.toStdString();
      ++kept;
    } else {
      EXPECT_TRUE(r.kept.isEmpty()) << r.kept.toStdString();
      EXPECT_EQ(TargetMarks(r.text), TargetMarks(p.text)) << r.text.toStdString();
      ++converted;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(converted, 200);
  EXPECT_GT(kept, 50);
}

TEST(LineLabels, ThePrefixComesFromTheCaller) {
  EXPECT_EQ(LineNumbersToLabels(u"10 GOTO 10\n", QStringLiteral("L"), kKeywords), "L10:\nGOTO L10\n");
  // Labels made of digits alone would be line numbers again.
  for (const char* bad : {"", "1", " x", "."}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(LineNumbersToLabels(u"10 GOTO 10\n", QString::fromUtf8(bad), kKeywords), "_LBL10:\nGOTO _LBL10\n");
  }
}

// The corpus programs with a number on every line and numbered jumps among
// them: every line keeps its code, comments stay comments (a comment may
// only become a label line, under a name no other line has), and each jump
// goes to a label that stands just before the line it named. A program with
// a target worked out while it runs keeps its numbers, as it is.
TEST(LineLabels, NumberedCorpusProgramsKeepTheirCodeAndTheirJumps) {
  QFile tkn(QStringLiteral(VENDLE_SOURCE_DIR "/resources/data/picomite.tkn"));
  ASSERT_TRUE(tkn.open(QIODevice::ReadOnly));
  const SyntaxEntry pico = ParseTknFile(QStringLiteral("picomite"), tkn.readAll());
  const QString keywords = BuildActiveKeywords(&pico, QString(), {true, true, true});
  const QRegularExpression labelLine(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
  auto isLabelLine = [&](const QStringList& t) { return t.size() == 2 && t[1] == u":" && labelLine.match(t[0]).hasMatch(); };
  int files = 0, jumps = 0, commentLabels = 0, kept = 0;
  for (const CorpusFile& f : CorpusFiles()) {
    ++files;
    SCOPED_TRACE(f.name.toStdString());
    const QList<QStringView> lines = LineTexts(f.text);
    // Line k (0-based) gets number 10 (k + 1); after every 25th line a jump to
    // a line 17 lines away (a line of code), numbered 10 (k + 1) + 5.
    QString numbered;
    QList<QPair<QString, QStringList>> targets;  // the jump's label text later, the code of its target
    const QList<CodeLine> code = CodeLines(f.text);
    QHash<int, QStringList> codeOfLine;
    for (const CodeLine& c : code) codeOfLine.insert(c.line, c.tokens);
    for (qsizetype k = 0; k < lines.size(); ++k) {
      numbered += QString::number(10 * (k + 1)) + u' ' + lines[k].toString() + u'\n';
      const qsizetype target = (k + 17) % lines.size();
      if (k % 25 == 24 && codeOfLine.contains(int(target) + 1) && !(target == 0 && lines[0].startsWith(u"#!"))) {
        numbered += QString::number(10 * (k + 1) + 5) + u" GOTO "_qs + QString::number(10 * (target + 1)) + u'\n';
        targets.append({QString(), codeOfLine.value(int(target) + 1)});
      }
    }
    const LineLabelsResult converted = ConvertLineNumbersToLabels(numbered, QStringLiteral("_LBL"), keywords);
    if (!converted.kept.isEmpty()) {
      // A target worked out while the program runs ("RESTORE data_label$").
      EXPECT_EQ(converted.text, numbered);
      std::printf("%s: %s\n", qPrintable(f.name), qPrintable(converted.kept));
      ++kept;
      continue;
    }
    const QString& result = converted.text;
    const QList<CodeLine> out = CodeLines(result);
    QHash<QString, int> defined;  // upper-case label -> index in `out`
    QList<QStringList> kept;
    int jump = 0;
    QList<QPair<QString, QStringList>> seen;
    for (int i = 0; i < out.size(); ++i) {
      const QStringList& t = out[i].tokens;
      if (isLabelLine(t)) {
        EXPECT_FALSE(defined.contains(t[0].toUpper())) << "a second label " << t[0].toStdString();
        defined.insert(t[0].toUpper(), i);
        continue;
      }
      if (t.size() == 2 && t[0] == u"GOTO" && t[1].startsWith(u"_LBL") && jump < targets.size()) {
        seen.append({t[1].toUpper(), targets[jump++].second});
        continue;
      }
      kept.append(t);
    }
    // The program's own label lines are label lines in the result too.
    QList<QStringList> want;
    int ownLabels = 0;
    for (const CodeLine& c : code) {
      if (isLabelLine(c.tokens)) ++ownLabels;
      else want.append(c.tokens);
    }
    EXPECT_TRUE(kept == want) << "every line keeps its code";
    EXPECT_EQ(jump, targets.size()) << "every jump became a jump to a label";
    for (const auto& [label, targetCode] : seen) {
      ASSERT_TRUE(defined.contains(label)) << label.toStdString();
      const int at = defined.value(label);
      ASSERT_LT(at + 1, out.size());
      EXPECT_EQ(out[at + 1].tokens, targetCode) << label.toStdString() << " stands before its line";
    }
    commentLabels += int(defined.size()) - ownLabels - int(seen.size());
    jumps += int(targets.size());
    if (HasFailure()) return;
  }
  EXPECT_GE(files, 50);
  EXPECT_GE(files - kept, 40) << "most are converted";
  RecordProperty("jumps", jumps);
  RecordProperty("commentLabels", commentLabels);
  RecordProperty("kept", kept);
  std::printf("numbered corpus: %d files, %d kept their numbers, %d jumps, %d comments that named their line\n", files,
              kept, jumps, commentLabels);
}

TEST(ResultPath, ChangesOnlyTheFileNamesLastExtension) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"/home/u/prog.bas", "/home/u/prog_NoLN.bas"},
      {"/home/u/a.bas.d/b.bas", "/home/u/a.bas.d/b_NoLN.bas"},
      {"/home/u/a.bas.d/b", "/home/u/a.bas.d/b_NoLN"},
      {"/home/u/prog.old.bas", "/home/u/prog.old_NoLN.bas"},
      {"C:\\x.y\\prog", "C:\\x.y\\prog_NoLN"},
      {"C:\\x.y\\prog.BAS", "C:\\x.y\\prog_NoLN.BAS"},
      {"prog", "prog_NoLN"},
      {"", "_NoLN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const QString path = QString::fromUtf8(c.path);
    const QString result = ResultPath(path, QStringLiteral("_NoLN"));
    EXPECT_EQ(result, QString::fromUtf8(c.expected));
    EXPECT_NE(result, path) << "a result never takes the source's path";
  }
}

}  // namespace
}  // namespace vendle::test
