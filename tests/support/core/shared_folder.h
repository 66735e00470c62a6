// A folder shared by every user (world-writable and sticky, as /tmp) and a
// link in it that belongs to another user. Only root can give a link away.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace vendle::test {

// The uid of "nobody": a user who is not the one running the tests.
inline constexpr uid_t kStranger = 65534;

inline bool CanActAsStranger() { return ::geteuid() == 0; }

inline bool MakeSharedFolder(const QString& path, mode_t mode = 01777) {
  return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A link at `link` to `target`, owned by `owner`.
inline bool MakeLinkOwnedBy(const QString& target, const QString& link, uid_t owner) {
  return QFile::link(target, link) && ::lchown(QFile::encodeName(link).constData(), owner, owner) == 0;
}

inline uid_t LinkOwner(const QString& link) {
  struct stat st;
  return ::lstat(QFile::encodeName(link).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

}  // namespace vendle::test
