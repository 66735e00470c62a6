// The information window (window 5) and the debug log: showing and
// replacing texts, text files read as ANSI up to a zero byte, log lines
// appended (from the GUI thread and from another thread, in order), the
// close request and the stored placement.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <thread>

#include <QFileInfo>
#include "app_driver.h"
#include "platform/ui/toolkit.h"
#include "shell/ui/info_window.h"
#include "test_files.h"

namespace vendle::test {
namespace {

constexpr int kInfo = +WindowId::InfoText;

QWidget* InfoWindow(App& app) { return app.toolkit().window(kInfo); }

// The window does not exist before the first text is shown; InfoWindow returning null is how these
// tests tell a closed window from an open one.
TEST(InfoWindow, OpensWithTheTextAndControl64) {
  AppDriver d;
  App& app = d.app();
  EXPECT_EQ(InfoWindow(app), nullptr);
  ShowInfoText(app, "report line 1\nreport line 2");
  QWidget* w = InfoWindow(app);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Vendle Info");
  EXPECT_EQ(InfoWindowText(app), "report line 1\nreport line 2");
  QWidget* text = app.toolkit().control(+ControlId::InfoEditor);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->window(), w);
  // The editor fills the window with a 10-pixel margin on every side. A 500 by 400 window, for
  // example, holds it at (10, 10) sized 480 by 380.
  EXPECT_EQ(text->geometry(), QRect(10, 10, w->width() - 20, w->height() - 20));
  // The first opening takes its size from the stored textWindow placement.
  EXPECT_EQ(w->size(), QSize(app.settings().textWindow.w, app.settings().textWindow.h));
}

// A report's columns line up only in a fixed-pitch face; the user reads and
// selects the text but cannot change it.
TEST(InfoWindow, TheTextIsFixedPitchAndReadOnly) {
  AppDriver d;
  App& app = d.app();
  // The CRLF endings are expected back as plain newlines. The backslash and percent sign must come
  // through unchanged, so neither may be read as an escape or a format mark.
  ShowInfoText(app, "Scope   Variable\r\nGlobal  \\ x%\r\n");
  auto* text = qobject_cast<QsciScintillaBase*>(app.toolkit().control(+ControlId::InfoEditor));
  ASSERT_NE(text, nullptr);
  // SCI_STYLEGETFONT writes the family name as a zero-terminated string into the buffer it is
  // given, so the zero-filled buffer also ends the name for fromUtf8.
  QByteArray family(256, '\0');
  text->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_DEFAULT, family.data());
  const QFontMetrics face{QFont(QString::fromUtf8(family.constData()))};
  // In a fixed-pitch face the narrow 'i' and the wide 'W' advance by the same width. The family
  // name is printed if they differ.
  EXPECT_EQ(face.horizontalAdvance(u'i'), face.horizontalAdvance(u'W')) << family.constData();
  EXPECT_EQ(InfoWindowText(app), "Scope   Variable\nGlobal  \\ x%\n");
  // Typed letters and Delete must leave the text exactly as it was, which is what shows it is
  // read-only.
  text->setFocus();
  QTest::keyClicks(text, "typed");
  QTest::keyClick(text, Qt::Key_Delete);
  EXPECT_EQ(InfoWindowText(app), "Scope   Variable\nGlobal  \\ x%\n");
}

TEST(InfoWindow, ItsMenuCopiesTheText) {
  AppDriver d;
  App& app = d.app();
  ShowInfoText(app, "Lines of code: 3\nVariables: 2");
  QWidget* text = app.toolkit().control(+ControlId::InfoEditor);
  ASSERT_NE(text, nullptr);
  // The lambda opens the context menu as a right click would and returns it only when exactly one
  // menu child exists, so a stale menu cannot be mistaken for the new one.
  auto menuOf = [&]() -> QMenu* {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), text->mapToGlobal(QPoint(5, 5)));
    // A closed menu is only scheduled for deletion, so it is deleted here before findChildren
    // runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the menu closed before
    // The scroll area's viewport receives mouse events, so the context-menu event goes there and
    // not to the editor widget itself.
    QCoreApplication::sendEvent(static_cast<QAbstractScrollArea*>(text)->viewport(), &e);
    const QList<QMenu*> menus = text->findChildren<QMenu*>();
    return menus.size() == 1 ? menus[0] : nullptr;
  };
  QMenu* menu = menuOf();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), "Copy");
  // With no selection Copy is disabled. Select All is triggered next and the menu is reopened, so
  // its enabled state is read afresh.
  EXPECT_FALSE(actions[0]->isEnabled()) << "nothing is selected yet";
  EXPECT_EQ(actions[1]->text(), "Select All");
  actions[1]->trigger();
  menu->close();
  menu = menuOf();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->actions()[0]->isEnabled());
  menu->actions()[0]->trigger();
  menu->close();
  // After Select All, Copy puts the whole text on the clipboard, newlines included.
  EXPECT_EQ(QApplication::clipboard()->text(), "Lines of code: 3\nVariables: 2");
}

