// Stored window rectangles are device pixels: a session at any scale factor
// keeps them, and one stored at another scale comes back at the same
// physical size, fitted to the screen (the offscreen screen is 800 x 600).
#include <gtest/gtest.h>

#include <signal.h>

#include <QRegularExpression>

#include "editor_process.h"

namespace vendle::test {
namespace {

int Stored(const QString& prefs, const char* key) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("\\b%1 = (-?\\d+)").arg(QLatin1String(key))).match(prefs);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The main window's stored rectangle after one session at `scale`.
QString OneSession(const char* scale, const QString& rect) {
  EditorSandbox box("[Windows]\r\n" + rect);
  box.setEnvironment("QT_SCALE_FACTOR", scale);
  auto editor = box.start();
  EXPECT_TRUE(box.waitUntilListening()) << "the editor never listened";
  ::kill(static_cast<pid_t>(editor->processId()), SIGTERM);
  EXPECT_TRUE(editor->waitForFinished(15000)) << "the editor did not end on SIGTERM";
  return box.readPreferences();
}

TEST(WindowScale, AStoredRectangleSurvivesASessionAtEachScale) {
  // Sizes a whole number of logical pixels at each scale, so none is rounded.
  for (const char* scale : {"1", "1.5", "2"}) {
    const QString prefs = OneSession(scale, "MainX = 60\r\nMainY = 48\r\nMainW = 600\r\nMainH = 402\r\n");
    EXPECT_EQ(Stored(prefs, "MainX"), 60) << scale;
    EXPECT_EQ(Stored(prefs, "MainY"), 48) << scale;
    EXPECT_EQ(Stored(prefs, "MainW"), 600) << scale;
    EXPECT_EQ(Stored(prefs, "MainH"), 402) << scale;
  }
}

// The default width of a session at 1 is wider than the screen: at 1.5 it is
// fitted to the screen's device pixels, not to a third less.
TEST(WindowScale, ARectangleWiderThanTheScreenIsFittedToItAtEveryScale) {
  for (const char* scale : {"1", "1.5"}) {
    const QString prefs = OneSession(scale, "MainX = 0\r\nMainY = 0\r\nMainW = 1100\r\nMainH = 900\r\n");
    const int w = Stored(prefs, "MainW");
    EXPECT_LE(w, 800) << scale;
    EXPECT_GE(w, 760) << scale;
  }
}

}  // namespace
}  // namespace vendle::test
