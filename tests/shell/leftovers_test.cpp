// The start removes the temporaries that writes cut short by a kill or a
// crash left behind: in the backup folder, the data folder and beside the
// files of the open and recent lists. Nothing else is touched: not another
// program's files, not a leftover elsewhere, not one a running writer holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

#include "app_driver.h"
#include "test_files.h"

namespace vendle::test {
namespace {

constexpr const char* kOurs = ".prog.bas.vendle-a1B2c3";
constexpr const char* kAnotherProgramsTemporary = ".prog.bas.a1B2c3";

TEST(Leftovers, TheStartRemovesItsOwnWhereItWritesAndNothingElse) {
  AppDriver d({.start = false});
  const QString root = d.root();
  struct Place {
    QString folder;
    bool cleaned;
  };
  const Place places[] = {
      {root + "backups/", true},     {root + "open/", true}, {root + "recent/", true},
      {d.dataFolder(), true},        {root + "elsewhere/", false},
  };
  for (const Place& p : places) {
    QDir().mkpath(p.folder);
    WriteFile(p.folder + "prog.bas", "PRINT 1\r\n");
    WriteFile(p.folder + kOurs, "PRINT");  // cut short
    WriteFile(p.folder + kAnotherProgramsTemporary, "not ours");
  }
  // A running editor's write in the backup folder: it holds the lock.
  const QString held = root + "backups/.held.bas.vendle-Held00";
  WriteFile(held, "PRINT 2");
  const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  {
    QFile inf(d.dataFolder() + "Vendle5.inf");
    ASSERT_TRUE(inf.open(QIODevice::Append));
    inf.write(("\r\n[Folders]\r\nBackup folder = " + root + "backups\r\n[Open Files]\r\nFile Count = 1\r\nFile1 = " +
               root + "open/prog.bas\r\n[Recent Files]\r\nMRUFile0 = " + root + "recent/prog.bas|0|0|||\r\n")
                  .toUtf8());
  }

  d.start();

  for (const Place& p : places) {
    EXPECT_NE(QFile::exists(p.folder + kOurs), p.cleaned) << p.folder.toStdString();
    EXPECT_TRUE(QFile::exists(p.folder + kAnotherProgramsTemporary)) << p.folder.toStdString();
    EXPECT_EQ(ReadFile(p.folder + "prog.bas"), "PRINT 1\r\n") << p.folder.toStdString();
  }
  EXPECT_EQ(ReadFile(held), "PRINT 2") << "a running writer's temporary is kept";
  ::close(holder);
}

}  // namespace
}  // namespace vendle::test
