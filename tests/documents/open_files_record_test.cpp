// The stored list of open files follows the session while it runs: an open,
// a close and a save under a new name each store it, and nothing else of the
// settings; typing stores nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <functional>

#include "app_driver.h"
#include "test_files.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

ino_t Inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST(OpenFilesRecord, EachOpenCloseAndNewNameIsStoredAloneAndTypingStoresNothing) {
  AppDriver d;
  App& app = d.app();
  const QString prefsPath = d.dataFolder() + "Vendle5.inf";
  const QString a = d.root() + "a.bas", b = d.root() + "b.bas", c = d.root() + "c.bas";
  WriteFile(a, "PRINT 1\r\n");
  WriteFile(b, "PRINT 2\r\n");
  // Changed in memory only (as a settings page does before its Save).
  app.settings().tabSize = 7;
  const struct {
    const char* what;
    std::function<void()> act;
    QStringList listed;
  } steps[] = {
      {"open a", [&] { d.post(Event::Command("/load " + a)); }, {a}},
      {"open b", [&] { d.post(Event::Command("/load " + b)); }, {a, b}},
      {"save b as c",
       [&] {
         d.requesters().answerText(c);
         d.menu(Item::SaveAs);
       },
       {a, c}},
      {"close c", [&] { d.menu(Item::Close); }, {a}},
  };
  for (const auto& step : steps) {
    step.act();
    const QString prefs = QString::fromUtf8(ReadFile(prefsPath));
    QString list = "[Open Files]\r\nFile Count = " + QString::number(step.listed.size()) + "\r\n";
    EXPECT_TRUE(prefs.contains(list)) << step.what << "\n" << prefs.toStdString();
    for (int n = 1; n <= step.listed.size(); ++n)
      EXPECT_TRUE(prefs.contains(QStringLiteral("\r\nFile%1 = %2|").arg(n).arg(step.listed[n - 1])))
          << step.what << "\n" << prefs.toStdString();
    EXPECT_FALSE(prefs.contains(QStringLiteral("\r\nFile%1 = ").arg(step.listed.size() + 1))) << step.what;
    EXPECT_FALSE(prefs.contains("Tabsize = 7")) << step.what << ": a setting not saved was written";
  }
  const ino_t stored = Inode(prefsPath);
  ASSERT_NE(stored, 0u);
  for (int k = 0; k < 3; ++k) {
    CurrentSci(d).sendText(S::SCI_ADDTEXT, 2, "x\n");
    d.post(Event::Timer(TimerId::StatusRefresh));
  }
  EXPECT_EQ(Inode(prefsPath), stored) << "typing rewrote the preference file";
}

}  // namespace
}  // namespace vendle::test
