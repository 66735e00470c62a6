// A hang-up (the terminal that started the editor closed) or a lost display:
// the typed text of every modified tab is in the backup folder before the
// editor ends, and the next start says where. Runs a real editor in a virtual
// X display of its own and types into it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <signal.h>

#include "editor_process.h"
#include "test_files.h"

namespace vendle::test {
namespace {

// How the display or the terminal goes away after the typing.
struct Ending {
  const char* what;
  const char* script;
};

// After a hang-up the close asks about the changes; the display then goes
// away with the terminal, which here is a kill. A display that is lost makes
// the toolkit end the editor at once.
const Ending kEndings[] = {
    {"hang-up", "kill -HUP $pid\ntimeout 30 xdotool search --sync --name 'File changed'\nkill -9 $pid\n"},
    {"display lost", "kill $xpid\n"},
};

TEST(HangUp, TheTextOfEveryModifiedTabIsBackedUpAndTheNextStartSaysWhere) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup.sh installs them)";
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.what);
    EditorSandbox box;
    // No backup folder is chosen: the data folder's is used.
    const QString backups = box.dataFolder() + "backup/";
    const QString work = box.root() + "work/";
    QDir().mkpath(work);
    for (const char* name : {"a.bas", "b.bas"}) WriteFile(work + name, "PRINT 1\r\n");
    const QString script = box.root() + "hangup.sh";
    WriteFile(script, QString("Xvfb -displayfd 3 -screen 0 1280x1024x24 3>\"%1display\" 2>/dev/null &\n"
                              "xpid=$!\n"
                              "while [ ! -s \"%1display\" ]; do sleep 0.1; done\n"
                              "export DISPLAY=:$(cat \"%1display\")\n"
                              "XDG_RUNTIME_DIR=%1run QT_QPA_PLATFORM=xcb \"%2vendle\" \"%3a.bas\" \"%3b.bas\" &\n"
                              "pid=$!\n"
                              "xdotool search --sync --name '^Vendle V5' windowfocus\n"
                              "sleep 1\n"
                              "xdotool type --delay 10 'y = 2'\n"
                              "xdotool key ctrl+Tab\n"
                              "sleep 1\n"
                              "xdotool type --delay 10 'x = 1'\n"
                              "sleep 1\n"
                              "%4"
                              "wait $pid\n"
                              "kill $xpid 2>/dev/null\n"
                              "wait $xpid\n"
                              "exit 0\n")
                          .arg(box.root(), box.programFolder(), work, QString::fromLatin1(ending.script))
                          .toUtf8());
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start("sh", {script});
    ASSERT_TRUE(run.waitForFinished(120000));

    const QStringList files = QDir(backups).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << "backups: " << files.join(", ").toStdString();
    QByteArray both;
    for (const QString& f : files) both += ReadFile(backups + f);
    EXPECT_TRUE(both.contains("x = 1")) << both.toStdString();
    EXPECT_TRUE(both.contains("y = 2")) << both.toStdString();
    EXPECT_EQ(ReadFile(work + "a.bas"), "PRINT 1\r\n") << "the files themselves are not written";
    EXPECT_EQ(ReadFile(work + "b.bas"), "PRINT 1\r\n");

    // The next start names the backups in its message (and on its error output).
    auto next = box.startReadingErrors({});
    const QByteArray said = ReadErrorsUntil(*next, files[1].toUtf8(), 20000);
    for (const QString& f : files) EXPECT_TRUE(said.contains((backups + f).toUtf8())) << said.toStdString();
    ::kill(static_cast<pid_t>(next->processId()), SIGTERM);
    ASSERT_TRUE(next->waitForFinished(15000));

    // Told once.
    auto third = box.startReadingErrors({});
    ASSERT_TRUE(box.waitUntilListening());
    ::kill(static_cast<pid_t>(third->processId()), SIGTERM);
    ASSERT_TRUE(third->waitForFinished(15000));
    EXPECT_FALSE(third->readAllStandardError().contains("backup folder"));
  }
}

}  // namespace
}  // namespace vendle::test
