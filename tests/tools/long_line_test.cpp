// MMBasic refuses a line longer than 255 characters: no tool makes a line
// longer than that where its source line was within it. Checked on the
// corpus programs with their lines stretched by a comment to 235 .. 255
// characters, and on small cases.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>

#include "platform/text_lines.h"
#include "program_meaning.h"
#include "qt_print.h"
#include "tools/cleanup.h"
#include "tools/crunch.h"
#include "tools/formatter.h"
#include "tools/include_merge.h"
#include "tools/line_labels.h"

namespace vendle::test {
namespace {

constexpr qsizetype kLongest = 255;

const char16_t kKeywords[] = u" PRINT IF THEN ELSE GOTO GOSUB ON RETURN END REM RESTORE DATA ";

// Line k padded with a comment to 235 + k % 21 characters (a line already
// that long stays); a numbered copy gets a jump to the next line's number
// on every seventh line, within the same length.
QString Stretched(QStringView text, bool numbered) {
  QString out;
  int k = 0;
  const QList<QStringView> lines = LineTexts(text);
  for (QStringView line : lines) {
    QString l = line.toString();
    if (numbered) {
      l = QString::number(10 * (k + 1)) + u' ' + (k % 7 == 3 ? u"GOTO "_qs + QString::number(10 * (k + 2)) : l);
    }
    // A label is longer than a number of two digits.
    const qsizetype wanted = numbered && k % 7 == 3 ? kLongest : 235 + k % 21;
    if (l.size() + 3 <= wanted) l += u" '"_qs + QString(wanted - l.size() - 2, u'x');
    out += l + u'\n';
    ++k;
  }
  return out;
}

qsizetype Longest(QStringView text) {
  qsizetype longest = 0;
  for (QStringView line : LineTexts(text)) longest = std::max(longest, line.size());
  return longest;
}

struct Rewrite {
  const char* name;
  std::function<QString(const QString& text, const QString& folder)> run;
  bool numbered = false;
};

QHash<QString, QString> StretchedCorpus() {
  QHash<QString, QString> byPath;
  for (const CorpusFile& f : CorpusFiles())
    byPath.insert(QFileInfo(f.path).canonicalFilePath(), Stretched(f.text, false));
  return byPath;
}

FormatOptions Formatting(bool spaces, int tabSize) {
  FormatOptions o;
  o.useSpaces = spaces;
  o.tabSize = tabSize;
  o.indentLabels = 0;
  o.lineEnd = u"\n"_qs;
  return o;
}

WrapOptions Wrapping() {
  WrapOptions o;
  o.lineEnd = u"\n"_qs;
  return o;
}

TEST(LongLines, NoToolTakesACorpusLinePastTheLongestLineMMBasicReads) {
  const QHash<QString, QString> stretched = StretchedCorpus();
  CrunchOptions crunch;
  crunch.lineEnd = u"\n"_qs;
  crunch.tabSize = 4;
  const Rewrite rewrites[] = {
      {"format, 4 blanks",
       [](const QString& t, const QString&) { return FormatIndentationText(t, Formatting(true, 4)); }},
      {"format, tabs", [](const QString& t, const QString&) { return FormatIndentationText(t, Formatting(false, 4)); }},
      {"uncrunch", [&](const QString& t, const QString&) { return UnCrunchProgram(t, crunch); }},
      {"uncrunch the crunched",
       [&](const QString& t, const QString&) { return UnCrunchProgram(CrunchProgram(t, crunch).text, crunch); }},
      {"crunch", [&](const QString& t, const QString&) { return CrunchProgram(t, crunch).text; }},
      {"remove indents", [](const QString& t, const QString&) { return RemoveIndentsText(t); }},
      {"remove comments", [](const QString& t, const QString&) { return RemoveCommentsText(t, true); }},
      {"C comments",
       [](const QString& t, const QString&) { return ConvertCStyleCommentLines(t.split(u'\n'), u"\n"_qs); }},
      {"wrap comments", [](const QString& t, const QString&) { return WrapCommentLines(t.split(u'\n'), Wrapping()); }},
      {"ASCII", [](const QString& t, const QString&) { return AsciiText(t); }},
      {"merge",
       [&](const QString& t, const QString& folder) {
         return MergeIncludeFiles(t,
                                  [&](const QString& name) -> std::optional<IncludedFile> {
                                    const QString file = QFileInfo(FindIncludeFile(folder, name)).canonicalFilePath();
                                    if (!stretched.contains(file)) return std::nullopt;
                                    return IncludedFile{file, stretched.value(file), {}};
                                  })
             .text;
       }},
      {"line numbers to labels",
       [](const QString& t, const QString&) { return LineNumbersToLabels(t, u"_LBL"_qs, kKeywords); }, true},
  };
  int files = 0, indented = 0, uncrunched = 0, labelled = 0;
  for (const CorpusFile& f : CorpusFiles()) {
    const QString folder = QFileInfo(f.path).absolutePath() + u'/';
    // The files where a tool had to hold a line back.
    int held = 0;
    FormatIndentationText(Stretched(f.text, false), Formatting(true, 4), &held);
    indented += held > 0 ? 1 : 0;
    UnCrunchProgram(Stretched(f.text, false), crunch, &held);
    uncrunched += held > 0 ? 1 : 0;
    labelled +=
        ConvertLineNumbersToLabels(Stretched(f.text, true), u"_LBL"_qs, kKeywords).kept.contains(u"longer") ? 1 : 0;
    for (const Rewrite& r : rewrites) {
      SCOPED_TRACE(f.name.toStdString() + ", " + r.name);
      const QString text = Stretched(f.text, r.numbered);
      ASSERT_LE(Longest(text), kLongest);
      const QString result = r.run(text, folder);
      EXPECT_LE(Longest(result), kLongest);
    }
    ++files;
    if (HasFailure()) return;
  }
  EXPECT_GE(files, 50);
  std::printf("stretched corpus: %d files; held back lines: format %d, uncrunch %d, labels %d files\n", files, indented,
              uncrunched, labelled);
}

// The line a tool would lengthen past 255 characters, and what it makes of it.
TEST(LongLines, EachToolKeepsALineWithinTheLongest) {
  const QString statements = u"a=b+c:"_qs.repeated(40).chopped(1);       // 239 characters
  const QString data = u"DATA "_qs + u"1,2,"_qs.repeated(56) + u"3"_qs;  // 230 characters
  ASSERT_EQ(statements.size(), 239);
  ASSERT_EQ(data.size(), 230);
  CrunchOptions crunch;
  crunch.lineEnd = u"\n"_qs;
  crunch.preserveFirstLine = false;
  int kept = -1;
  // Uncrunched, each keeps its own spacing; a short line is uncrunched.
  EXPECT_EQ(UnCrunchProgram(statements + u"\n"_qs + data + u"\nx=1"_qs, crunch, &kept),
            statements + u"\n"_qs + data + u"\nx = 1\n"_qs);
  EXPECT_EQ(kept, 2);

  // Crunched, "IS=" gains a blank: the line stays as it is.
  const QString caseIs = u"CASE IS="_qs + QString(247, u'7');
  EXPECT_EQ(CrunchProgram(u"x\n"_qs + caseIs + u"\nCASE IS=1"_qs, crunch).text,
            u"x\n"_qs + caseIs + u"\nCASE IS =1\n"_qs);

  // Indented only as far as the line stays within 255 characters.
  const QString inner = u"PRINT \""_qs + QString(243, u'x') + u'"';  // 251 characters
  int shortened = -1;
  EXPECT_EQ(FormatIndentationText(u"FOR i=1 TO 2\nIF i THEN\n"_qs + inner + u"\nEND IF\nNEXT\n"_qs, Formatting(true, 2),
                                  &shortened),
            u"FOR i=1 TO 2\n  IF i THEN\n    "_qs + inner + u"\n  END IF\nNEXT\n"_qs);
  EXPECT_EQ(shortened, 0);
  const QString longer = u"PRINT \""_qs + QString(246, u'x') + u'"';  // 254 characters
  EXPECT_EQ(FormatIndentationText(u"FOR i=1 TO 2\nIF i THEN\n"_qs + longer + u"\nEND IF\nNEXT\n"_qs,
                                  Formatting(true, 2), &shortened),
            u"FOR i=1 TO 2\n  IF i THEN\n "_qs + longer + u"\n  END IF\nNEXT\n"_qs);
  EXPECT_EQ(shortened, 1);
  const QString tabbed = u"'\t"_qs + QString(252, u'c');  // expanded, the tab takes a blank more
  EXPECT_EQ(FormatIndentationText(
                tabbed,
                [] {
                  FormatOptions o = Formatting(true, 4);
                  o.indentComments = 3;
                  return o;
                }(),
                &shortened),
            tabbed + u"\n"_qs);
  EXPECT_EQ(shortened, 1);

  // A C comment line: a blank less, or the line in two.
  const QString slashes = u"//"_qs + QString(252, u'c');
  EXPECT_EQ(ConvertCStyleCommentLines({slashes}, u"\n"_qs), u"'"_qs + slashes);
  const QString full = u"//"_qs + QString(253, u'c');
  EXPECT_EQ(ConvertCStyleCommentLines({full}, u"\n"_qs), u"'"_qs + full.left(254) + u"\n'"_qs + full.sliced(254));

  // In ASCII "€" would be "euro": the line gets "?".
  const QString euro = QString(253, u'a') + QChar(0x20AC) + u"\n"_qs + QChar(0x20AC) + u"\r\n"_qs;
  int questioned = -1;
  EXPECT_EQ(AsciiText(euro, &questioned), QString(253, u'a') + u"?\neuro\r\n"_qs);
  EXPECT_EQ(questioned, 1);

  // The merge's marks stay within the line too.
  const QString include = u"#Include \""_qs + QString(240, u'f') + u".inc\""_qs;  // 255 characters
  ASSERT_EQ(include.size(), 255);
  const QString last = QString(250, u'z');
  const MergeResult merged = MergeIncludeFiles(include + u"\n"_qs, [&](const QString&) -> std::optional<IncludedFile> {
    return IncludedFile{u"k"_qs, last, {}};
  });
  EXPECT_EQ(merged.text, u"'_'"_qs + include.left(252) + u"\n"_qs + last + u"\n' END INCLUDE\n"_qs);
}

}  // namespace
}  // namespace vendle::test
