// Opening and saving program files through the running application.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <cstring>
#include <functional>
#include <vector>

#include "app_driver.h"
#include "corpus_programs.h"
#include "documents/ui/document_commands.h"
#include "documents/ui/documents.h"
#include "documents/ui/tab_strip.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "platform/file_io.h"
#include "test_files.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

// Reaches the document list through the application's state, so each test sees the same list the
// menus and commands change.
Documents& Docs(AppDriver& d) { return d.app().state().docs; }
// Dereferences the current record without a check, so it is only called while at least one
// document is open.
DocumentRecord& Current(AppDriver& d) { return *Docs(d).list.current(); }
// SCI_ADDTEXT inserts the given byte count at the caret and moves the caret past it, so text lands
// wherever the test last put the caret.
void Type(AppDriver& d, const char* text) { CurrentSci(d).sendText(S::SCI_ADDTEXT, std::strlen(text), text); }

// Adds bytes at the end of the file, as another program would, without going through the open
// document.
void AppendFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // ASSERT_TRUE inside a void helper returns from the helper only; the calling test goes on, with
  // the failure recorded.
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write(bytes);
}

TEST(FileOperations, EveryByteValueSurvivesOpenAndSave) {
  AppDriver d;
  QByteArray bytes;
  // All 256 byte values, 0 through 255, so any byte the load or save path altered or dropped would
  // show in the comparison.
  for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
  bytes += "\r\nEND\r\n";
  const QString path = d.root() + "all.bas";
  WriteFile(path, bytes);
  OpenDocument(d.app(), path, false);
  ASSERT_EQ(Current(d).path, path);
  // Opening a file into a fresh application takes the place of the empty starting tab instead of
  // adding a second one.
  EXPECT_EQ(Docs(d).list.size(), 1) << "the unused first tab was replaced";
  CurrentSci(d).send(S::SCI_GOTOPOS, 0);
  // Typing one character and deleting it leaves the text as read but the document modified, so
  // Save really writes the file.
  Type(d, "x");
  CurrentSci(d).send(S::SCI_DELETEBACK);
  d.menu(Item::Save);
  EXPECT_EQ(ReadFile(path), bytes);
  // The streamed message is evaluated only when the expectation fails, which is when asked() has
  // an element to show.
  EXPECT_TRUE(d.requesters().asked().empty()) << d.requesters().asked()[0].text.toStdString();
}

// Saving takes the editor's bytes as they are when the file's encoding
// stores them unchanged, and goes through the text otherwise: either way a
// changed and changed-back document is written as it was read.
TEST(FileOperations, ProgramsOfEveryEncodingAreWrittenAsTheyWereRead) {
  // A name for SCOPED_TRACE plus the exact file contents that must come back unchanged after the
  // edit and save.
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // A vector and not an array, because the large case is added only when the corpus program is
  // available.
  std::vector<Case> cases = {
      {"ASCII", "PRINT 1\r\nEND\r\n"},
      {"Windows-1252", "PRINT \"caf\xE9 \x80\"\r\n"},
      {"UTF-8", "PRINT \"caf\xC3\xA9 \xE2\x82\xAC\"\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFPRINT \"\xC3\xA9\"\n"},
      {"NUL inside", QByteArray("A\0B\r\n", 5)},
  };
  // 1 << 20 is 1048576 bytes; an empty result skips the large case instead of failing the test.
  const QByteArray big = CorpusProgram(1 << 20);
  if (!big.isEmpty()) cases.push_back({"corpus 1 MB", big});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppDriver d;
    const QString path = d.root() + "p.bas";
    WriteFile(path, c.bytes);
    OpenDocument(d.app(), path, false);
    ASSERT_EQ(Current(d).path, path);
    CurrentSci(d).send(S::SCI_GOTOPOS, 0);
    Type(d, "x");
    CurrentSci(d).send(S::SCI_DELETEBACK);
    d.menu(Item::Save);
    EXPECT_EQ(ReadFile(path), c.bytes);
    EXPECT_TRUE(d.requesters().asked().empty());
  }
}

