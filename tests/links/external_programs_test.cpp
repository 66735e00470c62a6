// Running the current document with the Action menu's programs and handing
// it to the companion, through the running application: what is written or
// saved first, what the started program receives, and the refusals.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "app_driver.h"
#include "documents/ui/document_commands.h"
#include "editor/ui/bookmarks_folds.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "links/ui/external_programs.h"
#include "platform/file_io.h"
#include "platform/process.h"
#include "platform/ui/shift_state.h"
#include "platform/ui/toolkit.h"
#include "recorder.h"
#include "services/services.h"
#include "shell/ui/info_window.h"
#include "test_files.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

// Records every start the editor asks for, for the length of a test.
class StartLog {
 public:
  StartLog() {
    // The observer captures this and stores each requested start with its outcome, so a test can
    // count starts and read their pid, arguments and error even when the start failed or never
    // wrote a record.
    SetProcessStartObserver([this](const ProcessStart& s, const StartOutcome& o) { starts.push_back({s, o}); });
  }
  // Clearing the observer here stops later starts from being stored into a log that no longer
  // exists.
  ~StartLog() { SetProcessStartObserver({}); }
  std::vector<std::pair<ProcessStart, StartOutcome>> starts;
};

// The search path for a test, restored afterwards.
class ScopedPath {
 public:
  // Both variables are saved before they change, and TERMINAL is unset so that only what lies on
  // the given search path can be found.
  explicit ScopedPath(const QString& path) : old_(qgetenv("PATH")), oldTerminal_(qgetenv("TERMINAL")) {
    qputenv("PATH", path.toUtf8());
    qunsetenv("TERMINAL");
  }
  // TERMINAL is put back only when it held a value, so a variable that was unset or empty before
  // stays unset.
  ~ScopedPath() {
    qputenv("PATH", old_);
    if (!oldTerminal_.isEmpty()) qputenv("TERMINAL", oldTerminal_);
  }

 private:
  QByteArray old_, oldTerminal_;
};

// Each test gets a fresh driven application, a start log and a recorder script in the root's bin
// folder that writes what it receives to the file named by out(). d must stay declared first
// because app is bound from it, and log is declared after both.
struct Fixture {
  AppDriver d;
  App& app = d.app();
  StartLog log;

  QString out() const { return d.root() + "received"; }
  QString recorder() const { return d.root() + "bin/recorder"; }
  // A never-saved document is written under this name in the app's file folder, and tests compare
  // the started program's arguments against it.
  QString untitledCopy() { return app.folders().file + "untitled.bas"; }

  Fixture() {
    QDir().mkpath(d.root() + "bin");
    WriteRecorder(recorder(), out());
  }
  void setText(const QString& text) { SetEditorText(CurrentEditor(app), text, false); }
  // Entry 0 starts the recorder with the file as its one argument.
  void useRecorderEntries(int count = 1) {
    app.settings().externalPrograms.clear();
    for (int i = 0; i < count; ++i)
      app.settings().externalPrograms.push_back(
          {QStringLiteral("Rec %1").arg(i), QString(), "'" + recorder() + "'", QStringLiteral("'%bas%'"), 0});
  }
  Received run(Item item) {
    // Removing the last record first makes WaitForRecord wait for this run's output instead of
    // returning an earlier run's file.
    QFile::remove(out());
    d.menu(item);
    return WaitForRecord(out());
  }
  int messages(const QString& title) {
    int n = 0;
    // Adds the bool to the total, so each requester of kind "message" with this exact title counts
    // as one.
    for (const Asked& a : d.requesters().asked()) n += a.kind == "message" && a.title == title;
    return n;
  }
};

TEST(ExternalPrograms, UntitledDocumentIsWrittenEachRunAndListedOnce) {
  Fixture f;
  f.useRecorderEntries();
  f.setText(QString::fromUtf8("PRINT \u201Chi\u201D \u00E9\r\n"));
  // Three runs show that each run writes the copy again under the same name, and that tempFiles
  // still holds one entry afterwards.
  for (int run = 0; run < 3; ++run) {
    const Received got = f.run(Item::ExternalFirst);
    ASSERT_TRUE(got.arrived) << "run " << run;
    EXPECT_EQ(got.arguments, QStringList{f.untitledCopy()});
    EXPECT_EQ(got.folder, Canonical(f.app.folders().file)) << "an empty folder is the file's folder";
  }
  // Written as it is, in the ANSI code page: runs do not convert smart quotes.
  EXPECT_EQ(ReadFile(f.untitledCopy()), QByteArray("PRINT \x93hi\x94 \xE9\r\n"));
  EXPECT_EQ(f.app.state().tempFiles, QStringList{f.untitledCopy()});
  // Shutting down is what deletes the files listed in tempFiles, so the existence check must
  // follow it.
  f.d.shutDown();
  EXPECT_FALSE(QFile::exists(f.untitledCopy())) << "the copy is deleted at exit";
}

