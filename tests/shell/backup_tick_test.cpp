// The backup timer over real documents.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstring>

#include "app_driver.h"
#include "documents/ui/document_commands.h"
#include "documents/ui/documents.h"
#include "editor/ui/editor_view.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "test_files.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

// BackupFixture starts the program with a backup folder and an interval of 60 seconds, opens a
// document, types a line into it and makes it due, so the next Backup timer event finds one
// modified document that should be written.
struct BackupFixture {
  AppDriver d;
  QString folder;
  int index = -1;

  explicit BackupFixture(const char* name = "prog.bas") {
    App& app = d.app();
    folder = d.root() + "bak";
    QDir().mkpath(folder);
    app.settings().backupFolder = folder;  // without the separator: the tick adds it
    app.settings().backupIntervalSeconds = 60;
    index = CreateDocumentTab(app, d.root() + name);
    type("PRINT \xE2\x82\xAC 1\r\n");  // a euro sign: 0x80 in the file
    due();
  }
  void type(const char* utf8) { CurrentEditor(d.app())->sci().sendText(S::SCI_ADDTEXT, std::strlen(utf8), utf8); }
  // The tests show that 59 seconds since the last save counts as due at an interval of 60, while
  // 50 seconds does not.
  void due() { d.app().state().docs.list.at(index).lastSaveTime = RunningSeconds() - 59; }
  QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
  QByteArray read(const QString& name) const {
    QFile f(folder + "/" + name);
    // A missing or unreadable backup reads as empty bytes, so a comparison with it fails instead
    // of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST(BackupTick, ADueModifiedDocumentIsWrittenInTheAnsiCodePage) {
  BackupFixture f;
  f.d.post(Event::Timer(TimerId::Backup));
  // The tick adds the trailing "/" to the setting itself.
  EXPECT_EQ(f.d.app().settings().backupFolder, f.folder + "/") << "the separator is added to the setting";
  ASSERT_EQ(f.files().size(), 1);
  EXPECT_TRUE(f.files()[0].endsWith("_prog.bas")) << f.files()[0].toStdString();
  EXPECT_EQ(f.read(f.files()[0]), QByteArray("PRINT \x80 1\r\n"));
}

// A backup holds the bytes its Save writes: the file's own encoding and line
// ends, never every character beyond the ANSI code page turned into '?'.
TEST(BackupTick, ABackupHoldsTheBytesTheDocumentsSaveWrites) {
  const QByteArray wide = "' \xE4\xB8\xAD\xE6\x96\x87 \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 "
                          "\xF0\x9F\x98\x80 \xE2\x82\xAC \xC2\xBD\n";
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"UTF-8", wide + "PRINT 1\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + wide + "PRINT 1\n"},
      {"ANSI", "' caf\xE9 \x80 \xBD\r\nPRINT 1\r\n"},
  };
  // Each case gets a new fixture, so the folder holds no backups from the case before.
  for (const auto& c : cases) {
    BackupFixture f;
    App& app = f.d.app();
    const QString path = f.d.root() + "wide.bas";
    WriteFile(path, c.file);
    OpenDocument(app, path, false);
    const int index = app.state().docs.currentTabIndex;
    ASSERT_EQ(app.state().docs.list.at(index).path, path) << c.what;
    // This edit keeps the document modified, so the Save below writes, and the saved bytes differ
    // from the original file.
    f.type("x = 1 ' \xC2\xBD");
    app.state().docs.list.at(index).lastSaveTime = RunningSeconds() - 59;
    f.d.post(Event::Timer(TimerId::Backup));
    // The fixture's own prog.bas is due as well, so only backups ending in _wide.bas are counted.
    const QStringList backups = QDir(f.folder).entryList({"*_wide.bas"}, QDir::Files);
    ASSERT_EQ(backups.size(), 1) << c.what;
    f.d.menu(Item::Save);
    ASSERT_NE(ReadFile(path), c.file) << c.what << ": saved";
    // The backup was taken before the Save, from the same text, so its bytes must match what the
    // Save wrote.
    EXPECT_EQ(f.read(backups[0]), ReadFile(path)) << c.what;
  }
}

TEST(BackupTick, NotDueUnmodifiedOrUnchangedDocumentsAreNotWritten) {
  BackupFixture f;
  App& app = f.d.app();
  app.state().docs.list.at(f.index).lastSaveTime = RunningSeconds() - 50;
  f.d.post(Event::Timer(TimerId::Backup));
  EXPECT_TRUE(f.files().isEmpty()) << "not due yet";

  f.due();
  f.d.post(Event::Timer(TimerId::Backup));
  ASSERT_EQ(f.files().size(), 1);
  // The backup is removed so that a second write would show up in the folder; the document stays
  // modified and its text is the same as before.
  QFile::remove(f.folder + "/" + f.files()[0]);
  f.due();
  f.d.post(Event::Timer(TimerId::Backup));
  EXPECT_TRUE(f.files().isEmpty()) << "the same text is not written again";
  EXPECT_GE(app.state().docs.list.at(f.index).lastSaveTime, RunningSeconds() - 1) << "but its clock restarted";
}

TEST(BackupTick, AFailedWriteIsTriedAgainAtTheNextTick) {
  BackupFixture f;
  {
    // The Open fault lasts only for this block, so the retry below runs without it.
    ScopedFileFault fault({FileFault::Step::Open, QString(), 0});
    f.d.post(Event::Timer(TimerId::Backup));
  }
  EXPECT_TRUE(f.files().isEmpty());
  // Making the document due again means the only thing that could stop the write is the earlier
  // failure.
  f.due();
  f.d.post(Event::Timer(TimerId::Backup));
  EXPECT_EQ(f.files().size(), 1) << "the unchanged text was retried after the failure";
}

// Both documents are untitled, so the two backups must get names that do not overwrite each other.
TEST(BackupTick, TwoUntitledDocumentsDueInOneTickBothKeepTheirBackup) {
  BackupFixture f("untitled.bas");
  App& app = f.d.app();
  const int second = NewDocument(app);
  f.type("x = 2\r\n");
  app.state().docs.list.at(second).lastSaveTime = RunningSeconds() - 59;
  f.due();
  const int current = app.state().docs.currentTabIndex;
  f.d.post(Event::Timer(TimerId::Backup));
  EXPECT_EQ(f.files().size(), 2) << f.files().join(",").toStdString();
  EXPECT_EQ(app.state().docs.currentTabIndex, current) << "the walk does not switch documents";
}

// Either a zero interval or an empty folder turns backups off, so neither tick writes a file.
TEST(BackupTick, OffWithoutFolderOrInterval) {
  BackupFixture f;
  f.d.app().settings().backupIntervalSeconds = 0;
  f.d.post(Event::Timer(TimerId::Backup));
  f.d.app().settings().backupIntervalSeconds = 60;
  f.d.app().settings().backupFolder.clear();
  f.d.post(Event::Timer(TimerId::Backup));
  EXPECT_TRUE(f.files().isEmpty());
}

}  // namespace
}  // namespace vendle::test