// Each case gives the bytes written before opening and the bytes expected after a save with no
// edit.
TEST(FileOperations, LineEndsAreKeptAndTrailingBlankLinesTrimmed) {
  struct Case {
    const char* name;
    QByteArray in;
    QByteArray out;
  };
  // In the first case the CRLF endings stay, while the blank lines and the single control byte
  // after them are gone; in the second, LF endings stay and only the blank lines go.
  const Case cases[] = {
      {"crlf.bas", "PRINT 1\r\nPRINT 2\r\n\r\n\r\n\x1A", "PRINT 1\r\nPRINT 2\r\n"},
      {"lf.bas", "PRINT 1\nPRINT 2\n\n\n", "PRINT 1\nPRINT 2\n"},
  };
  for (const Case& c : cases) {
    AppDriver d;
    const QString path = d.root() + c.name;
    WriteFile(path, c.in);
    OpenDocument(d.app(), path, false);
    d.menu(Item::Save);
    EXPECT_EQ(ReadFile(path), c.out) << c.name;
  }
}

// The caret position and the bookmarked lines are carried in the recent-files entry from Close to
// reopening through the recent menu.
TEST(FileOperations, BookmarksAndTheCaretComeBackFromTheRecentEntry) {
  AppDriver d;
  App& app = d.app();
  const QString path = d.root() + "marks.bas";
  WriteFile(path, "a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\n");
  OpenDocument(app, path, false);
  Sci s = CurrentSci(d);
  s.send(S::SCI_MARKERADD, 1, 0);
  s.send(S::SCI_MARKERADD, 3, 0);
  s.send(S::SCI_GOTOPOS, 9);
  d.menu(Item::Close);
  ASSERT_FALSE(app.settings().recentFiles.isEmpty());
  // The recent entry is fields split by '|', and its first field is the path.
  EXPECT_EQ(app.settings().recentFiles[0].section(u'|', 0, 0), path);
  d.menu(Item::RecentFirst);
  ASSERT_EQ(Current(d).path, path);
  s = CurrentSci(d);
  EXPECT_EQ(s.currentPos(), 9);
  // MARKERNEXT returns the first marked line at or after the start line: from 0 that is 1, from 2
  // it is 3.
  EXPECT_EQ(s.send(S::SCI_MARKERNEXT, 0, 1), 1);
  EXPECT_EQ(s.send(S::SCI_MARKERNEXT, 2, 1), 3);
  // Restoring bookmarks and the caret must not count as an edit.
  EXPECT_FALSE(s.modified());
}

// With the setting on, a bookmark is stored as a text suffix on its line in the file, and the
// suffix is removed again on load.
TEST(FileOperations, MarkersAreWrittenToTheFileNeverIntoTheEditor) {
  AppDriver d;
  App& app = d.app();
  app.settings().saveFoldingInBasFile = 1;
  const QString path = d.root() + "m.bas";
  WriteFile(path, "x = 1\r\ny = 2\r\n");
  OpenDocument(app, path, false);
  CurrentSci(d).send(S::SCI_MARKERADD, 1, 0);
  Type(d, "'");
  d.menu(Item::Save);
  EXPECT_EQ(ReadFile(path), "'x = 1\r\ny = 2 '>>>\r\n");
  // The suffix goes to the file only; the editor still shows the text that was typed.
  EXPECT_EQ(CurrentSci(d).range(0, CurrentSci(d).length()), "'x = 1\r\ny = 2\r\n");
  d.menu(Item::Close);
  OpenDocument(app, path, false);
  EXPECT_EQ(CurrentSci(d).range(0, CurrentSci(d).length()), "'x = 1\r\ny = 2\r\n");
  EXPECT_EQ(CurrentSci(d).send(S::SCI_MARKERNEXT, 0, 1), 1) << "the bookmark came back from the file";

  // With the setting off, a load still strips a suffix it finds but does not turn it back into a
  // bookmark.
  app.settings().saveFoldingInBasFile = 0;
  d.menu(Item::Close);
  OpenDocument(app, path, false);
  EXPECT_EQ(CurrentSci(d).range(0, CurrentSci(d).length()), "'x = 1\r\ny = 2\r\n") << "stripped even when off";
  EXPECT_EQ(CurrentSci(d).send(S::SCI_MARKERNEXT, 0, 1), -1) << "but not restored";
}