// The copy of a never-saved UTF-8 program holds the bytes its Save writes,
// not every character beyond the ANSI code page turned into '?'.
TEST(ExternalPrograms, TheCopyOfAUtf8ProgramHoldsTheBytesItsSaveWrites) {
  Fixture f;
  f.useRecorderEntries();
  const QString folder = f.d.root() + "u8/";
  QDir().mkpath(folder);
  WriteFile(folder + "untitled.bas", "' \xE4\xB8\xAD\xE6\x96\x87 \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 "
                                     "\xF0\x9F\x98\x80 \xE2\x82\xAC \xC2\xBD\nPRINT 1\n");
  // The file is named untitled.bas and lives in its own folder, yet the document counts as
  // untitled, as the next assertion requires.
  OpenDocument(f.app, folder + "untitled.bas", false);
  ASSERT_TRUE(f.app.state().docs.list.current()->untitled());
  // SCI_ADDTEXT takes a byte length: 3 covers "x" and the two bytes after it, and the added text
  // leaves the document modified so that Save writes it.
  CurrentSci(f.d).sendText(S::SCI_ADDTEXT, 3, "x\xC2\xBD");
  const Received got = f.run(Item::ExternalFirst);
  ASSERT_TRUE(got.arrived);
  ASSERT_EQ(got.arguments.size(), 1);
  const QByteArray copy = ReadFile(got.arguments[0]);
  // The file name is queued before the menu item runs, so the Save requester gets it as its
  // answer.
  f.d.requesters().answerText(f.d.root() + "saved.bas");
  f.d.menu(Item::Save);
  ASSERT_TRUE(QFile::exists(f.d.root() + "saved.bas"));
  // The copy from the run must match Save's output exactly, so both must write with the same
  // encoding.
  EXPECT_EQ(copy, ReadFile(f.d.root() + "saved.bas"));
  EXPECT_TRUE(copy.contains("\xF0\x9F\x98\x80 \xE2\x82\xAC \xC2\xBD")) << copy.toStdString();
}

TEST(ExternalPrograms, AnUntitledFileTheUserOwnsIsNeverOverwrittenOrDeleted) {
  Fixture f;
  f.useRecorderEntries();
  // A file the user wrote already sits at the usual copy path, so the run must pick another path
  // for its copy.
  WriteFile(f.untitledCopy(), "the user's own program");
  f.setText("PRINT 2");
  const Received got = f.run(Item::ExternalFirst);
  ASSERT_TRUE(got.arrived);
  ASSERT_EQ(got.arguments.size(), 1);
  const QString copy = got.arguments[0];
  EXPECT_NE(copy, f.untitledCopy());
  // The other path keeps the name untitled.bas, and it is the only entry added to tempFiles and
  // the only file deleted at shutdown.
  EXPECT_TRUE(copy.endsWith("/untitled.bas"));
  EXPECT_EQ(ReadFile(copy), "PRINT 2");
  EXPECT_EQ(f.app.state().tempFiles, QStringList{copy});
  f.d.shutDown();
  EXPECT_EQ(ReadFile(f.untitledCopy()), "the user's own program");
  EXPECT_FALSE(QFile::exists(copy));
}

TEST(ExternalPrograms, ACopyThatCannotBeWrittenStartsNothing) {
  Fixture f;
  f.useRecorderEntries();
  f.setText("PRINT 3");
  // The fault makes opening the copy's path fail for as long as fault lives, which covers the menu
  // action.
  ScopedFileFault fault({FileFault::Step::Open, f.untitledCopy()});
  f.d.menu(Item::ExternalFirst);
  EXPECT_TRUE(f.log.starts.empty());
  EXPECT_EQ(f.messages("Oops!"), 1);
  // Because the write failed, no path was listed, so shutdown has nothing to delete.
  EXPECT_TRUE(f.app.state().tempFiles.isEmpty());
}

TEST(ExternalPrograms, NamedDocumentIsSavedWhenModifiedAndLeftAloneWhenNot) {
  Fixture f;
  f.useRecorderEntries();
  const QString path = f.d.root() + "prog dir/a b.bas";
  QDir().mkpath(f.d.root() + "prog dir");
  WriteFile(path, "PRINT 1\r\n");
  OpenDocument(f.app, path, false);

  // Unchanged: the file on disk is handed over as it is, not written.
  WriteFile(path, "changed behind the editor\r\n");
  Received got = f.run(Item::ExternalFirst);
  ASSERT_TRUE(got.arrived);
  EXPECT_EQ(got.arguments, QStringList{path});
  // An empty folder falls back to the document's own folder; Canonical makes the comparison
  // independent of how the path is spelled, and the folder name has a blank in it.
  EXPECT_EQ(got.folder, Canonical(f.d.root() + "prog dir"));
  EXPECT_EQ(ReadFile(path), "changed behind the editor\r\n");

  // Modified: saved first, after the question about the change behind it.
  f.setText("PRINT 42\r\n");
  // The queued Yes answers the "File changed" question that the outside write raises during the
  // save, so the editor's text overwrites the file.
  f.d.requesters().answer(Answer::Yes);  // overwrite the other program's change
  got = f.run(Item::ExternalFirst);
  ASSERT_TRUE(got.arrived);
  ASSERT_FALSE(f.d.requesters().asked().empty());
  EXPECT_EQ(f.d.requesters().asked().back().title, "File changed");
  EXPECT_EQ(got.arguments, QStringList{path});
  EXPECT_EQ(ReadFile(path), "PRINT 42\r\n");
  EXPECT_FALSE(CurrentEditor(f.app)->sci().modified());

  // Its file gone from disk: saved again before the run.
  QFile::remove(path);
  got = f.run(Item::ExternalFirst);
  ASSERT_TRUE(got.arrived);
  EXPECT_EQ(ReadFile(path), "PRINT 42\r\n");
  EXPECT_TRUE(f.app.state().tempFiles.isEmpty());
}

