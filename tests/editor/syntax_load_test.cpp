// Loading a data folder: which syntax files are read, deleted or skipped,
// the default syntax, and the keyword, hint and template files on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "editor/syntax_load.h"
#include "editor/syntax_print.h"
#include "editor/syntax_tkn.h"
#include "platform/file_io.h"
#include "qt_print.h"

namespace vendle {
namespace {

// VENDLE_TEST_DATA_DIR is a string literal joined to the suffix by adjacent-literal concatenation,
// so the fixture path is fixed when the program is built.
const QString kFixture = QStringLiteral(VENDLE_TEST_DATA_DIR "/editor/fixtures/syntax/data");

// gtest builds a new fixture for each test, so every test gets its own empty QTemporaryDir and a
// fresh SyntaxData; the folder is removed when dir_ is destroyed.
class SyntaxLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The trailing "/" matters: the loader, write() and copyFixture() append file names directly
    // to folder_.
    folder_ = dir_.path() + "/";
  }
  // A copy of the fixture folder, since loading may delete files.
  void copyFixture() {
    // QFile::copy does not create folders, and entryList(QDir::Files) lists only top-level files,
    // so html2 is made here and its one file is copied separately.
    QDir().mkpath(folder_ + "html2");
    for (const QString& rel : QDir(kFixture).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(kFixture + "/" + rel, folder_ + rel)) << rel.toStdString();
    ASSERT_TRUE(QFile::copy(kFixture + "/html2/index.htm", folder_ + "html2/index.htm"));
  }
  // WriteOnly truncates, so calling write() again on the same name replaces the file; it is
  // flushed and closed when f goes out of scope.
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(folder_ + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QStringList names() const {
    QStringList out;
    for (const SyntaxEntry& e : data_.list) out.append(e.name);
    return out;
  }

  QTemporaryDir dir_;
  QString folder_;
  SyntaxData data_;
};

TEST_F(SyntaxLoad, ReadsTheSyntaxFilesInSortedOrder) {
  copyFixture();
  // A directory whose name ends in .tkn must not appear in names(), which shows that only regular
  // files are selected.
  QDir().mkpath(folder_ + "folder.tkn");  // a folder is no syntax file
  SyntaxLoadOptions o;
  o.removeOldFiles = false;
  const SyntaxLoadReport r = LoadTokenFiles(folder_, o, data_);
  // The order ignores case ("ARMITE2" before "ATTiny", "old_" before "picomite"), and with
  // removeOldFiles off the old files are still read.
  EXPECT_EQ(names(), QStringList({"ARMITE2", "ATTiny", "old_", "picomite", "picomiteweb", "Zeta"}));
  EXPECT_TRUE(r.deleted.isEmpty());
  ASSERT_NE(data_.currentEntry(), nullptr);
  EXPECT_EQ(data_.currentEntry()->name, "picomite");
  const SyntaxEntry& p = *data_.currentEntry();
  EXPECT_EQ(p.description, "PicoMite test dialect");
  // Each section is stored with a blank at either end, which lets lookups of the form " WORD "
  // match the first and last words.
  EXPECT_EQ(p.keywords, " PRINT GOTO ");
  EXPECT_EQ(p.parameters, " DOUT ");
  EXPECT_EQ(p.multiWords, " LINE~INPUT ");
  EXPECT_EQ(data_.list.back().keywords, " ZETA ONE ");
  EXPECT_EQ(data_.userKeywords, "MySub LINE~IN");
  // With the default flags the user words follow the dialect's keywords, but DOUT and LINE~INPUT
  // are not added.
  EXPECT_EQ(BuildActiveKeywords(&p, data_.userKeywords, {}), " PRINT GOTO MySub LINE~IN ");
  EXPECT_EQ(data_.atTinyKeywords, " PRINT PAUSE POKE GOTO GOSUB IF ");
  // IF gets no pair: a two-letter word cannot be shortened.
  EXPECT_EQ(data_.atTinyAbbreviations, (std::vector<AtTinyAbbreviation>{
                                           {"PRINT", "P."}, {"PAUSE", "PA."}, {"POKE", "PO."}, {"GOTO", "G."},
                                           {"GOSUB", "GOS."}}));
}

TEST_F(SyntaxLoad, OldFilesAreDeletedOnlyWhenTheSettingIsOn) {
  copyFixture();
  SyntaxLoadOptions o;
  o.removeOldFiles = true;
  o.multiWord = false;
  o.allowUserKeywords = false;
  // old_.tkn (trailing underscore), ARMITE2.tkn and picomiteweb.tkn fit the old-file rule, so they
  // are deleted and dropped from the list; r.deleted counts all three.
  const SyntaxLoadReport r = LoadTokenFiles(folder_, o, data_);
  EXPECT_EQ(names(), QStringList({"ATTiny", "picomite", "Zeta"}));
  EXPECT_EQ(r.deleted.size(), 3);
  for (const char* gone : {"old_.tkn", "ARMITE2.tkn", "picomiteweb.tkn"})
    EXPECT_FALSE(QFile::exists(folder_ + gone)) << gone;
  EXPECT_TRUE(QFile::exists(folder_ + "picomite.tkn"));
  // With allowUserKeywords off, the LINE~IN line of user.tkn is dropped and only MySub remains.
  EXPECT_EQ(data_.userKeywords, "MySub");
  EXPECT_EQ(BuildActiveKeywords(data_.currentEntry(), data_.userKeywords, {false}), " PRINT GOTO ");
}

TEST_F(SyntaxLoad, AtMostFortyFilesAreLookedAtUserTknIncluded) {
  // Zero-padding makes d01 to d40 sort in numeric order, and all of them sort before "user.tkn",
  // so these 40 files fill the cap.
  for (int i = 1; i <= 40; ++i) write(QString("d%1.tkn").arg(i, 2, 10, QChar('0')), "D\nW\n");
  // A 41st name falls past kMaxTknFiles, so its contents never reach userKeywords.
  write("user.tkn", "LATE\n");  // sorts 41st: never read
  LoadTokenFiles(folder_, {}, data_);
  EXPECT_EQ(data_.list.size(), 40u);
  EXPECT_EQ(data_.userKeywords, "");
  // "picomite" is not there: the last dialect is current.
  EXPECT_EQ(data_.current, 39);
}

// A million user keywords took gigabytes and seconds to start, two million
// aborted the start: past the bound the words are left out, with one note.
TEST_F(SyntaxLoad, UserKeywordsPastTheBoundAreLeftOutWithOneNote) {
  // A case with two words per line has kMostUserKeywords / 2 + 1 lines: the kept lines come to
  // exactly the bound, and the last line's two words are left out together, so no line is split.
  const struct {
    const char* what;
    qsizetype lines;
    int wordsPerLine;
    bool allowed;
    qsizetype kept;  // words
    qsizetype leftOut;
  } cases[] = {
      {"as many as the bound", kMostUserKeywords, 1, true, kMostUserKeywords, 0},
      {"one more", kMostUserKeywords + 1, 1, true, kMostUserKeywords, 1},
      {"a million", 1000000, 1, true, kMostUserKeywords, 1000000 - kMostUserKeywords},
      {"lines of two words stay whole", kMostUserKeywords / 2 + 1, 2, true, kMostUserKeywords, 2},
      {"not allowed: no note", kMostUserKeywords + 1, 1, false, kMostUserKeywords, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray file;
    for (qsizetype i = 0; i < c.lines; ++i) {
      file += "w" + QByteArray::number(i);
      // The second word is separated by a blank and a tab, so the user-file reader must split on
      // both kinds of whitespace.
      if (c.wordsPerLine == 2) file += " \tv" + QByteArray::number(i);
      file += '\n';
    }
    write("user.tkn", file);
    SyntaxLoadOptions o;
    o.allowUserKeywords = c.allowed;
    const SyntaxLoadReport r = LoadTokenFiles(folder_, o, data_);
    const QStringList words = data_.userKeywords.split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(words.size(), c.kept);
    // w0 is always kept, which shows that the cut drops words from the end of the file.
    EXPECT_EQ(words.value(0), "w0");
    // When allowUserKeywords is off, the words are still cut to the bound, but the report carries
    // no note.
    if (c.leftOut == 0) {
      EXPECT_EQ(r.userKeywordsCut, QString());
      continue;
    }
    EXPECT_EQ(r.userKeywordsCut, QString("%1 holds more keywords than the editor takes: the first %2 are used, the "
                                         "other %3 are left out.")
                                     .arg(folder_ + "user.tkn")
                                     .arg(kMostUserKeywords)
                                     .arg(c.leftOut));
  }
}

TEST_F(SyntaxLoad, AnEmptyFolderLeavesNoDialectButUserKeywords) {
  LoadTokenFiles(folder_, {}, data_);
  EXPECT_TRUE(data_.list.empty());
  EXPECT_EQ(data_.current, -1);
  // With no dialect, current is -1 and currentEntry() gives nullptr; BuildActiveKeywords then
  // returns "" rather than " ".
  EXPECT_EQ(data_.currentEntry(), nullptr);
  EXPECT_EQ(BuildActiveKeywords(data_.currentEntry(), data_.userKeywords, {}), "");

  write("user.tkn", "MINE\n");
  LoadTokenFiles(folder_, {}, data_);
  EXPECT_EQ(data_.current, -1);
  // user.tkn alone still yields an active list, padded with blanks.
  EXPECT_EQ(BuildActiveKeywords(data_.currentEntry(), data_.userKeywords, {}), " MINE ");
  // A folder that does not exist loads like an empty one, without failing.
  LoadTokenFiles(folder_ + "missing/", {}, data_);
  EXPECT_TRUE(data_.list.empty());
}

TEST_F(SyntaxLoad, AnUnreadableSyntaxFileIsSkipped) {
  write("a.tkn", "A\nAA\n");
  write("b.tkn", "B\nBB\n");
  // For the lifetime of fault, reading a.tkn fails; the loader records its path in r.unreadable
  // and goes on with b.tkn.
  ScopedFileFault fault({FileFault::Step::Read, folder_ + "a.tkn"});
  const SyntaxLoadReport r = LoadTokenFiles(folder_, {}, data_);
  EXPECT_EQ(names(), QStringList({"b"}));
  EXPECT_EQ(r.unreadable, QStringList({folder_ + "a.tkn"}));
}

TEST_F(SyntaxLoad, KeywordFilesFillTheTablesAndTheHintBits) {
  copyFixture();
  LoadTokenFiles(folder_, {}, data_);
  LoadKeywordHelpFiles(folder_, data_);
  // Six lines of kw_list.txt: rows 1 to 6, count 7.
  EXPECT_EQ(data_.help.count, 7);
  EXPECT_TRUE(data_.help.row(1).isEmpty());
  // Row 1 is the heading line, so the first keyword lands in row 2.
  EXPECT_EQ(data_.help.row(2), (KeywordHelpRow{"PRINT", "print", "PRINT expression"}));
  EXPECT_TRUE(data_.help.row(3).isEmpty());
  EXPECT_EQ(data_.help.row(4), (KeywordHelpRow{"LEFT ", "left_str", "LEFT$(text$, n)"}));
  // A line with no tabs still gives a row, with only the keyword filled.
  EXPECT_EQ(data_.help.row(5).keyword, "MALFORMED LINE WITHOUT TABS");
  // ANSI bytes: 0xC9 is É, 0x93 0x94 are curly quotes, 0x80 the euro sign.
  EXPECT_EQ(data_.help.row(6),
            (KeywordHelpRow{QString::fromUtf16(u"CAF\u00C9"), "cafe", QString::fromUtf16(u"\u201Cquoted\u201D \u20AC")}));

  ASSERT_EQ(data_.quickHints.size(), 3u);
  EXPECT_EQ(data_.quickHints[0], (QuickHint{1, "PRINT expression"}));
  // Mask bits follow the order in which dialects were matched: picomite 1, Zeta 2, ATTiny 4, so
  // mask 6 names Zeta and ATTiny, and a hint with mask 0 belongs to none.
  EXPECT_EQ(data_.quickHints[1], (QuickHint{6, "POKE address, value"}));
  EXPECT_EQ(data_.quickHints[2], (QuickHint{0, "mask here"}));
  std::map<QString, std::uint64_t> masks;
  for (const SyntaxEntry& e : data_.list) masks[e.name] = e.hintMask;
  EXPECT_EQ(masks["picomite"], 1u);
  EXPECT_EQ(masks["Zeta"], 2u);
  EXPECT_EQ(masks["ATTiny"], 4u);
  EXPECT_EQ(masks["old_"], 0u);

  EXPECT_EQ(data_.guiElements, QStringList({"BOX startX, startY, width, height", "TEXT startX, startY, \"Label\""}));
  // The head and tail come from html2/index.htm, split around the point where a page name is put
  // into the frame.
  EXPECT_EQ(data_.helpIndexHead, "<html><frame src=\"");
  EXPECT_EQ(data_.helpIndexTail, "\"></html>\n");
}

TEST_F(SyntaxLoad, UserCsvDecidesTheRowCountUnlessItIsBlank) {
  copyFixture();
  struct Case {
    const char* label;
    QByteArray csv;
    int count;
    const char* row2;
  };
  // The cases share one data_; each LoadKeywordHelpFiles rebuilds the table from kw_list.txt, so
  // the PRINT in row 2 comes back after the TWO case.
  const Case cases[] = {
      {"two lines replace rows 1 and 2", "ONE,one,\"ONE x\"\r\nTWO,two,TWO y\r\n", 3, "TWO"},
      {"an empty line keeps the row", "ONE,one,x\n\n", 3, "PRINT"},
      {"a blank file changes nothing", "\n  \n", 7, "PRINT"},
      {"an empty file changes nothing", "", 7, "PRINT"},
  };
  for (const Case& c : cases) {
    write("user.csv", c.csv);
    LoadKeywordHelpFiles(folder_, data_);
    // A non-blank user.csv sets count to its line count plus one: two lines give 3, even when one
    // of them is empty.
    EXPECT_EQ(data_.help.count, c.count) << c.label;
    EXPECT_EQ(data_.help.row(2).keyword, c.row2) << c.label;
  }
}

TEST_F(SyntaxLoad, MissingKeywordFilesLeaveEmptyTables) {
  LoadKeywordHelpFiles(folder_, data_);
  EXPECT_EQ(data_.help.count, 0);
  EXPECT_TRUE(data_.quickHints.empty());
  EXPECT_TRUE(data_.guiElements.isEmpty());
  EXPECT_TRUE(data_.helpIndexHead.isEmpty());
  // A binary file in place of a hint file: some hints, no crash.
  QByteArray junk;
  // Since 37 is odd, (i * 37) & 0xFF takes every byte value once in 256 steps, so the junk holds
  // line ends, tabs and NUL bytes.
  for (int i = 0; i < 512; ++i) junk.append(static_cast<char>((i * 37) & 0xFF));
  write("quick_hint.txt", junk);
  write("kw_list.txt", junk);
  LoadKeywordHelpFiles(folder_, data_);
  EXPECT_GT(data_.help.count, 0);
}

}  // namespace
}  // namespace vendle