TEST(InfoWindow, ANewTextReplacesTheOldAndRestoresAMinimisedWindow) {
  AppDriver d;
  App& app = d.app();
  ShowInfoText(app, "the change log");
  QWidget* w = InfoWindow(app);
  // A minimised window must be restored by the next text, and the same widget must be reused
  // rather than a second window opened.
  w->setWindowState(Qt::WindowMinimized);
  ShowInfoText(app, "the variable report");
  EXPECT_EQ(InfoWindow(app), w) << "there is one information window";
  EXPECT_EQ(InfoWindowText(app), "the variable report");
  EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
}

TEST(InfoWindow, ShowsATextFileAsAnsiUpToAZeroByte) {
  AppDriver d;
  App& app = d.app();
  const QString path = d.root() + "notes.txt";
  // The explicit length keeps the zero byte and the bytes after it in the file. Without it the
  // constructor would stop at the zero.
  WriteFile(path, QByteArray("Price \x80 5\r\nsecond\0hidden after the zero", 36));
  ShowFileInInfoWindow(app, path);
  // The byte 0x80 is expected as the euro sign, the CRLF as a newline, and nothing after the zero
  // byte is shown.
  EXPECT_EQ(InfoWindowText(app), QString::fromUtf8("Price € 5\nsecond"));
}

TEST(InfoWindow, NothingToShowOpensNothing) {
  AppDriver d;
  App& app = d.app();
  // An empty path and a path to nothing both open no window and ask the user nothing.
  for (const QString& path : {QString(), d.root() + "missing.txt"}) {
    ShowFileInInfoWindow(app, path);
    EXPECT_EQ(InfoWindow(app), nullptr) << path.toStdString();
  }
  EXPECT_TRUE(d.requesters().asked().empty()) << "nothing there reports nothing";
  // A folder is there but no file: the user is told why.
  ShowFileInInfoWindow(app, d.root());
  EXPECT_EQ(InfoWindow(app), nullptr);
  ASSERT_EQ(d.requesters().asked().size(), 1u);
  EXPECT_TRUE(d.requesters().asked().back().text.contains("not a file"));
}

TEST(InfoWindow, ChangeLogItemShowsTheChangeLog) {
  AppDriver d;
  App& app = d.app();
  // The change log file is written with CRLF endings; the menu item is expected to show it with
  // plain newlines.
  WriteFile(app.folders().changeLog, "V5.2.6\r\n- first entry\r\n");
  d.menu(Item::ChangeLog);
  EXPECT_EQ(InfoWindowText(app), "V5.2.6\n- first entry\n");
}

TEST(InfoWindow, CloseStoresThePlacementAndClosesTheWindow) {
  AppDriver d;
  App& app = d.app();
  ShowInfoText(app, "text");
  QWidget* w = InfoWindow(app);
  w->resize(640, 300);
  // Events are processed so the resize has taken effect before the close reads the window's size.
  d.processEvents();
  // The close stores the current size in textWindow and destroys both the window and its editor
  // control.
  d.post(Event::OfKind(EventKind::Close, kInfo));
  EXPECT_EQ(InfoWindow(app), nullptr);
  EXPECT_EQ(app.toolkit().control(+ControlId::InfoEditor), nullptr);
  EXPECT_EQ(app.settings().textWindow.w, 640);
  EXPECT_EQ(app.settings().textWindow.h, 300);
  d.processEvents();
  ShowInfoText(app, "again");
  ASSERT_NE(InfoWindow(app), nullptr);
  // The reopened window takes the size stored at the close.
  EXPECT_EQ(InfoWindow(app)->size(), QSize(640, 300));
}