TEST(ExternalPrograms, ASaveThatFailsStartsNothing) {
  Fixture f;
  f.useRecorderEntries();
  const QString path = f.d.root() + "a.bas";
  WriteFile(path, "PRINT 1\r\n");
  OpenDocument(f.app, path, false);
  f.setText("PRINT 2\r\n");
  {
    ScopedFileFault fault({FileFault::Step::Write, path, 2});
    f.d.menu(Item::ExternalFirst);
  }
  EXPECT_TRUE(f.log.starts.empty()) << "the old file would have been run";
  EXPECT_GE(f.messages("Oops!"), 1);
  // The failed write left the old content on disk, so the process was not started.
  EXPECT_EQ(ReadFile(path), "PRINT 1\r\n");
}

TEST(ExternalPrograms, RefusalsStartNothingAndWriteNothing) {
  // Each row describes one setup that must be refused: entry 0's program, the size of the own
  // list, the menu item chosen and the default index used by RunDefaultExternal.
  struct Row {
    const char* what;
    QString program;  // of entry 0
    int entries;
    Item item;
    int hotLink;
  };
  // Examples: index 5 lies past a list of 2, hot link 7 and -1 fall outside a list of 2, a list of
  // 0 has no default, the sibling's only entry has an empty program, and sibling index 3 lies past
  // a list of 1.
  const Row rows[] = {
      {"empty program", "", 1, Item::ExternalFirst, 0},
      {"program not set", "  Not set ", 1, Item::ExternalFirst, 0},
      {"item past the list", "/bin/true", 2, static_cast<Item>(+Item::ExternalFirst + 5), 0},
      {"default past the list", "/bin/true", 2, Item::RunDefaultExternal, 7},
      {"default below the list", "/bin/true", 2, Item::RunDefaultExternal, -1},
      {"empty list", "/bin/true", 0, Item::RunDefaultExternal, 0},
      {"sibling list not installed", "/bin/true", 1, Item::RavoltFirst, 0},
      {"sibling item past the list", "/bin/true", 1, static_cast<Item>(+Item::RavoltFirst + 3), 0},
  };
  for (const Row& r : rows) {
    // A fresh fixture for each row keeps the requesters, the start log and tempFiles empty at the
    // start of the row.
    Fixture f;
    f.useRecorderEntries(r.entries);
    // With zero entries there is no entry 0, so the row's program is not used.
    if (r.entries > 0) f.app.settings().externalPrograms[0].program = r.program;
    f.app.settings().externalHotLink = r.hotLink;
    // Every row gets the same one-entry sibling list whose folder, program and parameters are all
    // empty, which the two sibling rows rely on.
    f.app.settings().ravoltPrograms = {{QStringLiteral("Not installed"), {}, {}, {}, 0}};
    f.setText("PRINT 1");
    f.d.menu(r.item);
    EXPECT_TRUE(f.log.starts.empty()) << r.what;
    // Exactly one requester may appear, the refusal message, so the refusal must come before any
    // question or save.
    ASSERT_EQ(f.d.requesters().asked().size(), 1u) << r.what;
    EXPECT_EQ(f.d.requesters().asked()[0].title, "Oops!") << r.what;
    EXPECT_EQ(f.d.requesters().asked()[0].text, "Path to external program not set") << r.what;
    // No copy exists afterwards, so the check happens before the document is written.
    EXPECT_FALSE(QFile::exists(f.untitledCopy())) << r.what;
    EXPECT_TRUE(f.app.state().tempFiles.isEmpty()) << r.what;
  }
}

// Each item of the Action menu's two lists runs the entry at its own place,
// the last as well as the first.
TEST(ExternalPrograms, EveryItemOfBothListsRunsTheEntryAtItsPlace) {
  Fixture f;
  // Builds ten entries that run /bin/true, whose one parameter is the list's word and the index.
  // /bin/true writes no record, so the test reads the first argument from the start log.
  auto entries = [](const char* list) {
    std::vector<ExternalProgramEntry> out;
    for (int i = 0; i < 10; ++i)
      out.push_back({QStringLiteral("%1 %2").arg(list).arg(i), QString(), QStringLiteral("'/bin/true'"),
                     QStringLiteral("'%1 %2'").arg(list).arg(i), 0});
    return out;
  };
  f.app.settings().externalPrograms = entries("own");
  f.app.settings().ravoltPrograms = entries("sibling");
  f.setText("PRINT 1");
  const struct {
    Item first, last;
    const char* list;
  } lists[] = {{Item::ExternalFirst, Item::ExternalLast, "own"}, {Item::RavoltFirst, Item::RavoltLast, "sibling"}};
  for (const auto& l : lists) {
    // Both lists must span exactly ten items, or the loop below would test the wrong range.
    ASSERT_EQ(+l.last - +l.first, 9);
    for (int item = +l.first; item <= +l.last; ++item) {
      f.log.starts.clear();
      f.d.menu(static_cast<Item>(item));
      ASSERT_EQ(f.log.starts.size(), 1u) << "item " << item;
      // Example: item RavoltFirst + 9 must start with first argument "sibling 9", so the last item
      // maps to the last entry.
      EXPECT_EQ(f.log.starts[0].first.arguments.value(0), QStringLiteral("%1 %2").arg(l.list).arg(item - +l.first))
          << "item " << item;
    }
  }
  // None of the twenty runs raised a requester.
  EXPECT_TRUE(f.d.requesters().asked().empty());
}

