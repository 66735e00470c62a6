// The words MMBasic reads inside its commands (DIM's LENGTH, ON ERROR SKIP,
// ...) are the language's: the variable report of no corpus program, with
// LF or with CR LF line ends, lists a keyword or a parameter of the shipped
// PicoMite syntax as a variable, given the keyword list the editor gives it
// with a new installation's settings.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <cstdio>

#include "editor/syntax_tkn.h"
#include "platform/text_lines.h"
#include "program_meaning.h"
#include "settings/settings.h"
#include "tools/variable_report.h"

namespace vendle::test {
namespace {

// The names of the report's variable rows ("Scope\ name" with no "Fn" or
// "Lbl" in the type column).
QStringList VariableNames(QStringView report) {
  QStringList names;
  bool table = false;
  for (QStringView line : LineTexts(report)) {
    if (!table) {
      table = line.startsWith(u"Scope ") && line.endsWith(u"Referred To in line:");
      continue;
    }
    const qsizetype bs = line.indexOf(u'\\');
    if (bs < 0) continue;  // a routine's own row
    const QList<QStringView> fields = line.sliced(bs + 1).split(u' ', Qt::SkipEmptyParts);
    if (fields.isEmpty()) continue;
    const bool routine = fields.size() > 1 && (fields[1] == u"Fn" || fields[1] == u"Lbl");
    if (fields[0] == u"Fn" || routine) continue;
    names << fields[0].toString();
  }
  return names;
}

TEST(ReportWordsCorpus, NoReportListsAWordOfTheLanguageAsAVariable) {
  const QList<CorpusFile> files = CorpusFiles();
  if (files.isEmpty()) GTEST_SKIP() << "no test corpus";
  const Settings st;
  QFile tkn(QStringLiteral(VENDLE_SOURCE_DIR "/resources/data/") + st.defaultSyntax + QStringLiteral(".tkn"));
  ASSERT_TRUE(tkn.open(QIODevice::ReadOnly)) << tkn.fileName().toStdString();
  const SyntaxEntry syntax = ParseTknFile(st.defaultSyntax, tkn.readAll());
  // The words the language reads: the dialect's keywords and parameters.
  QSet<QString> language;
  for (const QString& w : (syntax.keywords + syntax.parameters).split(u' ', Qt::SkipEmptyParts))
    language.insert(w.toUpper());
  ASSERT_TRUE(language.contains(QStringLiteral("LENGTH")) && language.contains(QStringLiteral("SKIP")));
  // The report's keywords as the editor builds them (no user keywords ship).
  ReportOptions o;
  o.wordCharacters = st.validWordCharacters;
  o.keywords = BuildActiveKeywords(
      &syntax, QString(), {st.allowUserKeywords != 0, st.includeParameters != 0, st.autoCompleteMultiWord != 0});
  o.elapsedMs = [] { return qint64(0); };
  int reports = 0, listing = 0, variables = 0;
  QStringList found;
  for (const CorpusFile& f : files) {
    ++reports;
    QStringList words;
    // The same report whatever the line ends.
    const QStringList names = VariableNames(VariableReportText(f.text, o));
    EXPECT_EQ(VariableNames(VariableReportText(WithLineEnds(f.text, u"\r\n"), o)), names) << f.name.toStdString();
    variables += int(names.size());
    for (const QString& name : names)
      if (language.contains(name.toUpper())) words << name;
    EXPECT_TRUE(words.isEmpty()) << f.name.toStdString() << " lists " << words.join(u' ').toStdString();
    if (words.isEmpty()) continue;
    ++listing;
    for (const QString& w : words)
      if (!found.contains(w.toUpper())) found << w.toUpper();
  }
  EXPECT_GT(variables, 1000) << "the reports' variable rows are read";
  std::printf(
      "corpus %d reports (LF and CR LF alike), %d variable rows: %d list a keyword or parameter of %s as a "
      "variable%s%s\n",
      reports, variables, listing, qPrintable(st.defaultSyntax), found.isEmpty() ? "" : ": ",
      qPrintable(found.join(u' ')));
}

}  // namespace
}  // namespace vendle::test