// Pairs a readable label with the step of the file write at which the fault is injected.
struct Failure {
  const char* what;
  FileFault::Step step;
};

// Faults are injected at opening, writing and committing the new file; in each case the old
// contents must survive and an error must be shown.
TEST(FileOperations, AFailedSaveKeepsTheDocumentModifiedAndTheOldFileIntact) {
  const Failure failures[] = {{"folder not writable", FileFault::Step::Open},
                              {"disk full", FileFault::Step::Write},
                              {"file cannot be replaced", FileFault::Step::Commit}};
  for (const Failure& f : failures) {
    AppDriver d;
    const QString path = d.root() + "keep.bas";
    WriteFile(path, "old\r\n");
    OpenDocument(d.app(), path, false);
    Type(d, "new text ");
    {
      // The fault lives only for this block, so the checks after it read the file normally.
      ScopedFileFault fault({f.step, path, 2});
      d.menu(Item::Save);
    }
    EXPECT_EQ(ReadFile(path), "old\r\n") << f.what;
    // A failed write must leave the document modified, so the user can still save it elsewhere or
    // try again.
    EXPECT_TRUE(CurrentSci(d).modified()) << f.what;
    ASSERT_FALSE(d.requesters().asked().empty()) << f.what;
    EXPECT_EQ(d.requesters().asked().back().title, "Oops!") << f.what;
    // The error text names the file, so the user can tell which save failed.
    EXPECT_TRUE(d.requesters().asked().back().text.contains(path)) << f.what;
  }
}

// Another program writes the open file; the user types and saves. What the
// other program wrote is overwritten only when the user says so.
TEST(FileOperations, ASaveAsksBeforeOverwritingAnotherProgramsChange) {
  const QByteArray mine = "PRINT 1\r\n";
  // Copies the access and modification times from an earlier stat onto the file, undoing the time
  // change that a rewrite causes.
  const auto setTimes = [](const QString& path, const struct stat& st) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  };
  // change alters the file behind the document's back; asked says whether the next save must ask
  // before overwriting.
  struct Case {
    const char* name;
    std::function<void(const QString& path)> change;
    bool asked;
  };
  const Case cases[] = {
      {"a line appended", [](const QString& p) { AppendFile(p, "PRINT \"appended\"\r\n"); }, true},
      {"the same size, its time set back",
       [&](const QString& p) {
         // The file's times are read before the rewrite so they can be restored afterwards; with
         // the same size and the old time, the change shows only in the contents.
         struct stat st;
         ::stat(QFile::encodeName(p).constData(), &st);
         WriteFile(p, "PRINT 2\r\n");
         setTimes(p, st);
       },
       true},
      {"replaced by a new file", [](const QString& p) {
         // A new file renamed over the old path replaces the file at that path instead of writing
         // into it.
         WriteFile(p + ".new", "PRINT \"theirs\"\r\n");
         ASSERT_TRUE(QFile::remove(p) && QFile::rename(p + ".new", p));
       },
       true},
      {"only touched", [](const QString& p) {
         // A fixed time on both stamps: only the times move, the bytes stay the same, and no
         // question is expected.
         const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
         ::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0);
       },
       false},
      {"written again with the same bytes", [](const QString& p) { WriteFile(p, ReadFile(p)); }, false},
      {"deleted", [](const QString& p) { QFile::remove(p); }, false},
  };
  // Every case runs twice, once keeping the other program's version and once overwriting it.
  for (const Case& c : cases) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
      const std::string label = std::string(c.name) + (answer == Answer::Yes ? ", overwrite" : ", keep");
      AppDriver d;
      const QString path = d.root() + "shared.bas";
      WriteFile(path, mine);
      OpenDocument(d.app(), path, false);
      // Saved once first: the state is taken after a write as after a read.
      Type(d, "' mine\r\n");
      // The first save sets the file state the later check compares against, so the change made
      // after it is the only difference.
      d.menu(Item::Save);
      ASSERT_TRUE(d.requesters().asked().empty()) << label;
      c.change(path);
      // Read before the second save, so the test knows which bytes a "keep" answer must leave on
      // disk.
      const QByteArray theirs = ReadFile(path);
      Type(d, "' more\r\n");
      const QByteArray ours = GetEditorBytes(CurrentEditor(d.app()));
      // The scripted requester answers queued questions in order, so the answer is queued before
      // the save that asks.
      if (c.asked) d.requesters().answer(answer);
      d.menu(Item::Save);

      const auto& asked = d.requesters().asked();
      // The cases that must not ask are answered with no queued answer; a question there fails
      // this count.
      ASSERT_EQ(asked.size(), c.asked ? 1u : 0u) << label;
      if (!c.asked) {
        EXPECT_EQ(ReadFile(path), ours) << label;
        EXPECT_FALSE(CurrentSci(d).modified()) << label;
        continue;
      }
      EXPECT_EQ(asked[0].title, "File changed") << label;
      EXPECT_TRUE(asked[0].text.contains(path)) << label << ": " << asked[0].text.toStdString();
      EXPECT_EQ(asked[0].kind, "ask") << label;
      EXPECT_EQ(ReadFile(path), answer == Answer::Yes ? ours : theirs) << label;
      // Keeping the other program's version leaves the user's text unsaved and the document
      // modified.
      EXPECT_EQ(CurrentSci(d).modified(), answer == Answer::No) << label;
      // Once overwritten, the file is the document's own again.
      d.requesters().clear();
      Type(d, "' last\r\n");
      const QByteArray last = GetEditorBytes(CurrentEditor(d.app()));
      // After a "keep" the file still differs from what the document last wrote, so the next save
      // asks again and is answered yes; after an overwrite it must not ask.
      if (answer == Answer::No) d.requesters().answer(Answer::Yes);
      d.menu(Item::Save);
      EXPECT_EQ(d.requesters().asked().size(), answer == Answer::No ? 1u : 0u) << label;
      EXPECT_EQ(ReadFile(path), last) << label;
    }
  }
}