TEST(ExternalPrograms, AStartThatFailsIsReported) {
  Fixture f;
  // The first entry names a program that does not exist. The second has batch 9, which needs a
  // runhere9.sh script that is not present anywhere.
  f.app.settings().externalPrograms = {
      {"Missing", "'%baspath%'", "'" + f.d.root() + "no such program'", "'%bas%'", 0},
      {"No script", "'%baspath%'", "'%vdlpath%x'", "'%bas%'", 9},
  };
  f.setText("PRINT 1");
  f.d.menu(Item::ExternalFirst);
  // A program that does not exist still counts as one start, with ok false and the error shown in
  // the information window.
  ASSERT_EQ(f.log.starts.size(), 1u);
  EXPECT_FALSE(f.log.starts[0].second.ok);
  QString info = InfoWindowText(f.app);
  EXPECT_TRUE(info.startsWith("Missing\n")) << info.toStdString();
  EXPECT_TRUE(info.contains("Could not start " + f.d.root() + "no such program:\n\"" + f.d.root() +
                            "no such program\" does not exist"))
      << info.toStdString();
  // With no runhere9.sh there is no start at all, so the count stays at one while the window names
  // the missing script.
  f.d.menu(static_cast<Item>(+Item::ExternalFirst + 1));
  EXPECT_EQ(f.log.starts.size(), 1u) << "no runhere9.sh anywhere";
  info = InfoWindowText(f.app);
  EXPECT_TRUE(info.startsWith("No script\n")) << info.toStdString();
  EXPECT_TRUE(info.contains("runhere9.sh")) << info.toStdString();
  EXPECT_TRUE(f.d.requesters().asked().empty()) << "told in the information window, not by a requester";
}

TEST(ExternalPrograms, RunInDosWithoutAnInterpreterSaysSoInTheInformationWindow) {
  Fixture f;
  WatchLog watches;
  // The search path holds only the fixture's bin folder, which contains just the recorder, and
  // TERMINAL is unset by ScopedPath.
  ScopedPath path(f.d.root() + "bin");  // neither an interpreter nor a terminal
  // The built-in first entry and its shipped script, by F6.
  f.app.settings().externalPrograms = {{"Run in DOS", "'%baspath%'", "'%vdlpath%MMBasic.exe'", "'%bas%'", 1}};
  f.app.settings().externalHotLink = 0;
  f.setText("PRINT 1");
  // The default item uses hot link 0, the only entry. Its batch 1 runs runhere1.sh from the data
  // folder, as the information text shows.
  f.d.menu(Item::RunDefaultExternal);
  ASSERT_EQ(f.log.starts.size(), 1u);
  // The start itself succeeds; the failure is the script's own exit, which is reported only after
  // the watch ends, hence waitFor.
  ASSERT_TRUE(f.log.starts[0].second.ok) << f.log.starts[0].second.error.toStdString();
  ASSERT_TRUE(watches.waitFor(1));
  const QString info = InfoWindowText(f.app);
  EXPECT_TRUE(info.startsWith("Run in DOS\n")) << info.toStdString();
  EXPECT_TRUE(info.contains(f.app.folders().data + "runhere1.sh")) << info.toStdString();
  EXPECT_TRUE(info.contains("It ended at once with exit status 1.")) << info.toStdString();
  EXPECT_TRUE(info.contains("runhere1.sh: no MMBasic interpreter")) << info.toStdString();
  EXPECT_TRUE(f.d.requesters().asked().empty());
  // The script that ended must have been reaped, with no zombie left behind.
  EXPECT_TRUE(NoZombieChildren());
}

