#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/unique_fd.h"

namespace vendle {
namespace {

std::mutex g_faultMutex;
FileFault g_fault;

bool Faulted(const QString& path, const QString& resolved, FileFault::Step step, FileFault* out = nullptr) {
  std::lock_guard lock(g_faultMutex);
  if (g_fault.step != step) return false;
  if (!g_fault.path.isEmpty() && g_fault.path != path && g_fault.path != resolved) return false;
  if (out) *out = g_fault;
  return true;
}

QString ErrnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

QByteArray Native(const QString& path) { return QFile::encodeName(path); }
QString FromNative(const QByteArray& path) { return QFile::decodeName(path); }

QString KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("It is a folder, not a file.");
  if (S_ISFIFO(mode)) return QStringLiteral("It is a pipe (FIFO), not a file.");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("It is a device, not a file.");
  if (S_ISSOCK(mode)) return QStringLiteral("It is a socket, not a file.");
  return QStringLiteral("It is not a regular file.");
}

constexpr char kTemporaryMarker[] = ".vendle-";
constexpr qsizetype kTemporaryRandom = 6;  // mkostemp's XXXXXX

QString MegabytesText(qint64 bytes) { return QString::number(bytes >> 20) + QStringLiteral(" MB"); }

// Whether the system would let this user follow the link `link` (lstat of
// `path`): not in a folder that everyone may write to and that is sticky,
// unless the link is the user's or the folder owner's. Without this a
// stranger's link in a shared folder would turn a save onto any file of the
// user's, whatever the system's own protection says.
bool MayFollow(const QByteArray& path, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  const qsizetype slash = path.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
  struct stat dir;
  if (::stat(folder.constData(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
  return !shared || dir.st_uid == link.st_uid;
}

struct Followed {
  QByteArray path;  // empty when not followed
  QString error;
};

// The file a path finally names: every symlink followed, relative links
// against the folder of the link. A dangling link gives the path it names,
// so the save creates that file.
Followed FollowLinks(QByteArray path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return {path, {}};
    if (!MayFollow(path, st))
      return {{},
              QStringLiteral("%1 is a link of another user in a folder that every user may write to; "
                             "it is not followed. Nothing was written.")
                  .arg(FromNative(path))};
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer - 1);
    if (n < 0) return {path, {}};
    QByteArray target(buffer, n);
    if (!target.startsWith('/')) {
      const qsizetype slash = path.lastIndexOf('/');
      target = (slash < 0 ? QByteArray() : path.left(slash + 1)) + target;
    }
    path = target;
  }
  return {{}, ErrnoText(ELOOP)};
}

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.size = st.st_size;
  s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  s.inode = st.st_ino;
  s.device = st.st_dev;
  return s;
}

bool WriteAll(int fd, const char* data, qint64 size, qint64 failAfter, int& error) {
  qint64 done = 0;
  while (done < size) {
    qint64 n = std::min<qint64>(size - done, qint64(1) << 30);
    if (failAfter >= 0) {
      n = std::min(n, failAfter - done);
      if (n <= 0) {
        error = ENOSPC;
        return false;
      }
    }
    const ssize_t w = ::write(fd, data + done, size_t(n));
    if (w < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (w == 0) {
      error = ENOSPC;
      return false;
    }
    done += w;
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileStamp StampOfFile(const QString& path) {
  struct stat st;
  if (::stat(Native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return StampOf(st);
}

quint64 ContentFingerprint(QByteArrayView bytes) {
  const quint64 a = qHashBits(bytes.data(), size_t(bytes.size()), 0);
  if constexpr (sizeof(size_t) >= 8) return a;
  // Two seeds: 64 bits where the hash gives 32.
  return (a << 32) ^ quint64(qHashBits(bytes.data(), size_t(bytes.size()), 0x9E3779B9u));
}

void SetFileFault(const FileFault& fault) {
  std::lock_guard lock(g_faultMutex);
  g_fault = fault;
}

void ClearFileFault() { SetFileFault({}); }

QString NotARegularFileReason(const QString& path) {
  struct stat st;
  if (::stat(Native(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return KindOf(st.st_mode);
}

ReadResult ReadWholeFile(const QString& path, qint64 limit) {
  ReadResult r;
  const QByteArray native = Native(path);
  // Without O_NONBLOCK a FIFO with no writer blocks the open for ever.
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    r.exists = e != ENOENT && e != ENOTDIR;
    r.error = ErrnoText(e);
    return r;
  }
  UniqueFd file(fd);
  r.exists = true;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    r.error = ErrnoText(errno);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.refused = true;
    r.error = KindOf(st.st_mode);
    return r;
  }
  const auto tooLarge = [&] {
    r.refused = true;
    r.error = QStringLiteral("The file is larger than %1.").arg(MegabytesText(limit));
    r.bytes.clear();
    return r;
  };
  r.stamp = StampOf(st);
  if (st.st_size > limit) return tooLarge();
  if (Faulted(path, path, FileFault::Step::Read)) {
    r.error = ErrnoText(EIO);
    return r;
  }
  // The size may change while reading: read until the end, never past the limit.
  r.bytes.resize(qsizetype(st.st_size));
  qint64 done = 0;
  char more[65536];
  for (;;) {
    const bool inPlace = done < r.bytes.size();
    char* into = inPlace ? r.bytes.data() + done : more;
    const size_t room = inPlace ? size_t(r.bytes.size() - done) : sizeof more;
    const ssize_t n = ::read(fd, into, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = ErrnoText(errno);
      r.bytes.clear();
      return r;
    }
    if (n == 0) break;
    if (!inPlace) {
      if (done + n > limit) return tooLarge();
      r.bytes.append(more, n);
    }
    done += n;
  }
  r.bytes.resize(qsizetype(done));
  r.ok = true;
  return r;
}

WriteResult WriteFileSafely(const QString& path, QByteArrayView bytes) {
  WriteResult r;
  const Followed followed = FollowLinks(Native(path));
  if (followed.path.isEmpty()) {
    r.error = followed.error;
    return r;
  }
  const QByteArray& target = followed.path;
  const QString resolved = FromNative(target);

  struct stat st;
  const bool exists = ::stat(target.constData(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    r.error = KindOf(st.st_mode) + QStringLiteral(" It was not replaced.");
    return r;
  }

  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
  // Short enough that the temporary name fits where the target's does.
  const QByteArray name = (slash < 0 ? target : target.mid(slash + 1)).left(200);
  QByteArray temporary = (slash < 0 ? QByteArray() : target.left(slash + 1)) + '.' + name + kTemporaryMarker + "XXXXXX";

  int fd = -1;
  if (Faulted(path, resolved, FileFault::Step::Open)) errno = EACCES;
  else fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    r.error = QStringLiteral("No temporary file can be made in %1: %2. The file was not changed.")
                  .arg(FromNative(folder), ErrnoText(errno));
    return r;
  }
  UniqueFd file(fd);
  // Held until the rename, on a descriptor of its own so that closing the
  // written one keeps it: a start-up that removes leftovers leaves this one.
  UniqueFd held(::open(temporary.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (held.get() >= 0) ::flock(held.get(), LOCK_EX | LOCK_NB);
  const auto fail = [&](const QString& why) {
    ::unlink(temporary.constData());
    r.error = why;
    return r;
  };

  // The new file keeps the old one's permissions and owner.
  if (exists) {
    ::fchmod(fd, st.st_mode & 07777);
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) ::fchmod(fd, st.st_mode & 0777);
  } else {
    ::fchmod(fd, NewFileMode());
  }

  FileFault fault;
  const qint64 failAfter = Faulted(path, resolved, FileFault::Step::Write, &fault) ? fault.failAfterBytes : -1;
  int error = 0;
  if (!WriteAll(fd, bytes.data(), bytes.size(), failAfter, error)) return fail(ErrnoText(error));
  if (Faulted(path, resolved, FileFault::Step::Sync)) return fail(ErrnoText(EIO));
  // A file system that cannot sync a file says so with EINVAL; any other
  // error means the bytes may not be on the disk.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) return fail(ErrnoText(errno));
  if (!file.close()) return fail(ErrnoText(errno));
  if (Faulted(path, resolved, FileFault::Step::Commit)) return fail(ErrnoText(EBUSY));
  if (::rename(temporary.constData(), target.constData()) != 0) return fail(ErrnoText(errno));
  // Of the file just written, not of whatever may replace it after.
  if (struct stat written; held.get() >= 0 && ::fstat(held.get(), &written) == 0) r.stamp = StampOf(written);
  else r.stamp = StampOfFile(resolved);
  // The rename itself reaches the disk with the folder.
  if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  r.ok = true;
  return r;
}

bool IsSafeWriteTemporaryName(QByteArrayView name) {
  const qsizetype marker = qsizetype(sizeof kTemporaryMarker) - 1;
  // "." + at least one character of the target's name + marker + random.
  if (name.size() < 2 + marker + kTemporaryRandom || name.front() != '.') return false;
  const QByteArrayView tail = name.last(marker + kTemporaryRandom);
  if (tail.first(marker) != QByteArrayView(kTemporaryMarker, marker)) return false;
  for (const char c : tail.last(kTemporaryRandom))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

QStringList RemoveSafeWriteLeftovers(const QString& folder) {
  QStringList removed;
  const QByteArray native = Native(folder);
  const int dirFd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return removed;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return removed;
  }
  const uid_t me = ::geteuid();
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArrayView name(entry->d_name);
    if (!IsSafeWriteTemporaryName(name)) continue;
    UniqueFd fd(::openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) continue;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
    // A writer creates its temporary before it locks it: one that is empty
    // and new may be that moment of a running editor.
    if (st.st_size == 0 && st.st_mtime > now - 10) continue;
    // A running editor holds the lock of its temporary until the rename.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    struct stat again;
    if (::fstatat(dirFd, entry->d_name, &again, AT_SYMLINK_NOFOLLOW) != 0 || again.st_dev != st.st_dev ||
        again.st_ino != st.st_ino)
      continue;
    if (::unlinkat(dirFd, entry->d_name, 0) == 0)
      removed.append(FromNative(native.endsWith('/') ? native + entry->d_name : native + '/' + entry->d_name));
  }
  ::closedir(dir);
  return removed;
}

}  // namespace vendle