// Every way the document reads or writes its file takes the file's state
// anew: a later change of another program is seen, its own write is not.
TEST(FileOperations, EveryReadAndWriteOfTheDocumentTakesTheFileStateAnew) {
  // Each route is one way the document reads or writes its file; the checks after it show whether
  // that route took the file state anew.
  struct Route {
    const char* name;
    std::function<void(AppDriver& d, const QString& path)> run;
  };
  const Route routes[] = {
      {"Save", [](AppDriver& d, const QString&) { d.menu(Item::Save); }},
      {"Save As", [](AppDriver& d, const QString& path) {
         // Answers the name requester, so the document ends up as path followed by "2.bas",
         // checked below.
         d.requesters().answerText(path + "2.bas");
         d.menu(Item::SaveAs);
       }},
      {"Save all", [](AppDriver& d, const QString&) {
         d.requesters().answer(Answer::Yes);  // save changes?
         d.menu(Item::SaveAll);
       }},
      {"Revert", [](AppDriver& d, const QString& path) {
         // The outside change comes before the revert, so the reverted text holds it and the state
         // is taken after that read.
         AppendFile(path, "PRINT \"outside\"\r\n");
         d.requesters().answer(Answer::Yes);  // changes will be lost
         d.menu(Item::RevertToSaved);
       }},
      {"Open again", [](AppDriver& d, const QString& path) {
         // Saved first, so the reopened document is not modified when it reads the file again with
         // the outside line.
         d.menu(Item::Save);
         AppendFile(path, "PRINT \"outside\"\r\n");
         OpenDocument(d.app(), d.root() + "other.bas", false);
         OpenDocument(d.app(), path, false);
       }},
  };
  for (const Route& r : routes) {
    AppDriver d;
    const QString path = d.root() + "p.bas";
    WriteFile(path, "PRINT 1\r\n");
    WriteFile(d.root() + "other.bas", "PRINT 0\r\n");
    OpenDocument(d.app(), path, false);
    Type(d, "' typed\r\n");
    r.run(d, path);
    const QString now = Current(d).path;
    // Save As is the only route that moves the document to the second name.
    ASSERT_TRUE(now == path || now == path + "2.bas") << r.name;
    d.requesters().clear();
    Type(d, "' again\r\n");
    d.menu(Item::Save);
    // Right after the route, a save must find the file as the document last saw it and ask
    // nothing.
    EXPECT_TRUE(d.requesters().asked().empty()) << r.name << ": its own file was taken for another's change";
    AppendFile(now, "PRINT \"appended\"\r\n");
    Type(d, "' once more\r\n");
    // The outside append must be seen, and answering no keeps the appended line as the file's last
    // line.
    d.requesters().answer(Answer::No);
    d.menu(Item::Save);
    ASSERT_EQ(d.requesters().asked().size(), 1u) << r.name;
    EXPECT_EQ(d.requesters().asked()[0].title, "File changed") << r.name;
    EXPECT_TRUE(ReadFile(now).endsWith("PRINT \"appended\"\r\n")) << r.name;
  }
}

