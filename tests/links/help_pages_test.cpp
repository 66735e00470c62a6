// The shipped help pages: the generated ones are what the program's data
// gives today, and every page and link of the help resolves.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "editor/syntax_help.h"
#include "editor/syntax_tkn.h"
#include "links/help_pages.h"
#include "platform/ansi.h"
#include "shell/shortcut_help.h"
#include "shell/shortcuts.h"
#include "test_files.h"

namespace vendle {
namespace {

using test::ReadFile;

// Folder of the shipped data files with a trailing slash, so a name relative to it such as
// "html/index.htm" is appended directly; it points into the source tree, so the tests check what
// is committed there.
const QString kData = QStringLiteral(VENDLE_SOURCE_DIR "/resources/data/");

// Builds the generator's inputs from the shipped files: the keyword list decoded from ANSI and
// split into lines, each dialect file, the descriptions table and the program's shortcut rows.
// Both page tests read their sources through it.
HelpPageSources ShippedSources() {
  HelpPageSources s;
  s.kwListLines = SplitTextLines(DecodeAnsi(ReadFile(kData + "kw_list.txt")));
  // The listing is sorted by name, so the dialects are pushed in the same order whatever order the
  // file system lists them in.
  for (const QString& name : QDir(kData).entryList({QStringLiteral("*.tkn")}, QDir::Files, QDir::Name)) {
    // The name is compared without case, so a file named "User.tkn" is skipped as well.
    if (name.compare(QStringLiteral("user.tkn"), Qt::CaseInsensitive) == 0) continue;
    s.dialects.push_back(ParseTknFile(TknBaseName(name), ReadFile(kData + name)));
  }
  s.descriptions =
      ParseHelpDescriptions(QString::fromUtf8(ReadFile(QStringLiteral(VENDLE_SOURCE_DIR "/resources/help/descriptions.tsv"))));
  s.shortcuts = ShortcutHelpRows();
  return s;
}

// Set VENDLE_UPDATE_HELP=1 to write the pages into resources/data after a
// change of the keyword list, the dialects, the descriptions or the keys.
TEST(HelpPages, TheShippedPagesAreTheGeneratedOnes) {
  // The map's keys are paths relative to kData, such as "html/…htm", and its values are the exact
  // bytes each file should hold.
  const QMap<QString, QByteArray> pages = GenerateHelpPages(ShippedSources());
  // A floor, so a generator that yields almost nothing cannot pass the comparison below without
  // checking anything.
  ASSERT_GT(pages.size(), 300);
  const bool update = qEnvironmentVariableIsSet("VENDLE_UPDATE_HELP");
  QStringList stale;
  for (auto it = pages.begin(); it != pages.end(); ++it) {
    const QString path = kData + it.key();
    // Byte-for-byte comparison: a page that differs in a single byte, line ends included, counts
    // as stale.
    if (ReadFile(path) == it.value()) continue;
    stale << it.key();
    // With the variable set, each stale page is rewritten, creating its folder first, and the
    // check below lets the test pass.
    if (update) {
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(it.value());
    }
  }
  // Only the first ten stale names go into the message, so it stays short when many pages differ.
  EXPECT_TRUE(stale.isEmpty() || update) << "out of date (run the test with VENDLE_UPDATE_HELP=1): "
                                         << stale.mid(0, 10).join(u' ').toStdString();
  // No page is left behind whose keyword went.
  for (const QString& name : QDir(kData + "html").entryList({QStringLiteral("*.htm")}, QDir::Files)) {
    // indexP.htm is not among the generated pages: the viewer writes it when it opens a page
    // inside the index frame.
    if (name == QStringLiteral("indexP.htm")) continue;
    EXPECT_TRUE(pages.contains(QStringLiteral("html/") + name)) << name.toStdString();
  }
}

TEST(HelpPages, EveryPageAndLinkResolves) {
  const HelpPageSources sources = ShippedSources();
  QSet<QString> keywordsOnIndex;
  const QString index = QString::fromUtf8(ReadFile(kData + "html/index.htm"));
  // Captures the link target and its text. Only anchors whose text holds no tag match, which is
  // the form the index uses for each keyword.
  static const QRegularExpression anchor(QStringLiteral("<a href=\"([^\"]*)\">([^<]*)</a>"));
  for (auto m = anchor.globalMatch(index); m.hasNext();) keywordsOnIndex.insert(m.next().captured(2));
  // The first line is skipped. Each later line is read as keyword, tab, page name, and that line
  // needs the page html/<name>.htm, an index anchor showing the keyword, and a non-empty
  // description under the name.
  for (const QString& line : sources.kwListLines.mid(1)) {
    const QStringList f = line.split(u'\t');
    if (f.size() < 2) continue;
    EXPECT_TRUE(QFileInfo::exists(kData + "html/" + f[1].trimmed() + ".htm")) << f[1].toStdString();
    // The captured anchor text is still HTML, so the keyword is escaped before the lookup; a
    // keyword holding '<' or '&' appears escaped on the index.
    EXPECT_TRUE(keywordsOnIndex.contains(QString(f[0].trimmed()).toHtmlEscaped())) << f[0].toStdString();
    EXPECT_FALSE(sources.descriptions.value(f[1].trimmed()).isEmpty()) << "no description: " << f[1].toStdString();
  }

  // src is matched as well as href, so images and frames are checked too.
  static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
  int checked = 0;
  for (const QString& folder : {QStringLiteral("html"), QStringLiteral("html2")}) {
    QDirIterator it(kData + folder, {QStringLiteral("*.htm")}, QDir::Files);
    while (it.hasNext()) {
      const QString page = it.next();
      const QString text = QString::fromUtf8(ReadFile(page));
      for (auto m = link.globalMatch(text); m.hasNext();) {
        const QString target = m.next().captured(1);
        // Same-page anchors and URLs with a scheme are left out; only files inside the help
        // folders are checked.
        if (target.startsWith(u'#') || target.contains(QStringLiteral("://"))) continue;
        // The URL's path drops any fragment, so "setpin.htm#x" is checked as setpin.htm.
        const QString file = QUrl(target).path();
        // A target is resolved against the folder of the page that holds it.
        EXPECT_TRUE(QFileInfo::exists(QFileInfo(page).absolutePath() + u'/' + file))
            << page.toStdString() << " -> " << target.toStdString();
        ++checked;
      }
    }
  }
  // A floor, so a broken pattern or empty folders cannot pass the test without checking anything.
  EXPECT_GT(checked, 400);
}

TEST(HelpPages, TheShortcutPageListsExactlyTheProgramsKeys) {
  const QString page = QString::fromUtf8(ReadFile(kData + "html2/kboard_scut.htm"));
  // Only rows whose first cell is a bold key name are counted, and each of them must also describe
  // the key.
  static const QRegularExpression keyCell(QStringLiteral("<tr><td><b>([^<]*)</b></td><td>([^<]*)</td>"));
  QStringList listed;
  for (auto m = keyCell.globalMatch(page); m.hasNext();) {
    const QRegularExpressionMatch k = m.next();
    listed << k.captured(1);
    EXPECT_FALSE(k.captured(2).trimmed().isEmpty()) << k.captured(1).toStdString();
  }
  QStringList keys;
  for (const ShortcutRow& r : kMainShortcuts) keys << QString::fromLatin1(r.keys);
  // Backtab is Ctrl+Shift+Tab as some keyboards send it.
  for (const ShortcutRow& r : kTabShortcuts)
    if (!QLatin1String(r.keys).endsWith(QLatin1String("Backtab"))) keys << QString::fromLatin1(r.keys);
  // The Shift+Return key is not in either table, so it is added on its own.
  keys << QString::fromLatin1(kShiftReturnShortcut.keys);
  // Only the program's keys lose their duplicates. A key the page lists twice still fails the
  // comparison.
  keys.removeDuplicates();
  // Both lists are sorted, so the page may list the keys in any order.
  listed.sort();
  keys.sort();
  EXPECT_EQ(listed, keys);
}

// The page and the introduction say what the keys do.
TEST(HelpPages, TheKeysAreDescribedAsTheyWork) {
  const QString page = QString::fromUtf8(ReadFile(kData + "html2/kboard_scut.htm"));
  const struct {
    const char* keys;
    const char* command;
  } rows[] = {{"Ctrl+Q", "Join line to the previous line"},
              {"F9", "Find the fold points again"},
              {"F10", "Unfold all"},
              {"F11", "Quick find: list the lines that hold the selected word"},
              {"F1", "Syntax of the word at the caret"},
              {"Ctrl+Tab", "Next tab"},
              {"Ctrl+PgDown", "Next tab"},
              {"Ctrl+Shift+Tab", "Previous tab"},
              {"Ctrl+PgUp", "Previous tab"}};
  // The whole row must match, cell markup included, so the test also fails if a key is described
  // with other words.
  for (const auto& r : rows)
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(r.keys, r.command)))
        << r.keys;
  const QString intro = QString::fromUtf8(ReadFile(kData + "html2/intro.htm"));
  // The older wording must be gone, not merely joined by the new one.
  EXPECT_FALSE(intro.contains(QStringLiteral("F11 finds the word at the caret")));
  EXPECT_TRUE(intro.contains(QStringLiteral("F11 lists the lines that hold the selected word")));
}

TEST(HelpPages, TheTemplateFramesItsIntroduction) {
  const HelpTemplate t = SplitHelpTemplate(QString::fromUtf8(ReadFile(kData + "html2/index.htm")));
  ASSERT_FALSE(t.head.isEmpty());
  // The head must end just inside the frame's src attribute, so a page name written straight after
  // it becomes the framed page.
  EXPECT_TRUE(t.head.endsWith(QStringLiteral("<iframe src=\"")));
  // intro.htm must exist, since it is the introduction the template frames.
  EXPECT_TRUE(QFileInfo::exists(kData + "html2/intro.htm"));
}

}  // namespace
}  // namespace vendle
