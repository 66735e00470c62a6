// The editor killed outright: the backup of the last tick holds its text, the
// preference file keeps every setting of the previous exit, and its list of
// open files is the one of the moment of the kill. Killed in the middle of a
// save: the file is old or new and whole, and the next start removes the
// temporary the save left. The backup and save tests run a real editor in a
// virtual X display and type into it, so they take a while (the backup test
// the 60 seconds of one backup tick).
#include <gtest/gtest.h>

#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "editor_process.h"
#include "file_reads.h"
#include "test_files.h"

namespace vendle::test {
namespace {

bool HasXTools() {
  return !QStandardPaths::findExecutable("xvfb-run").isEmpty() && !QStandardPaths::findExecutable("xdotool").isEmpty();
}

// Runs a shell script under an X server of its own: it starts the editor of
// `box` on `program` in the sandbox's folder, waits until the editor's window
// has the keyboard, then runs `steps` ($pid is the editor). Its exit code, or
// -1 when it did not end within `ms`.
int RunInVirtualDisplay(const EditorSandbox& box, const QString& program, const QString& steps, int ms) {
  const QString script = box.root() + "steps.sh";
  {
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write((QString("cd \"%1\"\n"
                     "XDG_RUNTIME_DIR=%1run QT_QPA_PLATFORM=xcb \"%2vendle\" \"%3\" &\n"
                     "pid=$!\n"
                     "xdotool search --sync --name '^Vendle V5' windowfocus\n"
                     "sleep 1\n")
                 .arg(box.root(), box.programFolder(), program) +
             steps)
                .toUtf8());
  }
  QProcess run;
  run.setProcessChannelMode(QProcess::ForwardedChannels);
  run.start("xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", "sh", script});
  if (!run.waitForFinished(ms)) return -1;
  return run.exitCode();
}

TEST(Crash, ABackupTickSurvivesAKillAndThePreferencesStayAsTheyWere) {
  if (!HasXTools())
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup.sh installs them)";
  EditorSandbox box;
  const QString backups = box.root() + "backups/";
  QDir().mkpath(backups);
  {
    // "Minutes between backups" 1: the first tick, 60 s after the start, is due.
    QFile inf(box.dataFolder() + "Vendle5.inf");
    inf.open(QIODevice::Append);
    inf.write(("\r\n[Folders]\r\nBackup folder = " + backups + "\r\n[General]\r\nMinutes between backups = 1\r\n").toUtf8());
  }
  const QByteArray prefsBefore = ReadFile(box.dataFolder() + "Vendle5.inf");
  const QString program = box.root() + "prog.bas";
  {
    QFile f(program);
    f.open(QIODevice::WriteOnly);
    f.write("' backed up\r\nPRINT 1\r\n");
  }
  ASSERT_EQ(RunInVirtualDisplay(box, program,
                                "xdotool type --delay 10 'x = 42'\n"
                                "sleep 66\n"
                                "kill -9 $pid\n"
                                "wait $pid\n"
                                "exit 0\n",
                                150000),
            0);

  const QStringList files = QDir(backups).entryList({"*_prog.bas"}, QDir::Files);
  ASSERT_EQ(files.size(), 1) << "no backup was written before the kill";
  EXPECT_TRUE(ReadFile(backups + files[0]).contains("x = 42")) << ReadFile(backups + files[0]).toStdString();
  // Only the open-files list was stored while it ran; every other line is the last exit's.
  const QByteArray prefsAfter = ReadFile(box.dataFolder() + "Vendle5.inf");
  EXPECT_TRUE(prefsAfter.startsWith(prefsBefore)) << prefsAfter.toStdString();
  EXPECT_TRUE(prefsAfter.sliced(prefsBefore.size())
                  .startsWith("\r\n[Open Files]\r\nFile Count = 1\r\nFile1 = " + program.toUtf8() + "|"))
      << prefsAfter.toStdString();
  EXPECT_EQ(ReadFile(program), "' backed up\r\nPRINT 1\r\n") << "the program file itself is not written";
}

QStringList Leftovers(const QString& folder) {
  return QDir(folder).entryList({".prog.bas.vendle-*"}, QDir::Files | QDir::Hidden);
}