// Reverting needs the saved file; when it has been removed, one message is shown and the text, the
// modified state and the disk all stay as they were.
TEST(FileOperations, RevertOfAFileThatIsGoneSaysSoAndChangesNothing) {
  AppDriver d;
  const QString path = d.root() + "gone.bas";
  WriteFile(path, "PRINT 1\r\n");
  OpenDocument(d.app(), path, false);
  Type(d, "' unsaved\r\n");
  const QByteArray before = GetEditorBytes(CurrentEditor(d.app()));
  ASSERT_TRUE(QFile::remove(path));
  d.menu(Item::RevertToSaved);
  const auto& asked = d.requesters().asked();
  // Exactly one entry: a message about the missing file, with no "changes will be lost" question
  // before it.
  ASSERT_EQ(asked.size(), 1u) << "no question before it";
  EXPECT_EQ(asked[0].kind, "message");
  EXPECT_TRUE(asked[0].text.contains(path)) << asked[0].text.toStdString();
  EXPECT_TRUE(asked[0].text.contains("gone")) << asked[0].text.toStdString();
  EXPECT_EQ(GetEditorBytes(CurrentEditor(d.app())), before);
  EXPECT_TRUE(CurrentSci(d).modified());
  // Reverting must not recreate the removed file.
  EXPECT_FALSE(QFile::exists(path));
}

// The empty starting document gets text, and Close asks whether to save it; a cancelled name stops
// the close.
TEST(FileOperations, ACancelledNameStopsACloseButTheMenuSaveWritesUntitled) {
  AppDriver d;
  App& app = d.app();
  Type(d, "PRINT 1\r\n");
  d.requesters().answer(Answer::Yes);     // save changes?
  d.requesters().answerText(std::nullopt);  // the name requester is cancelled
  d.menu(Item::Close);
  EXPECT_EQ(Docs(d).list.size(), 1);
  EXPECT_TRUE(CurrentSci(d).modified());
  // The default name is in the folder given by folders().file, so its absence shows nothing was
  // written.
  EXPECT_FALSE(QFile::exists(app.folders().file + "untitled.bas"));

  // With the name requester cancelled again, the menu Save still writes the file under the default
  // name.
  d.requesters().answerText(std::nullopt);
  d.menu(Item::Save);
  EXPECT_TRUE(QFile::exists(app.folders().file + "untitled.bas"));
  EXPECT_FALSE(CurrentSci(d).modified());
}