TEST(InfoWindow, AMinimisedWindowKeepsItsPlacement) {
  AppDriver d;
  App& app = d.app();
  ShowInfoText(app, "text");
  const WindowRect before = app.settings().textWindow;
  QWidget* w = InfoWindow(app);
  w->setWindowState(Qt::WindowMinimized);
  // While the window is minimised, neither the size event nor the close may write that geometry
  // into the stored placement, so the values read before stay.
  w->resize(123, 77);
  d.post(Event::OfKind(EventKind::Size, kInfo));
  d.post(Event::OfKind(EventKind::Close, kInfo));
  EXPECT_EQ(app.settings().textWindow.w, before.w);
  EXPECT_EQ(app.settings().textWindow.h, before.h);
}

TEST(DebugLog, OffShowsNothing) {
  AppDriver d;
  App& app = d.app();
  // With debugMode 0 a log line neither opens the window nor adds to a report already shown.
  app.settings().debugMode = 0;
  DebugLog(app, "a line");
  EXPECT_EQ(InfoWindow(app), nullptr);
  ShowInfoText(app, "report");
  DebugLog(app, "a line");
  EXPECT_EQ(InfoWindowText(app), "report");
}

TEST(DebugLog, FirstLineOpensTheWindowAndLaterLinesAppend) {
  AppDriver d;
  App& app = d.app();
  app.settings().debugMode = 1;
  DebugLog(app, "10:00:00 started");
  EXPECT_EQ(InfoWindowText(app), "10:00:00 started");
  DebugLog(app, "second");
  DebugLog(app, "third");
  // Lines are joined by newlines with none after the last.
  EXPECT_EQ(InfoWindowText(app), "10:00:00 started\nsecond\nthird");
}

TEST(DebugLog, LinesAppendUnderAReportWithoutRestoringTheWindow) {
  AppDriver d;
  App& app = d.app();
  app.settings().debugMode = 1;
  ShowInfoText(app, "Variable report");
  QWidget* w = InfoWindow(app);
  w->setWindowState(Qt::WindowMinimized);
  DebugLog(app, "connected");
  EXPECT_EQ(InfoWindowText(app), "Variable report\nconnected");
  // Unlike ShowInfoText, a log line leaves a minimised window minimised.
  EXPECT_TRUE(w->windowState() & Qt::WindowMinimized) << "a log line does not restore the window";
}

TEST(DebugLog, AfterACloseTheNextLineReopensWithItAlone) {
  AppDriver d;
  App& app = d.app();
  app.settings().debugMode = 1;
  DebugLog(app, "one");
  d.post(Event::OfKind(EventKind::Close, kInfo));
  ASSERT_EQ(InfoWindow(app), nullptr);
  d.processEvents();
  DebugLog(app, "two");
  // Lines logged before the close are not kept; the reopened window shows only the new line.
  EXPECT_EQ(InfoWindowText(app), "two");
}

TEST(DebugLog, LinesOfAnotherThreadArriveOnTheGuiThreadInOrder) {
  AppDriver d;
  App& app = d.app();
  app.settings().debugMode = 1;
  DebugLog(app, "gui before");
  QStringList want{"gui before"};
  std::thread server([&app] {
    for (int k = 0; k < 200; ++k) DebugLog(app, QString("server %1").arg(k));
  });
  // After the join, all 200 server lines are queued but none is shown yet, because they are only
  // placed in the window on the GUI thread.
  server.join();
  for (int k = 0; k < 200; ++k) want << QString("server %1").arg(k);
  // The lines wait for the GUI thread; the window has not changed yet.
  EXPECT_EQ(InfoWindowText(app), "gui before");
  // A line of the GUI thread comes after everything logged before it.
  DebugLog(app, "gui after");
  want << "gui after";
  EXPECT_EQ(InfoWindowText(app), want.join('\n'));
  // And nothing arrives twice once the wake-up is delivered.
  d.processEvents(50);
  EXPECT_EQ(InfoWindowText(app), want.join('\n'));
}