TEST(Crash, TheNextStartRemovesWhatAKillDuringASaveLeft) {
  if (!HasXTools())
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup.sh installs them)";
  EditorSandbox box;
  const QString program = box.root() + "prog.bas";
  // Large enough that the write and its flush to the disk take a while.
  const QByteArray old = QByteArray("PRINT \"a line of the program\"\r\n").repeated(800000);
  {
    QFile f(program);
    f.open(QIODevice::WriteOnly);
    f.write(old);
  }
  {
    // The next start knows the file from the recent list.
    QFile inf(box.dataFolder() + "Vendle5.inf");
    inf.open(QIODevice::Append);
    inf.write(("\r\n[Recent Files]\r\nMRUFile0 = " + program + "|0|0|||\r\n").toUtf8());
  }
  // Saves until a save is caught with its temporary holding bytes, then
  // kills the editor; a save that ended first is tried again.
  ASSERT_EQ(RunInVirtualDisplay(box, program,
                                "size=$(stat -c %s prog.bas)\n"
                                "for try in 1 2 3 4 5 6 7 8; do\n"
                                "  xdotool type --delay 10 'x'\n"
                                "  xdotool key ctrl+s\n"
                                "  while :; do\n"
                                "    for f in .prog.bas.vendle-*; do\n"
                                "      if [ -s \"$f\" ]; then kill -9 $pid; wait $pid; exit 0; fi\n"
                                "    done\n"
                                "    [ \"$(stat -c %s prog.bas)\" != \"$size\" ] && break\n"
                                "  done\n"
                                "  size=$(stat -c %s prog.bas)\n"
                                "done\n"
                                "kill -9 $pid\n"
                                "exit 1\n",
                                150000),
            0)
      << "no save was caught before it ended";
  ASSERT_FALSE(Leftovers(box.root()).isEmpty()) << "the kill left no temporary";
  const QByteArray after = ReadFile(program);
  EXPECT_TRUE(after.endsWith(old) && after.size() - old.size() < 10) << "the file is old or new and whole";

  const auto editor = box.start();
  ASSERT_TRUE(box.waitUntilListening());
  EXPECT_EQ(Leftovers(box.root()), QStringList());
  EXPECT_EQ(ReadFile(program), after);
  editor->kill();
  editor->waitForFinished();
}

// Polls the preference file until it holds `text`; false after `ms`.
bool PreferencesHold(const EditorSandbox& box, const QString& text, int ms = 20000) {
  QDeadlineTimer deadline(ms);
  while (!box.readPreferences().contains(text)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

TEST(Crash, AfterAKillTheFilesOpenAtThatMomentComeBack) {
  EditorSandbox box;
  const QString work = box.root() + "work/";
  QDir().mkpath(work);
  for (const char* name : {"a.bas", "b.bas"}) WriteFile(work + name, "PRINT 1\r\n");
  const QByteArray prefsBefore = ReadFile(box.dataFolder() + "Vendle5.inf");
  auto first = box.start({"a.bas"}, work);
  ASSERT_TRUE(box.waitUntilListening()) << "the editor never listened";
  ASSERT_TRUE(PreferencesHold(box, "File Count = 1\r\nFile1 = " + work + "a.bas|"))
      << "the opened file was not recorded while the editor ran:\n" << box.readPreferences().toStdString();
  // A file handed over by a second start is opened, and recorded too.
  auto second = box.start({"b.bas"}, work);
  ASSERT_TRUE(second->waitForFinished(15000));
  ASSERT_TRUE(PreferencesHold(box, "File Count = 2\r\nFile1 = " + work + "a.bas|"))
      << box.readPreferences().toStdString();
  ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
  ASSERT_TRUE(first->waitForFinished(15000));
  const QString prefs = box.readPreferences();
  EXPECT_TRUE(prefs.contains("\r\nFile2 = " + work + "b.bas|")) << prefs.toStdString();
  EXPECT_TRUE(ReadFile(box.dataFolder() + "Vendle5.inf").startsWith(prefsBefore)) << "every other line is kept";

  // "Restore previous files" brings both back.
  FileReads reads(work);
  auto again = box.start();
  EXPECT_TRUE(reads.waitFor({"a.bas", "b.bas"}))
      << "the files open at the kill were not restored:\n" << box.readPreferences().toStdString();
  ::kill(static_cast<pid_t>(again->processId()), SIGTERM);
  ASSERT_TRUE(again->waitForFinished(15000));
}

}  // namespace
}  // namespace vendle::test