// Choosing the name of an existing file on a first save asks before replacing it; answering no
// writes nothing and leaves the document untitled.
TEST(FileOperations, TheFirstSaveOfANewNameAsksBeforeReplacingAFile) {
  AppDriver d;
  App& app = d.app();
  const QString path = d.root() + "taken.bas";
  WriteFile(path, "someone else's\r\n");
  // The starting document's text is cleared so the saved file holds only what is typed next.
  CurrentSci(d).send(S::SCI_CLEARALL);
  Type(d, "mine\r\n");
  d.requesters().answerText(path);
  d.requesters().answer(Answer::No);
  d.menu(Item::Save);
  EXPECT_EQ(ReadFile(path), "someone else's\r\n");
  EXPECT_TRUE(Current(d).untitled());
  // A name with no extension is saved with .bas added, and the tab shows the full name.
  d.requesters().answerText(d.root() + "fresh");
  d.menu(Item::Save);
  EXPECT_EQ(ReadFile(d.root() + "fresh.bas"), "mine\r\n") << "a name without extension gets .bas";
  EXPECT_EQ(app.tabStrip().text(0), "fresh.bas");
}

// Quitting stops at the first failing save; documents already saved stay saved and no document is
// closed.
TEST(FileOperations, ExitWithThreeModifiedDocumentsAndAFailingSaveClosesNothing) {
  AppDriver d;
  App& app = d.app();
  // Only the per-document questions remain, so the two answers queued next match c.bas and b.bas
  // in that order.
  app.settings().confirmBeforeExit = 0;
  QStringList paths;
  for (const char* name : {"a.bas", "b.bas", "c.bas"}) {
    paths.append(d.root() + name);
    WriteFile(paths.back(), "x\r\n");
    OpenDocument(app, paths.back(), false);
    Type(d, "changed ");
  }
  d.requesters().answer(Answer::Yes);  // c.bas: saved
  d.requesters().answer(Answer::Yes);  // b.bas: fails
  {
    // The fault is on b.bas's commit, so c.bas is written, b.bas fails, and a.bas is never
    // reached.
    ScopedFileFault fault({FileFault::Step::Commit, paths[1], 0});
    d.post(Event::OfKind(EventKind::Close));
  }
  // quitFlag still 0 and the loop still running show the failed save cancelled the exit.
  EXPECT_EQ(app.state().quitFlag, 0);
  EXPECT_FALSE(app.loopEnded());
  EXPECT_EQ(Docs(d).list.size(), 3);
  EXPECT_EQ(ReadFile(paths[2]), "changed x\r\n");
  EXPECT_EQ(ReadFile(paths[1]), "x\r\n");
}

// A read fault on open shows an error and adds nothing; the starting untitled document stays the
// only one.
TEST(FileOperations, AFileThatCannotBeReadGivesAMessageAndNoDocument) {
  AppDriver d;
  const QString path = d.root() + "locked.bas";
  WriteFile(path, "x\r\n");
  ScopedFileFault fault({FileFault::Step::Read, path, 0});
  OpenDocument(d.app(), path, false);
  EXPECT_EQ(Docs(d).list.size(), 1);
  EXPECT_TRUE(Current(d).untitled());
  ASSERT_FALSE(d.requesters().asked().empty());
  EXPECT_EQ(d.requesters().asked().back().title, "Oops!");
}

// The /load command takes paths separated by newlines; a missing file is skipped and the others
// open in the order given.
TEST(FileOperations, OpenListOpensEveryReadableFileInOrder) {
  AppDriver d;
  WriteFile(d.root() + "1.bas", "a\r\n");
  WriteFile(d.root() + "3.bas", "c\r\n");
  d.post(Event::Command("/load " + d.root() + "1.bas\n" + d.root() + "missing.bas\n" + d.root() + "3.bas"));
  // The two readable files are at 1 and 2; the missing file takes no slot.
  ASSERT_EQ(Docs(d).list.size(), 3);
  EXPECT_EQ(Docs(d).list.at(1).name, "1.bas");
  EXPECT_EQ(Docs(d).list.at(2).name, "3.bas");
}

// A snapshot writes the editor's current text, unsaved edit included, to a new file in the same
// folder whose name matches snap_*.bas.
TEST(FileOperations, SnapshotWritesBesideTheFileAndChangesNothing) {
  AppDriver d;
  const QString path = d.root() + "snap.bas";
  WriteFile(path, "PRINT 1\r\n");
  OpenDocument(d.app(), path, false);
  Type(d, "'");
  d.menu(Item::Snapshot);
  const QStringList snaps = QDir(d.root()).entryList({"snap_*.bas"});
  ASSERT_EQ(snaps.size(), 1);
  EXPECT_EQ(ReadFile(d.root() + snaps[0]), "'PRINT 1\r\n");
  EXPECT_EQ(Current(d).path, path);
  // The document keeps its own path and stays modified, since the snapshot is not a save.
  EXPECT_TRUE(CurrentSci(d).modified());
}