TEST(ExternalPrograms, WhatEndsAtOnceWithAFailureIsShownAndNothingElse) {
  // Each row's script stands in as the program. Every string in shown must appear in the
  // information window and none in notShown, and an empty shown list means the window stays empty.
  struct Row {
    const char* what;
    QByteArray script;
    std::vector<const char*> shown;  // empty: the information window stays closed
    std::vector<const char*> notShown;
  };
  // The rows cover: text with exit 1, a bare exit 4, SIGKILL to itself, error bytes that are not
  // UTF-8, 900 lines of which only the tail is kept, and a zero exit after 0.3 s.
  const Row rows[] = {
      {"a message and a status", "printf 'no MMBasic interpreter\\n' >&2; exit 1",
       {"Interp\nProgram: ", "It ended at once with exit status 1.\nIts error output:\nno MMBasic interpreter\n"},
       {}},
      {"no word", "exit 4", {"exit status 4.\nIt wrote nothing to its error output."}, {}},
      {"a signal", "kill -KILL $$", {"It was ended at once by signal 9"}, {}},
      {"not UTF-8", "printf '\\351t\\351\\n' >&2; exit 2", {"\xc3\xa9t\xc3\xa9"}, {}},
      {"much output, the end kept", "i=0; while [ $i -lt 900 ]; do echo \"error $i.\" >&2; i=$((i+1)); done; exit 5",
       {"The end of its error output:\n...\n", "error 899.\n"}, {"error 1.\n", "error 100.\n"}},
      {"ends well after a while", "sleep 0.3; echo 'all is well' >&2; exit 0", {}, {}},
  };
  for (const Row& r : rows) {
    Fixture f;
    WatchLog watches;
    const QString script = WriteScript(f.d.root() + "bin/interp", r.script);
    f.app.settings().externalPrograms = {{"Interp", "'%baspath%'", "'" + script + "'", "'%bas%'", 0}};
    f.setText("PRINT 1");
    f.d.menu(Item::RunDefaultExternal);
    // Each row waits for its single watch to finish before reading the window, so the text is
    // complete when checked.
    ASSERT_TRUE(watches.waitFor(1)) << r.what;
    const QString info = InfoWindowText(f.app);
    if (r.shown.empty()) {
      EXPECT_TRUE(info.isEmpty()) << r.what << info.toStdString();
    }
    for (const char* t : r.shown) EXPECT_TRUE(info.contains(QString::fromUtf8(t))) << r.what << info.toStdString();
    for (const char* t : r.notShown) EXPECT_FALSE(info.contains(QString::fromUtf8(t))) << r.what;
    // Bounds the window's size even for the 900-line row, using the tail limit plus some room for
    // the surrounding text.
    EXPECT_LT(info.size(), kErrorTailBytes + 1000) << r.what;
    EXPECT_TRUE(f.d.requesters().asked().empty()) << r.what;
    EXPECT_TRUE(NoZombieChildren()) << r.what;
  }
}

TEST(ExternalPrograms, AProgramThatKeepsRunningIsLeftAloneAndOutlivesTheWatch) {
  Fixture f;
  WatchLog watches;
  // The script writes to its error output and then replaces itself with a 30-second sleep, so the
  // pid stays alive under the same process.
  const QString script = WriteScript(f.d.root() + "bin/terminal", "echo 'a warning' >&2\nexec sleep 30");
  f.app.settings().externalPrograms = {{"Term", "'%baspath%'", "'" + script + "'", "'%bas%'", 0}};
  f.setText("PRINT 1");
  f.d.menu(Item::RunDefaultExternal);
  ASSERT_EQ(f.log.starts.size(), 1u);
  const qint64 pid = f.log.starts[0].second.pid;
  ASSERT_TRUE(watches.waitFor(1));
  // The watch ends with the state Running, and the warning is not shown, so output from a program
  // still running does not open the window.
  EXPECT_EQ(watches.ends[0].second.state, EarlyEnd::State::Running);
  EXPECT_TRUE(InfoWindowText(f.app).isEmpty());
  EXPECT_NE(ParentOf(pid), 0) << "still running";
  // The parent is neither gone (0) nor the editor's own pid, so the program was started detached
  // from the editor.
  EXPECT_NE(ParentOf(pid), ::getpid()) << "no child of the editor";
  f.d.shutDown();
  EXPECT_NE(ParentOf(pid), 0) << "the editor's end does not end it";
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  EXPECT_TRUE(NoZombieChildren());
}

// Menu items 210.. and button 221 as the main menu makes them, when it has not.
void EnsureItems(App& app, int count) {
  for (int i = 0; i < count; ++i)
    if (!app.toolkit().item(+Item::ExternalFirst + i))
      app.toolkit().registerItem(+Item::ExternalFirst + i, new QAction(app.mainWidget()));
  if (!app.toolkit().item(+Item::RunDefaultExternal))
    app.toolkit().registerItem(+Item::RunDefaultExternal, new QAction(app.mainWidget()));
}

TEST(ExternalPrograms, ShiftMakesTheChosenEntryTheDefaultThenRunsIt) {
  Fixture f;
  f.useRecorderEntries(3);
  EnsureItems(f.app, 3);
  // Labelling checks the item at externalHotLink and copies that entry's name into the default
  // item's tooltip, as the next checks show.
  LabelExternalProgramItems(f.app);
  f.setText("PRINT 1");
  auto checked = [&](int i) { return f.app.toolkit().item(+Item::ExternalFirst + i)->isChecked(); };
  auto tooltip = [&] { return f.app.toolkit().item(+Item::RunDefaultExternal)->toolTip(); };
  EXPECT_TRUE(checked(0));
  EXPECT_EQ(tooltip(), "Rec 0");

  // Without Shift the default stays.
  {
    ScopedShiftHeld up(false);
    // The Shift state exists only inside this block, so the unshifted run of entry 2 leaves the
    // default at 0.
    ASSERT_TRUE(f.run(static_cast<Item>(+Item::ExternalFirst + 2)).arrived);
  }
  EXPECT_EQ(f.app.settings().externalHotLink, 0);

  {
    ScopedShiftHeld held(true);
    ASSERT_TRUE(f.run(static_cast<Item>(+Item::ExternalFirst + 2)).arrived);
  }
  EXPECT_EQ(f.app.settings().externalHotLink, 2);
  EXPECT_FALSE(checked(0));
  EXPECT_TRUE(checked(2));
  EXPECT_EQ(tooltip(), "Rec 2");

  // F6 now runs entry 2; Shift with a program that is not set still moves the default.
  f.app.settings().externalPrograms[2].parameters = "'%bas%' two";
  const Received got = f.run(Item::RunDefaultExternal);
  EXPECT_EQ(got.arguments, (QStringList{f.untitledCopy(), "two"}));
  // "Not set" is refused like the refusal rows, but Shift still moves the default to entry 1, and
  // one "Oops!" message follows.
  f.app.settings().externalPrograms[1].program = "Not set";
  {
    ScopedShiftHeld held(true);
    f.d.menu(static_cast<Item>(+Item::ExternalFirst + 1));
  }
  EXPECT_EQ(f.app.settings().externalHotLink, 1);
  EXPECT_TRUE(checked(1));
  EXPECT_FALSE(checked(2));
  EXPECT_EQ(f.messages("Oops!"), 1);
}

