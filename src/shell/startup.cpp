/*
 * Turns the raw inputs of start-up into plain results. Command-line arguments become the absolute
 * hand-over list and its LF-joined text, a few settings become an ordered list of StartSteps, and
 * the settings' file lists yield the folders to sweep for temporaries. UpdateBuildDates alone
 * changes the Settings it receives; the other functions only return values.
 */
#include "shell/startup.h"

#include <QDir>
#include <QFileInfo>

#include "platform/paths.h"
#include "settings/settings.h"

namespace vendle {

QString JoinCommandLineFiles(const QStringList& arguments) { return arguments.join(u'\n'); }

QStringList HandOverFiles(const QStringList& arguments, const QString& workingFolder, QStringList* skipped) {
  QStringList out;
  for (const QString& a : arguments) {
    // The list is later joined with LF, so a break inside one argument would read back as two file
    // names.
    if (a.contains(u'\r') || a.contains(u'\n')) {
      if (skipped) skipped->append(a);
      continue;
    }
    out.append(MakeAbsolute(a, workingFolder));
  }
  return out;
}

std::vector<StartStep> PlanFirstDocuments(bool haveCommandLineFiles, bool restorePreviousFiles, int openBlankFile,
                                          int fileCount) {
  if (haveCommandLineFiles) {
    if (restorePreviousFiles) return {StartStep::PreviousFiles, StartStep::CommandLineFiles};
    return {StartStep::CommandLineFiles};
  }
  // Without command-line files, openBlankFile 1 wins over any file count: (false, true, 1, 3)
  // gives only NewDocument, while (false, true, 0, 3) opens the previous files.
  if (openBlankFile == 1) return {StartStep::NewDocument};
  if (fileCount != 0) return {StartStep::PreviousFiles};
  return {StartStep::NewDocument};
}

ChangeLogDecision DecideChangeLog(qint64 stored, std::optional<qint64> fileTime) {
  // Equal times do not open: stored 100 and file 100 give {false, 100}, while file 120 gives
  // {true, 120}.
  if (fileTime && stored < *fileTime) return {true, *fileTime};
  return {false, stored};
}

void UpdateBuildDates(Settings& s, const QString& buildStamp) {
  // A repeated stamp changes nothing, so lastBuildDate keeps the build before this one.
  if (s.buildDate == buildStamp) return;
  s.lastBuildDate = s.buildDate;
  s.buildDate = buildStamp;
}

namespace {
QString Shorten(const QString& path, const QString& ellipsis) {
  // A 100-character path keeps characters 0 to 9 and 35 to 99, giving 80 characters with " ... "
  // and 78 with "...".
  if (path.size() <= 80) return path;
  return path.left(10) + ellipsis + path.right(65);
}
}  // namespace

QString RecentLabelAtStartup(const QString& path) { return Shorten(path, QStringLiteral(" ... ")); }
QString RecentLabel(const QString& path) { return Shorten(path, QStringLiteral("...")); }

QString RecentEntryPath(const QString& entry) { return entry.section(u'|', 0, 0); }

QStringList FoldersOfEarlierWrites(const Settings& s, const QString& dataFolder) {
  QStringList files = s.openFilesString.split(u'\n', Qt::SkipEmptyParts);
  files += s.recentFiles;
  QStringList folders;
  const auto add = [&](const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    // The path is cleaned before the comparison, so "/a/b/" and "/a/b" count once; relative
    // results are dropped.
    if (QDir::isAbsolutePath(clean) && !folders.contains(clean)) folders.append(clean);
  };
  if (!s.backupFolder.isEmpty()) add(s.backupFolder);
  add(dataFolder);
  for (const QString& entry : files) {
    const QString path = RecentEntryPath(entry).trimmed();
    // A bare file name gives the folder ".", which is relative and so is dropped.
    if (!path.isEmpty()) add(QFileInfo(path).path());
  }
  return folders;
}

std::optional<QString> ExternalReferenceLabel(const QString& text) {
  if (text.startsWith(QStringLiteral("External Reference"))) return std::nullopt;
  const QString name = FileNamePart(text);
  // An address ending in "/" has no file part: show it whole.
  return name.isEmpty() ? text : name;
}

}  // namespace vendle