// "Remove smart quotes" cleans what is saved: the editor shows the cleaned
// text too, with its bookmarks, so what it shows is what the file holds.
TEST(FileOperations, RemovingSmartQuotesOnSaveShowsTheCleanedText) {
  AppDriver d;
  d.app().settings().removeSmartQuotes = 1;
  const QString path = d.root() + "q.bas";
  WriteFile(path, "PRINT \xE2\x80\x9C" "caf\xC3\xA9\xE2\x80\x9D\r\nx = 1\r\n");
  OpenDocument(d.app(), path, false);
  CurrentSci(d).send(S::SCI_MARKERADD, 1, 0);
  CurrentSci(d).send(S::SCI_GOTOPOS, CurrentSci(d).length());
  Type(d, "y = 2\r\n");
  d.menu(Item::Save);
  // The quotes are written as plain double quotes, and the other non-ASCII character as ?, as the
  // expected file shows.
  EXPECT_EQ(ReadFile(path), "PRINT \"caf?\"\r\nx = 1\r\ny = 2\r\n");
  EXPECT_EQ(CurrentSci(d).range(0, CurrentSci(d).length()), ReadFile(path));
  EXPECT_FALSE(CurrentSci(d).modified());
  EXPECT_EQ(CurrentSci(d).send(S::SCI_MARKERNEXT, 0, 1), 1);
  EXPECT_EQ(CurrentSci(d).currentPos(), CurrentSci(d).length());
}

// Characters the file cannot store are listed in a warning before anything is written; answering
// no leaves the file untouched.
TEST(FileOperations, CharactersTheCodePageCannotStoreAreNamedBeforeTheWrite) {
  AppDriver d;
  const QString path = d.root() + "u.bas";
  WriteFile(path, "x\r\n");
  OpenDocument(d.app(), path, false);
  Type(d, "PRINT \"\xE4\xB8\xAD\" ");
  d.requesters().answer(Answer::No);
  d.menu(Item::Save);
  EXPECT_EQ(ReadFile(path), "x\r\n");
  ASSERT_FALSE(d.requesters().asked().empty());
  EXPECT_EQ(d.requesters().asked().back().title, "Warning!");
  // The warning lists the characters themselves between a fixed first line and the question.
  EXPECT_EQ(d.requesters().asked().back().text,
            QString::fromUtf8("These characters cannot be stored in the file and will be written as ?:\n\xE4\xB8\xAD\nSave anyway?"));
  EXPECT_TRUE(CurrentSci(d).modified());
}

}  // namespace
}  // namespace vendle::test

namespace vendle::test {
namespace {

// The file is written before the driver starts, two folders above the data folder, and it is the
// only document at start-up.
TEST(FileOperations, StartUpWithFilesAndNothingToRestoreOpensOnlyTheFiles) {
  DriverOptions o;
  o.arguments = {"start.bas"};
  o.prepare = [](const QString& data) {
    QFile f(data + "../../start.bas");
    f.open(QIODevice::WriteOnly);
    f.write("PRINT 1\r\n");
  };
  AppDriver d(o);
  ASSERT_EQ(Docs(d).list.size(), 1);
  EXPECT_EQ(Docs(d).list.at(0).name, "start.bas");
}

// When no argument can be opened, start-up still leaves one untitled document.
TEST(FileOperations, StartUpWithOnlyMissingFilesStillHasADocument) {
  DriverOptions o;
  o.arguments = {"missing.bas"};
  AppDriver d(o);
  ASSERT_EQ(Docs(d).list.size(), 1);
  EXPECT_TRUE(Docs(d).list.at(0).untitled());
}

}  // namespace
}  // namespace vendle::test