TEST(DebugLog, LinesOfAnotherThreadArriveThroughTheEventLoop) {
  AppDriver d;
  App& app = d.app();
  app.settings().debugMode = 1;
  std::thread server([&app] {
    for (int k = 0; k < 50; ++k) DebugLog(app, QString("line %1").arg(k));
  });
  server.join();
  QStringList want;
  for (int k = 0; k < 50; ++k) want << QString("line %1").arg(k);
  // No GUI-thread log call follows, so the lines can only arrive when waitFor lets the event loop
  // deliver the wake-up.
  EXPECT_TRUE(d.waitFor([&] { return InfoWindowText(app) == want.join('\n'); }))
      << InfoWindowText(app).toStdString();
  ASSERT_NE(InfoWindow(app), nullptr);
  EXPECT_EQ(InfoWindow(app)->thread(), app.mainWidget()->thread()) << "the window belongs to the GUI thread";
}

// The window's lines after a log of `total` lines "line 0", "line 1", ...:
// the note, then the newest kKeptLogLines.
void ExpectTheNewestLinesUnderTheNote(App& app, int total) {
  const QStringList lines = InfoWindowText(app).split('\n');
  ASSERT_EQ(lines.size(), kKeptLogLines + 1) << "the note and the kept lines";
  EXPECT_EQ(lines.front(), QString("%1 earlier lines were dropped: only the last %2 lines are kept.")
                               .arg(total - kKeptLogLines)
                               .arg(kKeptLogLines));
  EXPECT_EQ(lines.at(1), QString("line %1").arg(total - kKeptLogLines));
  EXPECT_EQ(lines.back(), QString("line %1").arg(total - 1));
}

TEST(DebugLog, TheWindowKeepsTheNewestLinesAndSaysHowManyWentAtItsTop) {
  AppDriver d;
  App& app = d.app();
  app.settings().debugMode = 1;
  // The total is more than twice the cap, so lines are dropped over several rounds and the note
  // must count all of them.
  const int total = kKeptLogLines * 2 + 500;
  for (int k = 0; k < kKeptLogLines; ++k) DebugLog(app, QString("line %1").arg(k));
  // Exactly K lines fill the window to the cap without dropping any, so no note appears yet.
  EXPECT_FALSE(InfoWindowText(app).contains("dropped")) << "no note while nothing went";
  EXPECT_TRUE(InfoWindowText(app).startsWith("line 0\n"));
  for (int k = kKeptLogLines; k < total; ++k) DebugLog(app, QString("line %1").arg(k));
  ExpectTheNewestLinesUnderTheNote(app, total);
  // A report replaces the log and its note.
  ShowInfoText(app, "Variable report");
  DebugLog(app, "after the report");
  // The report replaces the log together with its note, and counting starts again: one line after
  // the report brings no note.
  EXPECT_EQ(InfoWindowText(app), "Variable report\nafter the report");
}

// Only log lines count towards the cap: a report longer than the cap stays
// whole, and the note of dropped lines stands between it and the kept log.
TEST(DebugLog, AReportInTheWindowStaysWholeAndOnlyLogLinesAreDropped) {
  // The cases are a report longer than the cap with a few log lines, the same report with five
  // lines over the cap, a report and a log each exactly at the cap, and a one-line report with one
  // log line over the cap.
  const struct {
    int reportLines;
    int logLines;
  } cases[] = {{12012, 3}, {12012, kKeptLogLines + 5}, {kKeptLogLines, kKeptLogLines}, {1, kKeptLogLines + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reportLines << " report lines, " << c.logLines << " log lines");
    AppDriver d;
    App& app = d.app();
    app.settings().debugMode = 1;
    QStringList report;
    for (int k = 0; k < c.reportLines; ++k) report << QString("report %1").arg(k);
    ShowInfoText(app, report.join('\n'));
    for (int k = 0; k < c.logLines; ++k) DebugLog(app, QString("line %1").arg(k));
    const int dropped = std::max(0, c.logLines - kKeptLogLines);
    QStringList want = report;
    if (dropped > 0)
      want
          << QString("%1 earlier lines were dropped: only the last %2 lines are kept.").arg(dropped).arg(kKeptLogLines);
    for (int k = dropped; k < c.logLines; ++k) want << QString("line %1").arg(k);
    const QStringList shown = InfoWindowText(app).split('\n');
    ASSERT_EQ(shown.size(), want.size());
    // On failure the index of the first line that differs is printed, since the texts run to
    // thousands of lines.
    EXPECT_TRUE(shown == want) << "first difference at line "
                               << std::distance(shown.begin(),
                                                std::mismatch(shown.begin(), shown.end(), want.begin()).first);
  }
}