TEST(ExternalPrograms, SiblingListUsesItsFolderAndTheCommonBatchScript) {
  Fixture f;
  // The recorder is written as runhere.sh without the execute bit, so it can only run through sh;
  // the sibling list's batch number 4 is not part of the script's name here.
  WriteRecorder(f.app.folders().program + "runhere.sh", f.out(), false);
  f.app.settings().ravoltFolder = f.d.root() + "ravolt dir/";
  f.app.settings().ravoltPrograms = {
      {"Load", "%RVTpath%", "%q%%RVTpath%loader%q%", "-f %q%%bas%%q%", 4},
  };
  f.setText("PRINT 1");
  const Received got = f.run(Item::RavoltFirst);
  ASSERT_TRUE(got.arrived);
  // Unlike the own list, the started program runs in the program folder.
  EXPECT_EQ(got.folder, Canonical(f.app.folders().program));
  // Traced: %RVTpath% gives the sibling folder with its trailing slash, %q% quoting keeps "ravolt
  // dir/loader" as one argument despite its blank, and "-f" stays separate from the copy's path.
  EXPECT_EQ(got.arguments, (QStringList{f.d.root() + "ravolt dir/", f.d.root() + "ravolt dir/loader", "-f",
                                        f.untitledCopy()}));
}

TEST(ExternalPrograms, PreviewShowsTheCommandAndWritesNothing) {
  Fixture f;
  f.setText("PRINT 1");
  // Preview expands the entry without starting anything: %vdlpath% becomes the program folder, and
  // the empty-document path joins the file folder with untitled.bas.
  PreviewExternalProgram(f.app, {"T", "'%baspath%'", "'%vdlpath%MMBasic.exe'", "'%bas%'", 1});
  ASSERT_EQ(f.d.requesters().asked().size(), 1u);
  EXPECT_EQ(f.d.requesters().asked()[0].title, "External program");
  const QString file = f.app.folders().file;
  EXPECT_EQ(f.d.requesters().asked()[0].text, "CD \"" + file + "\"\n\"" + f.app.folders().program +
                                                 "MMBasic.exe\" \"" + file + "untitled.bas\"");
  // The preview shows the copy's path but writes no copy.
  EXPECT_FALSE(QFile::exists(f.untitledCopy()));
  EXPECT_TRUE(f.log.starts.empty());
}

// ------------------------------------------------------------------ Deploy

TEST(Deploy, UnsavedDocumentGoesToTheCompanionWithSmartQuotesRemoved) {
  Fixture f;
  // The companion is a recorder named Corvat in the program folder; both deploy items must reach
  // it with the copy in that folder.
  WriteRecorder(f.app.folders().program + "Corvat", f.out());
  f.app.settings().removeSmartQuotes = 1;
  f.setText(QString::fromUtf8("PRINT \u201Chi\u201D\r\n"));
  for (Item item : {Item::DeployKey, Item::Deploy}) {
    const Received got = f.run(item);
    ASSERT_TRUE(got.arrived);
    EXPECT_EQ(got.arguments, QStringList{f.untitledCopy()});
    EXPECT_EQ(got.folder, Canonical(f.app.folders().program));
  }
  // With removeSmartQuotes set, the copy holds plain double quotes, unlike the run at the top,
  // which writes the text as it is.
  EXPECT_EQ(ReadFile(f.untitledCopy()), "PRINT \"hi\"\r\n");
  EXPECT_EQ(f.app.state().tempFiles, QStringList{f.untitledCopy()});
}

TEST(Deploy, ModifiedDocumentIsSavedWithoutMarkersWhileARunKeepsThem) {
  Fixture f;
  f.useRecorderEntries();
  WriteRecorder(f.app.folders().program + "Corvat", f.out());
  // Folding and bookmark markers are saved into the .bas file, and the bookmark set on the next
  // lines is what deploy must leave out.
  f.app.settings().saveFoldingInBasFile = 1;
  const QString path = f.d.root() + "m.bas";
  WriteFile(path, "a = 1\r\nb = 2\r\n");
  OpenDocument(f.app, path, false);
  f.setText("a = 1\r\nb = 3\r\n");
  ToggleBookmark(f.app);

  Received got = f.run(Item::DeployKey);
  ASSERT_TRUE(got.arrived);
  EXPECT_EQ(got.arguments, QStringList{path});
  // Deploy saves the edit but writes no marker text.
  EXPECT_FALSE(ReadFile(path).contains("'>>>")) << ReadFile(path).toStdString();
  EXPECT_TRUE(ReadFile(path).contains("b = 3"));

  f.setText("a = 1\r\nb = 4\r\n");
  // The rewrite changed another line: the bookmark is still there.
  ASSERT_FALSE(BookmarkedLines(*CurrentEditor(f.app)).isEmpty());
  // The run that follows saves the same document again, this time with the marker text.
  got = f.run(Item::ExternalFirst);
  ASSERT_TRUE(got.arrived);
  EXPECT_TRUE(ReadFile(path).contains("'>>>")) << ReadFile(path).toStdString();
}

