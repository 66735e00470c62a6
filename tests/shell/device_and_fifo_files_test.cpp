// FIFOs, devices, folders and symlinks where the program expects files, and
// files too large to be read: opened, inserted, saved to, found in the data
// folder at the start, or standing for the preference file. None of them
// blocks, fills memory or gets replaced; the user is told why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "app_driver.h"
#include "documents/ui/document_commands.h"
#include "documents/ui/documents.h"
#include "editor/ui/editor_view.h"
#include "not_regular_files.h"
#include "platform/file_io.h"
#include "shell/ui/info_window.h"
#include "test_files.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

QByteArray N(const QString& path) { return NativePath(path); }

QByteArray EditorBytes(AppDriver& d) { return CurrentSci(d).range(0, CurrentSci(d).length()); }

void ExpectToldAbout(AppDriver& d, const QString& path, const std::string& label) {
  const auto& asked = d.requesters().asked();
  ASSERT_FALSE(asked.empty()) << label << ": the user was not told";
  EXPECT_EQ(asked.back().kind, "message") << label;
  EXPECT_TRUE(asked.back().text.contains(path)) << label << ": " << asked.back().text.toStdString();
  EXPECT_TRUE(asked.back().text.contains("not a file")) << label << ": " << asked.back().text.toStdString();
}

TEST(SpecialFiles, OpeningOneGivesAMessageNotAnEmptyDocument) {
  for (const Special& s : Specials()) {
    AppDriver d;
    const QString path = d.root() + "odd.bas";
    ASSERT_TRUE(s.make(path)) << s.name;
    const int before = d.app().state().docs.list.size();
    d.requesters().answerText(path);
    d.menu(Item::Open);
    ExpectToldAbout(d, path, s.name);
    EXPECT_EQ(d.app().state().docs.list.size(), before) << s.name;
    EXPECT_NE(d.app().state().docs.list.current()->path, path) << s.name;
  }
}

TEST(SpecialFiles, InsertFileNeitherBlocksNorGrowsAndInsertsNothing) {
  for (const Special& s : Specials()) {
    AppDriver d;
    CurrentSci(d).sendText(S::SCI_SETTEXT, 0, "PRINT 1\r\n");
    const QByteArray text = EditorBytes(d);
    const QString path = d.root() + "odd.inc";
    ASSERT_TRUE(s.make(path)) << s.name;
    d.requesters().answerText(path);
    d.menu(Item::InsertFile);
    ExpectToldAbout(d, path, s.name);
    EXPECT_EQ(EditorBytes(d), text) << s.name;
  }
}

TEST(SpecialFiles, InsertFileRefusesAFileOverTheLimit) {
  AppDriver d;
  const QString path = d.root() + "huge.inc";
  WriteFile(path, "PRINT 1\r\n");
  ASSERT_EQ(::truncate(N(path).constData(), kLargestReadFile + 1), 0);  // sparse: no disk used
  const QByteArray text = EditorBytes(d);
  d.requesters().answerText(path);
  d.menu(Item::InsertFile);
  ASSERT_FALSE(d.requesters().asked().empty());
  EXPECT_TRUE(d.requesters().asked().back().text.contains(path));
  EXPECT_TRUE(d.requesters().asked().back().text.contains("larger than"));
  EXPECT_EQ(EditorBytes(d), text);
}

TEST(SpecialFiles, SavingAsOneIsRefusedAndLeavesIt) {
  for (const Special& s : Specials()) {
    AppDriver d;
    const QString mine = d.root() + "mine.bas";
    WriteFile(mine, "PRINT 1\r\n");
    OpenDocument(d.app(), mine, false);
    CurrentSci(d).sendText(S::SCI_ADDTEXT, 3, "x =");
    const QString path = d.root() + "odd.bas";
    ASSERT_TRUE(s.make(path)) << s.name;
    const mode_t before = ModeOf(path);
    d.requesters().answerText(path);
    d.requesters().answer(Answer::Yes);  // should it ask to replace
    d.menu(Item::SaveAs);
    ExpectToldAbout(d, path, s.name);
    EXPECT_EQ(ModeOf(path), before) << s.name;
    EXPECT_TRUE(CurrentSci(d).modified()) << s.name;
    EXPECT_EQ(d.app().state().docs.list.current()->path, mine) << s.name;
  }
}

TEST(SpecialFiles, ASaveThroughASymlinkWritesTheFileItNames) {
  AppDriver d;
  QDir().mkpath(d.root() + "real");
  const QString real = d.root() + "real/prog.bas";
  const QString link = d.root() + "prog.bas";
  WriteFile(real, "PRINT 1\r\n");
  ASSERT_TRUE(QFile::link("real/prog.bas", link));
  OpenDocument(d.app(), link, false);
  CurrentSci(d).sendText(S::SCI_ADDTEXT, 2, "' ");
  d.menu(Item::Save);
  EXPECT_EQ(ReadFile(real), "' PRINT 1\r\n");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_FALSE(CurrentSci(d).modified());
}

TEST(SpecialFiles, APreferenceFileLinkedToADeviceIsNotReplaced) {
  if (!CanMakeDevices()) GTEST_SKIP() << "no device files can be made here";
  DriverOptions o;
  o.prepare = [](const QString& data) {
    QFile::remove(data + "Vendle5.inf");
    ASSERT_TRUE(MakeDevice(data + "null"));
    ASSERT_TRUE(QFile::link(data + "null", data + "Vendle5.inf"));
  };
  AppDriver d(o);
  const QString prefs = d.dataFolder() + "Vendle5.inf";
  d.shutDown();
  EXPECT_TRUE(QFileInfo(prefs).isSymLink());
  EXPECT_TRUE(S_ISCHR(ModeOf(d.dataFolder() + "null"))) << "the device is still a device";
  ExpectToldAbout(d, prefs, "preferences");
}

