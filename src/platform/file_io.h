// Whole-file reads and safe writes.
//
// A read opens without blocking, accepts only a regular file (a FIFO, a
// device or a folder would hang the program or never end) and stops at a
// size limit. A write goes to a temporary file beside the target that is
// renamed over it only when every byte, the flush and the close succeeded,
// so a failure (full disk, a folder that takes no new file, a target that
// cannot be replaced) leaves the old file byte for byte. There is no
// in-place fallback. A symlink is followed: the file it names is replaced,
// the link stays; but a link of another user in a shared sticky folder (as
// /tmp) is refused, as the system refuses to follow it. A target that exists
// and is not a regular file is refused.
//
// Tests run as root, where permissions never fail, so failures are injected
// here: FileFault names a path and the step that fails.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace vendle {

// The largest file read whole: far beyond any program, small enough that a
// wrong file never exhausts memory.
inline constexpr qint64 kLargestReadFile = qint64(64) << 20;

// What tells that a file was written, without reading it: its size, its
// times of last change (the status change time cannot be set back by any
// program) and which file it is.
struct FileStamp {
  qint64 size = -1;  // -1: no file
  qint64 modifiedNs = 0;
  qint64 changedNs = 0;
  quint64 inode = 0;
  quint64 device = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path` (links followed); a missing path or
// anything but a regular file gives the empty stamp.
FileStamp StampOfFile(const QString& path);

// A fingerprint of a file's bytes, to tell whether a file whose stamp changed
// holds other bytes.
quint64 ContentFingerprint(QByteArrayView bytes);

struct ReadResult {
  bool ok = false;
  bool exists = false;   // something is at the path (even when refused)
  bool refused = false;  // there, but not a regular file or too large
  QByteArray bytes;
  QString error;  // the reason, for messages
  FileStamp stamp;  // of the file as it was opened
};

struct WriteResult {
  bool ok = false;
  QString error;
  FileStamp stamp;  // of the file written
};

ReadResult ReadWholeFile(const QString& path, qint64 limit = kLargestReadFile);
WriteResult WriteFileSafely(const QString& path, QByteArrayView bytes);

// Why `path` cannot be read as a file, or empty when it is a regular file or
// nothing is there. Does not open it (a FIFO would block).
QString NotARegularFileReason(const QString& path);

// Whether `name` (a file name, no folder) has the form of the temporaries of
// WriteFileSafely: "." + the target's name + ".vendle-" + six letters or
// digits. Nothing else is ever taken for one.
bool IsSafeWriteTemporaryName(QByteArrayView name);

// Removes from `folder` the temporaries that interrupted writes (a kill, a
// crash) left behind: regular files of this user with the exact name form,
// neither held by a running writer nor just created. Returns their paths.
QStringList RemoveSafeWriteLeftovers(const QString& folder);

// Test hook. Matching is by exact path (of the target as named, or after its
// symlinks are followed); an empty path matches every file.
struct FileFault {
  // Open: no temporary file can be made; Write: the disk fills after
  // failAfterBytes; Sync: the flush to disk fails; Commit: the rename fails.
  enum class Step { None, Open, Write, Sync, Commit, Read };
  Step step = Step::None;
  QString path;
  qint64 failAfterBytes = 0;
};
void SetFileFault(const FileFault& fault);
void ClearFileFault();

class ScopedFileFault {
 public:
  explicit ScopedFileFault(const FileFault& f) { SetFileFault(f); }
  ~ScopedFileFault() { ClearFileFault(); }
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

}  // namespace vendle