TEST(Deploy, WithoutACompanionAMessageNamesTheFile) {
  Fixture f;
  // The search path includes the system folders but no Corvat, so the non-executable file in the
  // program folder is the only candidate.
  ScopedPath path(f.d.root() + "bin:/usr/bin:/bin");
  // Present but not executable: not taken.
  WriteRecorder(f.app.folders().program + "Corvat", f.out(), false);
  f.setText("PRINT 1");
  f.d.menu(Item::DeployKey);
  EXPECT_TRUE(f.log.starts.empty());
  ASSERT_EQ(f.d.requesters().asked().size(), 1u);
  const Asked& a = f.d.requesters().asked()[0];
  EXPECT_EQ(a.title, "Deploy");
  // The message names the copy's path and the companion's name, and nothing is started.
  EXPECT_TRUE(a.text.contains(f.untitledCopy())) << a.text.toStdString();
  EXPECT_TRUE(a.text.contains("Corvat")) << a.text.toStdString();
}

TEST(Deploy, CompanionOnTheSearchPathIsFound) {
  Fixture f;
  // An executable companion found only on the search path is used, and it still runs in the
  // program folder.
  WriteRecorder(f.d.root() + "bin/Corvat", f.out());
  ScopedPath path(f.d.root() + "bin:/usr/bin:/bin");
  f.setText("PRINT 1");
  const Received got = f.run(Item::Deploy);
  ASSERT_TRUE(got.arrived);
  EXPECT_EQ(got.arguments, QStringList{f.untitledCopy()});
  EXPECT_EQ(got.folder, Canonical(f.app.folders().program));
}

// ---------------------------------------------------- the shipped scripts

// A terminal emulator that runs its command at once, without a window; its
// output goes to ours unless `quiet`.
void WriteFakeTerminal(const QString& path, bool quiet = false) {
  // The fake terminal drops a leading -e and then execs the rest as the command with stdin from
  // /dev/null; with quiet set, its stdout goes to /dev/null too.
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" </dev/null");
  f.write(quiet ? " >/dev/null\n" : "\n");
  f.close();
  // Owner-only read, write and execute, so the script can be found and run from the search path.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ShippedScripts, DefaultEntryRunsTheInterpreterInATerminalInTheFilesFolder) {
  Fixture f;
  // The shipped scripts are copied into the data folder, not the program folder, and the entries
  // below rely on that location.
  ASSERT_TRUE(QFile::exists(f.app.folders().data + "runhere1.sh")) << "copied into the data folder";
  ASSERT_FALSE(QFile::exists(f.app.folders().program + "runhere1.sh"));
  WriteRecorder(f.d.root() + "bin/mmbasic", f.out());
  WriteFakeTerminal(f.d.root() + "bin/x-terminal-emulator", true);
  ScopedPath path(f.d.root() + "bin:/usr/bin:/bin");
  f.app.settings().externalPrograms = {
      {"Run in DOS", "'%baspath%'", "'%vdlpath%MMBasic.exe'", "'%bas%'", 1},
      {"MMB4W", "'%baspath%'", "'C:\\Apps\\MMB4W\\MMBasic.exe'", "'%bas%'", 2},
  };
  // The folder name holds an apostrophe and the file name a blank, to test that the script passes
  // them on intact.
  const QString doc = f.d.root() + "it's here/a b.bas";
  QDir().mkpath(f.d.root() + "it's here");
  WriteFile(doc, "PRINT 1\r\n");
  OpenDocument(f.app, doc, false);
  // Both entries, batch 1 and batch 2, must reach the recorder that stands in as mmbasic, with the
  // document's path as the only argument and its folder as the working folder.
  for (Item item : {Item::ExternalFirst, static_cast<Item>(+Item::ExternalFirst + 1)}) {
    const Received got = f.run(item);
    ASSERT_TRUE(got.arrived) << +item;
    EXPECT_EQ(got.arguments, QStringList{doc});
    EXPECT_EQ(got.folder, Canonical(f.d.root() + "it's here"));
  }
}