// A preference file the start could not read is kept beside at exit, and
// the settings are written anew.
TEST(SpecialFiles, AnUnreadPreferenceFileIsKeptNotOverwritten) {
  struct Case {
    const char* name;
    bool sparseOverLimit;  // else a read error
  };
  for (const Case& c : {Case{"over the size limit", true}, Case{"read error", false}}) {
    const QByteArray mine = "\xEF\xBB\xBF\r\n[Options]\r\nTabsize = 7\r\n";
    DriverOptions o;
    o.preferences = "[Options]\r\nTabsize = 7\r\n";
    o.prepare = [&](const QString& data) {
      WriteFile(data + "Vendle5.inf", mine);
      if (c.sparseOverLimit) { ASSERT_EQ(::truncate(N(data + "Vendle5.inf").constData(), qint64(17) << 20), 0); }
    };
    o.start = false;
    AppDriver d(o);
    const QString prefs = d.dataFolder() + "Vendle5.inf";
    {
      std::optional<ScopedFileFault> fault;
      if (!c.sparseOverLimit) fault.emplace(FileFault{FileFault::Step::Read, prefs, 0});
      d.start();
    }
    EXPECT_NE(d.app().settings().tabSize, 7) << c.name << ": not read";
    // The file's own debug setting was not read; one turned on in the run
    // tells where the file went (on stderr, as the program is ending).
    d.app().settings().debugMode = 1;
    testing::internal::CaptureStderr();
    d.shutDown();
    const std::string said = testing::internal::GetCapturedStderr();
    const QStringList kept = QDir(d.dataFolder()).entryList({"Vendle5.inf.unread-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << c.name;
    EXPECT_NE(said.find(("was not read at the start; kept as " + d.dataFolder() + kept[0]).toStdString()), std::string::npos)
        << c.name << ": " << said;
    const QByteArray keptBytes = ReadFile(d.dataFolder() + kept[0]);
    EXPECT_TRUE(keptBytes.startsWith(mine)) << c.name;
    EXPECT_EQ(keptBytes.size(), c.sparseOverLimit ? qint64(17) << 20 : mine.size()) << c.name;
    EXPECT_TRUE(ReadFile(prefs).contains("[Options]")) << c.name << ": the settings were written";
    EXPECT_LT(QFileInfo(prefs).size(), 1 << 20) << c.name;
  }
}

TEST(SpecialFiles, DataFilesThatAreNotFilesAreSkippedAtTheStart) {
  const QStringList odd = {"zero.tkn", "fifo.tkn", "user.tkn", "kw_list.txt", "quick_hint.txt", "html2/index.htm"};
  DriverOptions o;
  o.preferences = "[Misc Preferences]\r\nDebug mode = 1\r\n";
  o.prepare = [&](const QString& data) {
    QDir().mkpath(data + "html2");
    for (int i = 0; i < odd.size(); ++i) {
      const QString p = data + odd[i];
      QFile::remove(p);
      ASSERT_TRUE(i % 2 == 0 ? LinkToZero(p) : MakeFifo(p)) << odd[i].toStdString();
    }
  };
  AppDriver d(o);  // returns: the start neither hangs nor runs out of memory
  App& app = d.app();
  EXPECT_GE(app.state().syntax.list.size(), 1u) << "the shipped dialects are there";
  const QString log = InfoWindowText(app);
  for (const QString& name : odd)
    EXPECT_TRUE(log.contains("skipped data file " + d.dataFolder() + name)) << name.toStdString() << "\n"
                                                                             << log.toStdString();
}


// Keyword, hint and syntax files holding one line of 100 MB are skipped with
// the reason; a line of 40 MB, within the limit of a read, is left out with a
// note (a "keyword" of 40 MB took minutes on every editor set up), and the
// shipped files beside them still count.
TEST(SpecialFiles, KeywordAndHintFilesWithAHugeLineAreSkippedOrRead) {
  const QStringList files = {"picomite.tkn", "user.tkn",         "kw_list.txt",
                             "user.csv",     "quick_hint.txt",   "gui_elements.txt"};
  for (const qint64 megabytes : {qint64(100), qint64(40)}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    const QByteArray line = QByteArray(megabytes << 20, 'k') + "\r\n";
    DriverOptions o;
    o.preferences = "[Misc Preferences]\r\nDebug mode = 1\r\n";
    o.prepare = [&](const QString& data) {
      for (const QString& name : files) WriteFile(data + name, name == "quick_hint.txt" ? "1\r\n" + line : line);
    };
    AppDriver d(o);  // returns: the start neither hangs nor runs out of memory
    App& app = d.app();
    const QString log = InfoWindowText(app);
    const QString why = megabytes > 64 ? QString("The file is larger than 64 MB.")
                                       : QString("1 line(s) of more than 65536 characters left out.");
    for (const QString& name : files)
      EXPECT_TRUE(log.contains("skipped data file " + d.dataFolder() + name + ": " + why))
          << name.toStdString() << "\n" << log.left(2000).toStdString();
    EXPECT_TRUE(std::any_of(app.state().syntax.list.begin(), app.state().syntax.list.end(),
                            [](const SyntaxEntry& e) { return e.name == "ARMmite"; }))
        << "the shipped dialect beside them is there";
    // The editor works: a document opens with its syntax applied.
    d.menu(Item::New);
    ASSERT_NE(CurrentEditor(app), nullptr);
  }
}

}  // namespace
}  // namespace vendle::test
