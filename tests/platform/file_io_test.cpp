/*
 * Tests for writing, reading and cleaning up files. WriteFileSafely is expected to replace a file
 * whole or leave it untouched, and never to leave a stray file in the folder. ReadWholeFile reads
 * bytes up to a size limit and refuses special files. RemoveSafeWriteLeftovers removes temporaries
 * that an interrupted write left behind. Each case builds its files in a fresh QTemporaryDir,
 * sometimes on a small tmpfs, under a forced fault, or with root-owned links. It then checks both
 * the returned result and the folder's names. Cases that need root or a mountable tmpfs skip
 * themselves.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "not_regular_files.h"
#include "platform/file_io.h"
#include "scoped_tmpfs.h"
#include "shared_folder.h"
#include "test_files.h"

namespace vendle {
namespace {

using test::ReadFile;

using test::ModeOf;
using test::NativePath;
using test::Special;
using test::Specials;

using test::ScopedTmpfs;

// The byte form of a path, for the POSIX calls below (truncate, chmod, chown, utimensat) that take
// a char pointer.
QByteArray N(const QString& path) { return NativePath(path); }

// The names in a folder, hidden ones included: a failed write leaves no
// temporary file behind.
QStringList Names(const QString& folder) {
  // QDir::System also lists fifos, sockets, device files and broken symlinks, so special files and
  // dangling links show up here. Sorting by name keeps comparisons with list literals stable.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(FileIo, EveryFailureLeavesTheOldFileIntactAndSaysWhy) {
  const FileFault::Step steps[] = {FileFault::Step::Open, FileFault::Step::Write, FileFault::Step::Sync,
                                   FileFault::Step::Commit};
  // Every step gets a fresh folder and file, so a failure at one step cannot affect the next.
  for (FileFault::Step step : steps) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/prog.bas";
    ASSERT_TRUE(WriteFileSafely(path, "old text").ok);
    {
      // The fault lasts only for this block, so the checks and the final write after it run
      // without it.
      ScopedFileFault fault({step, path, 3});
      // 3 << 20 is 3,145,728 bytes, far more than the old text.
      const WriteResult r = WriteFileSafely(path, QByteArray(3 << 20, 'x'));
      EXPECT_FALSE(r.ok);
      EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_EQ(ReadFile(path), "old text") << "step " << int(step);
    // Only the target remains, whichever step failed: no temporary is left next to it.
    EXPECT_EQ(Names(dir.path()), QStringList{"prog.bas"}) << "step " << int(step);
    // A later write succeeds, so the failed one left nothing behind that blocks the file.
    EXPECT_TRUE(WriteFileSafely(path, "new").ok);
    EXPECT_EQ(ReadFile(path), "new");
  }
}

TEST(FileIo, ReadsWholeFilesWithNulBytes) {
  QTemporaryDir dir;
  // The explicit length of 6 is needed: built from a char pointer alone, the array would stop at
  // the NUL after "a".
  const QByteArray bytes("a\0b\r\n\xFF", 6);
  ASSERT_TRUE(WriteFileSafely(dir.path() + "/f", bytes).ok);
  const ReadResult r = ReadWholeFile(dir.path() + "/f");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.bytes, bytes);
  const ReadResult missing = ReadWholeFile(dir.path() + "/missing");
  EXPECT_FALSE(missing.ok);
  // exists is false here, which tells a missing file apart from a refused one.
  EXPECT_FALSE(missing.exists);
}

TEST(FileIo, FilesThatGrowOrClaimNoSizeAreReadToTheEnd) {
  // /proc files say size 0 and have text.
  const ReadResult r = ReadWholeFile("/proc/self/status");
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_TRUE(r.bytes.contains("Name:"));
  // The file says its size is 0, so a limit checked only against that size would pass. Refusing at
  // 8 bytes shows the bytes actually read are counted.
  EXPECT_FALSE(ReadWholeFile("/proc/self/status", 8).ok) << "the limit holds for what is read, not what is said";
}

TEST(FileIo, ReadsStopAtTheSizeLimit) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/big.bas";
  ASSERT_TRUE(WriteFileSafely(path, QByteArray(100, 'x')).ok);
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail a limit of 99.
  EXPECT_TRUE(ReadWholeFile(path, 100).ok);
  const ReadResult over = ReadWholeFile(path, 99);
  EXPECT_FALSE(over.ok);
  EXPECT_TRUE(over.exists);
  EXPECT_TRUE(over.refused);
  // A refused read hands back no partial bytes.
  EXPECT_TRUE(over.bytes.isEmpty());
  EXPECT_TRUE(over.error.contains("larger")) << over.error.toStdString();

  // A sparse file far over the default limit is refused without reading it.
  const QString sparse = dir.path() + "/sparse.bas";
  ASSERT_TRUE(WriteFileSafely(sparse, "x").ok);
  // truncate grows the one-byte file to one byte past kLargestReadFile as a hole, so only its
  // stated size is over the limit.
  ASSERT_EQ(::truncate(N(sparse).constData(), kLargestReadFile + 1), 0);
  EXPECT_TRUE(ReadWholeFile(sparse).refused);
}

TEST(FileIo, SpecialFilesAreNeitherReadNorReplaced) {
  for (const Special& s : Specials()) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.bas";
    ASSERT_TRUE(s.make(path)) << s.name;
    // The mode includes the file type bits, so comparing it afterwards shows the special file was
    // neither replaced nor changed.
    const mode_t before = ModeOf(path);
    const QStringList names = Names(dir.path());

    const ReadResult r = ReadWholeFile(path);
    EXPECT_FALSE(r.ok) << s.name;
    EXPECT_TRUE(r.exists) << s.name;
    EXPECT_TRUE(r.refused) << s.name;
    EXPECT_TRUE(r.error.contains("not a file")) << s.name << ": " << r.error.toStdString();
    // A non-empty reason for every kind of special file.
    EXPECT_FALSE(NotARegularFileReason(path).isEmpty()) << s.name;

    const WriteResult w = WriteFileSafely(path, "PRINT 1\r\n");
    EXPECT_FALSE(w.ok) << s.name;
    EXPECT_TRUE(w.error.contains("not a file")) << s.name << ": " << w.error.toStdString();
    EXPECT_EQ(ModeOf(path), before) << s.name << " is still what it was";
    EXPECT_EQ(Names(dir.path()), names) << s.name;
  }
}

TEST(FileIo, WritesGoThroughSymlinksToTheFileTheyName) {
  QTemporaryDir dir;
  const QString real = dir.path() + "/real/prog.bas";
  QDir().mkpath(dir.path() + "/real");
  ASSERT_TRUE(WriteFileSafely(real, "old").ok);
  // A mode other than the default, so the check in the loop shows that a write keeps the file's
  // own permissions.
  ASSERT_EQ(::chmod(N(real).constData(), 0640), 0);

  struct Case {
    const char* name;
    QString link;
    QString target;  // as stored in the link
  };
  // Relative targets resolve from the link's own folder: "real/prog.bas" from dir, and chain.bas
  // goes through abs.bas before it reaches the real file.
  const Case cases[] = {
      {"absolute", dir.path() + "/abs.bas", real},
      {"relative", dir.path() + "/rel.bas", "real/prog.bas"},
      {"a link to a link", dir.path() + "/chain.bas", "abs.bas"},
  };
  for (const Case& c : cases) ASSERT_TRUE(QFile::link(c.target, c.link)) << c.name;
  int n = 0;
  for (const Case& c : cases) {
    // A different text for each case, so each read proves that this case's write reached the real
    // file.
    const QByteArray text = "PRINT " + QByteArray::number(++n) + "\r\n";
    ASSERT_TRUE(WriteFileSafely(c.link, text).ok) << c.name;
    EXPECT_TRUE(QFileInfo(c.link).isSymLink()) << c.name << ": the link stays a link";
    EXPECT_EQ(ReadFile(real), text) << c.name;
    EXPECT_EQ(ModeOf(real) & 07777, 0640u) << c.name << ": the file keeps its permissions";
  }
  // The writes left no temporary in the real file's folder.
  EXPECT_EQ(Names(dir.path() + "/real"), QStringList{"prog.bas"});

  // A dangling link makes the file it names; a loop is an error.
  const QString dangling = dir.path() + "/dangling.bas";
  ASSERT_TRUE(QFile::link("real/new.bas", dangling));
  ASSERT_TRUE(WriteFileSafely(dangling, "new").ok);
  EXPECT_TRUE(QFileInfo(dangling).isSymLink());
  EXPECT_EQ(ReadFile(dir.path() + "/real/new.bas"), "new");
  // loop1 and loop2 name each other, so following them never ends in a file.
  ASSERT_TRUE(QFile::link("loop2.bas", dir.path() + "/loop1.bas"));
  ASSERT_TRUE(QFile::link("loop1.bas", dir.path() + "/loop2.bas"));
  EXPECT_FALSE(WriteFileSafely(dir.path() + "/loop1.bas", "x").ok);
}

// The system's rule for links in shared folders, for every link of a chain:
// followed when the link is the user's or the folder's owner's, or the
// folder is not both writable by all and sticky.
TEST(FileIo, ALinkIsFollowedOnlyWhereTheSystemWouldFollowIt) {
  if (!test::CanActAsStranger()) GTEST_SKIP() << "only root can give a link to another user";
  const uid_t me = ::geteuid();
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool chain;  // the user's own link names the link of the case
    bool followed;
  };
  // The cases differ only in folder mode, folder owner, link owner and chaining. Only the
  // stranger's link in a folder that is both 01777 and owned by the user is refused, whether it is
  // written directly or reached through the user's own link.
  const Case cases[] = {
      {"a stranger's link in a shared sticky folder", 01777, me, test::kStranger, false, false},
      {"the user's own link there", 01777, me, me, false, true},
      {"a stranger's link in the stranger's own sticky folder", 01777, test::kStranger, test::kStranger, false, true},
      {"a stranger's link in a shared folder that is not sticky", 0777, me, test::kStranger, false, true},
      {"a stranger's link in a sticky folder others cannot write", 01775, me, test::kStranger, false, true},
      {"the user's link to a stranger's link in a shared sticky folder", 01777, me, test::kStranger, true, false},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    const QString mine = dir.path() + "/home/prog.bas";
    QDir().mkpath(dir.path() + "/home");
    ASSERT_TRUE(WriteFileSafely(mine, "the user's own text\r\n").ok);
    const QString shared = dir.path() + "/shared";
    ASSERT_TRUE(test::MakeSharedFolder(shared, c.folderMode)) << c.name;
    ASSERT_EQ(::chown(N(shared).constData(), c.folderOwner, c.folderOwner), 0) << c.name;
    // chmod comes after chown, so the folder ends with exactly the case's mode.
    ASSERT_EQ(::chmod(N(shared).constData(), c.folderMode), 0) << c.name;
    const QString planted = shared + "/p_2612091405.bas";
    // The link points at the user's own file but belongs to linkOwner.
    ASSERT_TRUE(test::MakeLinkOwnedBy(mine, planted, c.linkOwner)) << c.name;
    QString written = planted;
    // In the chain cases, the user writes through a link of their own, so the rule must be applied
    // to the next link of the chain as well.
    if (c.chain) {
      written = dir.path() + "/home/via.bas";
      ASSERT_TRUE(QFile::link(planted, written)) << c.name;
    }
    const QStringList before = Names(shared);

    const WriteResult r = WriteFileSafely(written, "PRINT \"snapshot\"\r\n");

    EXPECT_EQ(r.ok, c.followed) << c.name << ": " << r.error.toStdString();
    // The user's file changes only when the link is followed; otherwise it keeps its original text
    // byte for byte.
    EXPECT_EQ(ReadFile(mine), c.followed ? "PRINT \"snapshot\"\r\n" : "the user's own text\r\n") << c.name;
    EXPECT_TRUE(QFileInfo(planted).isSymLink()) << c.name << ": the link stays a link";
    EXPECT_EQ(test::LinkOwner(planted), c.linkOwner) << c.name;
    // The shared folder gains no file, whether the write was refused or went through.
    EXPECT_EQ(Names(shared), before) << c.name;
    EXPECT_EQ(Names(dir.path() + "/home"), c.chain ? (QStringList{"prog.bas", "via.bas"}) : QStringList{"prog.bas"})
        << c.name;
    if (!c.followed) {
      // The error names the refused link itself, not the file it points to.
      EXPECT_TRUE(r.error.contains(planted)) << c.name << ": " << r.error.toStdString();
      EXPECT_TRUE(r.error.contains("link of another user")) << c.name << ": " << r.error.toStdString();
    }
  }
}

TEST(FileIo, ANewFileGetsTheUsualPermissions) {
  QTemporaryDir dir;
  // Under umask 022, a new file is 0666 & ~022 = 0644. The mask is set back straight after the
  // write, so the rest of the process keeps its own.
  const mode_t mask = ::umask(022);
  const QString path = dir.path() + "/new.bas";
  ASSERT_TRUE(WriteFileSafely(path, "x").ok);
  ::umask(mask);
  EXPECT_EQ(ModeOf(path) & 07777, 0644u) << "not the 0600 of a temporary file";
}

TEST(FileIo, AFullDiskLeavesTheOldFileByteForByte) {
  QTemporaryDir dir;
  // Sizes around the 16 KiB buffer a buffered writer would hold back.
  for (qint64 size : {qint64(0), qint64(37), qint64(16383), qint64(16385), qint64(1048670)}) {
    ScopedTmpfs disk(dir.path() + "/disk", "size=2m");
    // GTEST_SKIP leaves the whole test, so the remaining sizes are skipped too.
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = dir.path() + "/disk/prog.bas";
    const QByteArray old(size / 2, 'o');
    ASSERT_TRUE(WriteFileSafely(path, old).ok);
    // n/2 rounded down to whole 4096-byte blocks: 8192 for n = 16385 and 0 for n = 37.
    disk.fill(size / 2 / 4096 * 4096);
    const WriteResult r = WriteFileSafely(path, QByteArray(size + 37, 'n'));
    EXPECT_FALSE(r.ok) << size;
    EXPECT_TRUE(r.error.contains("No space")) << r.error.toStdString();
    EXPECT_EQ(ReadFile(path), old) << size;
    // Besides the filler that disk.fill leaves, only prog.bas is there: the failed write left no
    // temporary.
    EXPECT_EQ(Names(dir.path() + "/disk"), (QStringList{".filler", "prog.bas"})) << size;
  }
}

TEST(FileIo, AFolderThatTakesNoNewFileIsNeverWrittenInPlace) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    void (*block)(ScopedTmpfs&);
  };
  const Case cases[] = {
      {"no inode left", [](ScopedTmpfs& d) { d.useAllInodes(); }},
      {"read-only", [](ScopedTmpfs& d) { ASSERT_TRUE(d.remountReadOnly()); }},
  };
  for (const Case& c : cases) {
    // A 64 KiB tmpfs with only 16 inodes, small enough for either block to take effect.
    ScopedTmpfs disk(dir.path() + "/disk", "size=64k,nr_inodes=16");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = dir.path() + "/disk/prog.bas";
    const QByteArray old(20000, 'o');
    ASSERT_TRUE(WriteFileSafely(path, old).ok);
    c.block(disk);
    // More than the disk holds: written in place, it would be cut short.
    const WriteResult r = WriteFileSafely(path, QByteArray(60000, 'n'));
    EXPECT_FALSE(r.ok) << c.name;
    // The error says that no temporary could be made, and in which folder.
    EXPECT_TRUE(r.error.contains("No temporary file")) << c.name << ": " << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(dir.path() + "/disk")) << c.name << ": names the folder";
    EXPECT_EQ(ReadFile(path), old) << c.name;
  }
}

TEST(FileIo, OnlyTheExactFormOfItsOwnTemporariesIsTakenForOne) {
  struct Case {
    const char* name;
    bool ours;
  };
  // The form the cases accept is "." + name + ".vendle-" + exactly six letters or digits. The name
  // may be a blank but not empty. The suffix is case-sensitive, and nothing may follow the six
  // characters.
  const Case cases[] = {
      {".prog.bas.vendle-a1B2c3", true},
      {".Vendle5.inf.vendle-ZZZZZZ", true},
      {". .vendle-000000", true},
      {".prog.bas.a1B2c3", false},  // the form other programs use
      {"prog.bas.vendle-a1B2c3", false},
      {".vendle-a1B2c3", false},
      {".prog.bas.vendle-a1B2c", false},
      {".prog.bas.vendle-a1B2c34", false},
      {".prog.bas.vendle-a1B2c!", false},
      {".prog.bas.vendle-a1B2c3.bak", false},
      {".prog.bas.Vendle-a1B2c3", false},
      {".prog.bas-vendle-a1B2c3", false},
      {"", false},
      {".", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeWriteTemporaryName(c.name), c.ours) << c.name;
}

// What a kill in the middle of a write leaves, and what looks like it but is
// not ours to remove.
TEST(FileIo, LeftoversOfInterruptedWritesAreRemovedAndNothingElse) {
  QTemporaryDir dir;
  const QString f = dir.path() + "/";
  // Marks a file as old by setting both its access and change times 60 seconds back.
  const auto make = [&](const QString& name, const QByteArray& bytes, bool old) {
    test::WriteFile(f + name, bytes);
    if (old) {
      const struct timespec times[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
      ::utimensat(AT_FDCWD, N(f + name).constData(), times, AT_SYMLINK_NOFOLLOW);
    }
  };
  make("prog.bas", "PRINT 1\r\n", true);
  make(".prog.bas.vendle-a1B2c3", "PRINT", false);     // cut short
  make(".prog.bas.vendle-Old000", "", true);           // cut before any byte
  make(".prog.bas.vendle-New000", "", false);          // may be a writer's first moment
  make(".prog.bas.vendle-Held00", "PRINT 1", false);   // a running writer's
  make(".prog.bas.a1B2c3", "another program's", true);
  // An exclusive flock held across the cleanup marks Held00 as a running writer's, so it stays
  // even though it holds bytes.
  const int holder = ::open(N(f + ".prog.bas.vendle-Held00").constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  QStringList kept = {".prog.bas.a1B2c3", ".prog.bas.vendle-Held00", ".prog.bas.vendle-New000", "prog.bas"};
  // A link, a folder and a fifo in the temporary's form are all kept: only regular files are
  // removed.
  ASSERT_TRUE(QFile::link("prog.bas", f + ".prog.bas.vendle-Link00"));
  ASSERT_TRUE(QDir().mkpath(f + ".prog.bas.vendle-Fold00"));
  ASSERT_TRUE(test::MakeFifo(f + ".prog.bas.vendle-Fifo00"));
  kept += {".prog.bas.vendle-Fifo00", ".prog.bas.vendle-Fold00", ".prog.bas.vendle-Link00"};
  // A matching file owned by another user is kept too.
  if (test::CanActAsStranger()) {
    make(".prog.bas.vendle-Other0", "a stranger's", true);
    ASSERT_EQ(::chown(N(f + ".prog.bas.vendle-Other0").constData(), test::kStranger, test::kStranger), 0);
    kept.append(".prog.bas.vendle-Other0");
  }
  kept.sort();

  QStringList removed = RemoveSafeWriteLeftovers(dir.path());
  removed.sort();

  // Only Old000 (empty and old) and a1B2c3 (holding bytes) go. New000 is empty but recent, so it
  // stays. Removed entries come back as full paths.
  EXPECT_EQ(removed, (QStringList{f + ".prog.bas.vendle-Old000", f + ".prog.bas.vendle-a1B2c3"}));
  QStringList names = Names(dir.path());
  names.sort();
  EXPECT_EQ(names, kept);
  EXPECT_EQ(ReadFile(f + "prog.bas"), "PRINT 1\r\n");
  ::close(holder);
  // A missing folder gives an empty list.
  EXPECT_TRUE(RemoveSafeWriteLeftovers(dir.path() + "/missing").isEmpty());
}

}  // namespace
}  // namespace vendle