// The script run by hand, as the editor runs it, with a given search path.
struct ScriptRun {
  // -1 stays when the process never finished with an exit code.
  int exitCode = -1;
  QString out, err;
};
// Runs the script with /bin/sh under the given PATH and without TERMINAL, closes its input, waits
// up to 30 s and decodes both outputs as UTF-8.
ScriptRun RunScript(const QString& script, const QString& searchPath, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", searchPath);
  env.remove("TERMINAL");
  p.setProcessEnvironment(env);
  p.start("/bin/sh", QStringList{script} + args);
  // Closing stdin gives the script end of input at once, so a read from stdin cannot stall it.
  p.closeWriteChannel();
  p.waitForFinished(30000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(ShippedScripts, SayWhatIsMissing) {
  QTemporaryDir dir;
  const QString bin = dir.path() + "/bin/";
  QDir().mkpath(bin);
  for (const char* name : {"runhere1.sh", "runhere2.sh"}) {
    const QString script = QStringLiteral(VENDLE_SOURCE_DIR "/resources/data/") + name;
    // Neither an interpreter nor a terminal.
    ScriptRun r = RunScript(script, bin, {dir.path(), "C:\\x\\MMBasic.exe", "/p/a.bas"});
    EXPECT_NE(r.exitCode, 0) << name;
    EXPECT_TRUE(r.err.contains("no MMBasic interpreter")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("no terminal emulator")) << r.err.toStdString();

    // A terminal but no interpreter: the terminal says so.
    WriteFakeTerminal(bin + "xterm");
    // The program argument is empty here, and the fake terminal writes the script's message to
    // stdout, so it must appear in r.out.
    r = RunScript(script, bin, {dir.path(), "", "/p/a.bas"});
    EXPECT_TRUE(r.out.contains("No MMBasic interpreter was found.")) << name << r.out.toStdString();
    QFile::remove(bin + "xterm");

    // An interpreter but no terminal.
    WriteRecorder(bin + "mmbasic", dir.path() + "/never");
    r = RunScript(script, bin, {dir.path(), "", "/p/a.bas"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("no terminal emulator")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path() + "/never"));
    // Removing the interpreter again leaves bin empty, so the next script starts from the same
    // state.
    QFile::remove(bin + "mmbasic");
  }
}


// File names built to break a command line: each arrives as one argument of
// the started program (directly, and through a batch script run by sh), and
// nothing in a name is run.
TEST(ExternalPrograms, HostileFileNamesArriveAsOneArgumentEachAndRunNothing) {
  // Each name carries a quote, a command substitution, a newline, blanks, a leading dash or a mix
  // of these, so that any shell splitting or evaluation would show up.
  const QStringList names = {
      "it's a \"quoted\" name.bas",
      "$(touch ran-dollar).bas",
      "`touch ran-backquote`.bas",
      "two\nlines.bas",
      "  blanks  around  .bas",
      "-rf --help.bas",
      "-x `touch ran-mixed`; $(touch ran-mixed2) | & 'a' \"b\" \\.bas",
  };
  // A parameter template, its batch number, and a function that builds the arguments expected from
  // the document's path and bare name.
  struct Template {
    const char* parameters;
    qint64 batch;
    QStringList (*want)(const QString& path, const QString& name);
  };
  // Examples: "%bas%" unquoted must still give the whole path as one argument, and "-- " stays a
  // separate argument between the two quoted forms.
  const Template templates[] = {
      {"'%bas%' '%basshort%'", 0, [](const QString& p, const QString& n) { return QStringList{p, n}; }},
      {"%bas%", 0, [](const QString& p, const QString&) { return QStringList{p}; }},
      {"%q%%bas%%q% -- %q%%basshort%%q%", 0,
       [](const QString& p, const QString& n) { return QStringList{p, "--", n}; }},
      // The script gets the folder, the program and then the parameters.
      {"%q%%basshort%%q%", 7, [](const QString& p, const QString& n) {
         // A batch script receives the document's folder with a trailing slash, then the program
         // with its quotes removed, then the parameters.
         return QStringList{QFileInfo(p).absolutePath() + "/", "the interpreter", n};
       }},
  };
  Fixture f;
  // runhere7.sh is the recorder without the execute bit, so the batch template reaches it only
  // through sh.
  WriteRecorder(f.d.programFolder() + "runhere7.sh", f.out(), false);
  const QString folder = f.d.root() + "docs/";
  QDir().mkpath(folder);
  for (const Template& t : templates) {
    f.app.settings().externalPrograms = {{"Rec", QString(), "'" + f.recorder() + "'", t.parameters, t.batch}};
    // For batch entries the program becomes 'the interpreter', which arrives as one argument with
    // its quotes stripped.
    if (t.batch) f.app.settings().externalPrograms[0].program = "'the interpreter'";
    for (const QString& name : names) {
      SCOPED_TRACE(t.parameters + (" with " + name).toStdString());
      const QString path = folder + name;
      WriteFile(path, "PRINT 1\r\n");
      // Each name is opened as a named, unmodified document, so the run passes its real path
      // without writing a copy.
      OpenDocument(f.app, path, false);
      ASSERT_EQ(f.app.state().docs.list.current()->path, path);
      const Received got = f.run(Item::ExternalFirst);
      ASSERT_TRUE(got.arrived) << InfoWindowText(f.app).toStdString();
      EXPECT_EQ(got.arguments, t.want(path, name));
    }
  }
  // Each place a name's command could have created a file is checked: the document folder, the
  // root, the program folder and the current directory.
  for (const QString& where : {folder, f.d.root(), f.d.programFolder(), QDir::currentPath() + "/"})
    for (const char* ran : {"ran-dollar", "ran-backquote", "ran-mixed", "ran-mixed2"})
      EXPECT_FALSE(QFile::exists(where + ran)) << "a file name was run: " << (where + ran).toStdString();
}

}  // namespace
}  // namespace vendle::test