TEST(DebugLog, LinesOfAnotherThreadWaitingForABusyGuiThreadAreBoundedToo) {
  AppDriver d;
  App& app = d.app();
  app.settings().debugMode = 1;
  // The main thread is blocked in join, so every line waits in the queue while the server logs.
  const int total = kKeptLogLines * 3 + 7;
  size_t mostQueued = 0;
  // The GUI thread takes no line while the server logs.
  std::thread server([&app, &mostQueued, total] {
    for (int k = 0; k < total; ++k) {
      DebugLog(app, QString("line %1").arg(k));
      // mostQueued is written only by the server thread and read only after the join, so it needs
      // no locking.
      mostQueued = std::max(mostQueued, QueuedLogLines(app));
    }
  });
  server.join();
  // The queue grows to the cap and no further: while the GUI thread is busy, older waiting lines
  // are dropped instead of piling up.
  EXPECT_EQ(mostQueued, size_t(kKeptLogLines));
  // The wait ends only when the queue has been drained into a window that shows some text.
  EXPECT_TRUE(d.waitFor([&] { return QueuedLogLines(app) == 0 && !InfoWindowText(app).isEmpty(); }));
  ExpectTheNewestLinesUnderTheNote(app, total);
  // Later lines move the window on; the one note counts them.
  for (int k = total; k < total + 3; ++k) DebugLog(app, QString("line %1").arg(k));
  ExpectTheNewestLinesUnderTheNote(app, total + 3);
}

TEST(DebugLog, LinesLoggedBeforeTheAppEndsAreDropped) {
  // Stderr is captured to check that the late line is never printed.
  testing::internal::CaptureStderr();
  {
    // The driver is held by a unique_ptr so it can be destroyed while the server's wake-up is
    // still queued.
    auto d = std::make_unique<AppDriver>();
    App& app = d->app();
    app.settings().debugMode = 1;
    std::thread server([&app] { DebugLog(app, "late line"); });
    server.join();
    EXPECT_EQ(QueuedLogLines(app), 1u) << "the line waits for the GUI thread";
    d.reset();  // the wake-up is still waiting in the queue
    // The stale wake-up is delivered here, after its App is gone, and must neither show nor print
    // the line.
    QCoreApplication::processEvents();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("late line"), std::string::npos) << said;
  // Nor does a later App (perhaps at the same address) get it.
  AppDriver next;
  next.app().settings().debugMode = 1;
  // A new App that processes its events must not pick up the dropped line.
  next.processEvents(50);
  EXPECT_EQ(InfoWindow(next.app()), nullptr);
  DebugLog(next.app(), "own line");
  EXPECT_EQ(InfoWindowText(next.app()), "own line");
}

TEST(InfoWindow, TheShippedChangeLogOpensOnAFreshInstallAndFromTheHelpMenu) {
  // The preferences set Firmware update to 0. The test expects it to be above 0 after start-up,
  // with the change log opened as the second document.
  AppDriver d({.preferences = "[Misc Preferences]\r\nFirmware update = 0\r\n"});
  App& app = d.app();
  ASSERT_TRUE(QFileInfo(d.dataFolder() + "changes.txt").isFile()) << "seeded like the other data";
  ASSERT_EQ(app.state().docs.list.size(), 2) << "the new document and the change log";
  EXPECT_EQ(app.state().docs.list.at(1).name, "changes.txt") << "the start-up rule opened it";
  EXPECT_GT(app.settings().firmwareUpdate, 0);
  d.menu(Item::ChangeLog);
  // The shipped change log is the one shown, and it names the program.
  EXPECT_TRUE(InfoWindowText(app).contains("Vendle")) << InfoWindowText(app).toStdString();
}

}  // namespace
}  // namespace vendle::test
