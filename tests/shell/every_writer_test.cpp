// Every writer of the running program besides the saves, through one table
// of faults: a full disk, a folder with no inode left, a read-only folder, a
// symlink to a file on a full disk, a stranger's link in a shared folder to a
// file of the user's, and each kind of thing that is not a file. The old file keeps its bytes (a link stays a link, a FIFO a FIFO),
// the user is told the path and why, and nothing is left in the folder.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "app_driver.h"
#include "documents/program_file.h"
#include "documents/ui/document_commands.h"
#include "editor/ui/editor_view.h"
#include "not_regular_files.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/toolkit.h"
#include "scoped_tmpfs.h"
#include "shared_folder.h"
#include "test_files.h"

namespace vendle::test {
namespace {

using S = QsciScintillaBase;

// A long corpus program; the check after it is opened expects more than 30000 characters.
const QString kProgram = QStringLiteral(VENDLE_SOURCE_DIR "/tests/data/corpus/mmbasic-lazer-cycle/src/lazer-cycle.bas");

// One row per writer: where it writes and how to start it with answers queued.
struct Writer {
  const char* name;
  // The file it writes in `folder`, or the files one of which it writes.
  std::function<QStringList(const QString& folder)> targets;
  // Writes beside the program, which is then opened from that folder.
  bool besideProgram;
  // Queues the answers and gives the command.
  std::function<void(AppDriver& d, const QString& target)> run;
};

// Where the program is copied when its writer puts files beside it.
QString ProgramIn(const QString& folder) { return folder + "/lazer-cycle.bas"; }

const Writer kWriters[] = {
    {"SaveAsRtf", [](const QString& f) { return QStringList{f + "/listing.rtf"}; }, false,
     [](AppDriver& d, const QString& target) {
       d.requesters().answer(Answer::No);  // no line numbers
       d.requesters().answerText(target);
       d.requesters().answer(Answer::Yes);  // overwrite it
       d.menu(Item::SaveAsRtf);
     }},
    {"PrintToPdf", [](const QString& f) { return QStringList{f + "/listing.pdf"}; }, false,
     [](AppDriver& d, const QString& target) {
       // A print choice with an output file set prints to that file instead of to a printer.
       PrintChoice choice;
       choice.outputFile = target;
       d.requesters().answerPrint(choice);
       d.menu(Item::Print);
     }},
    {"SaveLanguage", [](const QString& f) { return QStringList{f + "/mine.lng"}; }, false,
     [](AppDriver& d, const QString& target) {
       d.requesters().answerText(target);
       // The language file is saved from the Preferences window by clicking its button; the queued
       // path answers the requester that button opens.
       d.menu(Item::Preferences);
       auto* button = qobject_cast<QPushButton*>(d.app().toolkit().control(+ControlId::SaveLanguage));
       ASSERT_NE(button, nullptr);
       button->click();
     }},
    {"CrunchCrossReference", [](const QString& f) { return QStringList{f + "/lazer-cycle_c.lst"}; }, true,
     [](AppDriver& d, const QString&) { d.menu(Item::Crunch); }},
    {"CopyPreferenceFiles", [](const QString& f) { return QStringList{f + "/Vendle5.inf.bak"}; }, false,
     [](AppDriver& d, const QString& target) {
       d.requesters().answerText(target);
       d.requesters().answerText(std::nullopt);  // not the second file
       d.menu(Item::CopyInfFiles);
     }},
    {"SaveSelectionAs", [](const QString& f) { return QStringList{f + "/part.bas"}; }, false,
     [](AppDriver& d, const QString& target) {
       // Selects the whole program so the selection written is not empty.
       CurrentEditor(d.app())->sci().send(S::SCI_SELECTALL);
       d.requesters().answerText(target);
       d.requesters().answer(Answer::Yes);  // overwrite it
       d.menu(Item::SaveSelectionAs);
     }},
    // Named by the minute: this one's and the next one's.
    {"Snapshot",
     [](const QString& f) {
       // Both this minute's and the next minute's names are targets, since the minute may turn
       // over between working out the names and the command running.
       const QDateTime now = QDateTime::currentDateTime();
       return QStringList{SnapshotPath(ProgramIn(f), now), SnapshotPath(ProgramIn(f), now.addSecs(60))};
     },
     true, [](AppDriver& d, const QString&) { d.menu(Item::Snapshot); }},
};

// The kinds of fault each writer faces; Special stands for every kind of non-file the helper can
// make.
enum class Fault { None, FullDisk, NoInode, ReadOnly, LinkToFullDisk, StrangersLink, Special };

struct Case {
  std::string label;
  Fault fault;
  // Set only for Fault::Special, and points into the vector passed to Cases, so that vector must
  // outlive the cases.
  const Special* special = nullptr;
};

// The first five faults are always tried; the stranger's link only when the test can act as
// another user, then one case for each special kind.
std::vector<Case> Cases(const std::vector<Special>& specials) {
  std::vector<Case> out = {{"no fault", Fault::None},           {"full disk", Fault::FullDisk},
                           {"no inode left", Fault::NoInode},   {"read-only folder", Fault::ReadOnly},
                           {"link to a full disk", Fault::LinkToFullDisk}};
  if (CanActAsStranger()) out.push_back({"a stranger's link in a shared folder", Fault::StrangersLink});
  for (const Special& s : specials) out.push_back({std::string("to a ") + s.name, Fault::Special, &s});
  return out;
}

// The words the message must contain for each fault. None gives an empty string, but the no-fault
// case never reaches the check that uses it.
const char* ReasonOf(Fault f) {
  switch (f) {
    case Fault::FullDisk:
    case Fault::LinkToFullDisk: return "No space left";
    case Fault::NoInode:
    case Fault::ReadOnly: return "No temporary file";
    case Fault::Special: return "not a file";
    case Fault::StrangersLink: return "link of another user";
    case Fault::None: break;
  }
  return "";
}

QStringList Names(const QString& folder) {
  // All entries, hidden and system ones included, sorted by name, so a listing before and after
  // the writer can be compared and any leftover temporary file shows up.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Three hundred repetitions of a line naming the file, so each target's old content is distinct
// and several kilobytes long.
QByteArray OldBytes(const QString& path) { return ("old bytes of " + QFileInfo(path).fileName() + "\r\n").toUtf8().repeated(300); }

class EveryWriter : public ::testing::TestWithParam<Writer> {};

TEST_P(EveryWriter, KeepsTheOldFileSaysWhyAndLeavesNothingOnEachFault) {
  const Writer& w = GetParam();
  // Replaced by an observer that accepts every URL while the writers run, and cleared at the end.
  SetDesktopOpenObserver([](const QUrl&) { return true; });
  const std::vector<Special> specials = Specials();
  for (const Case& c : Cases(specials)) {
    const std::string label = std::string(w.name) + ", " + c.label;
    AppDriver d;
    const QString folder = d.root() + "out";
    QDir().mkpath(folder);
    // The disk: the folder itself, or where its links point.
    const bool onDisk = c.fault == Fault::FullDisk || c.fault == Fault::NoInode || c.fault == Fault::ReadOnly;
    // For a link to a full disk the real files are on a separate disk folder; for a stranger's
    // link they are in a home folder outside the shared one.
    const QString diskFolder = c.fault == Fault::LinkToFullDisk ? d.root() + "disk"
                               : c.fault == Fault::StrangersLink ? d.root() + "home"
                                                                 : folder;
    if (c.fault == Fault::StrangersLink) {
      ASSERT_TRUE(MakeSharedFolder(folder)) << label;
      QDir().mkpath(diskFolder);
    }
    std::unique_ptr<ScopedTmpfs> disk;
    if (onDisk || c.fault == Fault::LinkToFullDisk) {
      // A 4 MiB tmpfs with 64 inodes, small enough to fill or run out of inodes quickly.
      disk = std::make_unique<ScopedTmpfs>(diskFolder, "size=4m,nr_inodes=64");
      // GTEST_SKIP returns from the whole test, so the remaining cases for this writer are skipped
      // too.
      if (!disk->mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    const QString program = w.besideProgram ? ProgramIn(folder) : d.root() + "lazer-cycle.bas";
    ASSERT_TRUE(QFile::copy(kProgram, program));
    OpenDocument(d.app(), program, false);
    // Shows the program really opened before any writer runs on it.
    ASSERT_GT(CurrentEditor(d.app())->sci().length(), 30000) << label;

    const QStringList targets = w.targets(folder);
    for (const QString& target : targets) {
      if (c.fault == Fault::Special) {
        ASSERT_TRUE(c.special->make(target)) << label;
      } else if (c.fault == Fault::LinkToFullDisk || c.fault == Fault::StrangersLink) {
        // The real file takes the target's name in the disk folder, and the target becomes a link
        // to it, plain or owned by the stranger.
        const QString real = diskFolder + u'/' + QFileInfo(target).fileName();
        WriteFile(real, OldBytes(target));
        if (c.fault == Fault::StrangersLink) ASSERT_TRUE(MakeLinkOwnedBy(real, target, kStranger)) << label;
        else ASSERT_TRUE(QFile::link(real, target)) << label;
      } else {
        WriteFile(target, OldBytes(target));
      }
    }
    // File types are recorded before the fault is set up, so a link must still be a link and a
    // FIFO still a FIFO afterwards.
    std::vector<mode_t> modes;
    for (const QString& target : targets) modes.push_back(ModeOf(target));
    // Filling with 0 leaves no free space at all.
    if (c.fault == Fault::FullDisk || c.fault == Fault::LinkToFullDisk) disk->fill(0);
    if (c.fault == Fault::NoInode) disk->useAllInodes();
    if (c.fault == Fault::ReadOnly) {
      ASSERT_TRUE(disk->remountReadOnly()) << label;
    }
    const QStringList before = Names(folder), beforeOnDisk = Names(diskFolder);

    // Only the first target is given to the writer; for the snapshot the writer picks its own
    // name.
    w.run(d, targets.front());

    const auto& asked = d.requesters().asked();
    // With no fault, at least one target must have changed, showing the writer was reached, and no
    // "Oops!" requester may appear.
    if (c.fault == Fault::None) {
      bool written = false;
      for (const QString& target : targets) written |= ReadFile(target) != OldBytes(target);
      EXPECT_TRUE(written) << label << ": the writer was not reached";
      for (const Asked& a : asked) EXPECT_NE(a.title, "Oops!") << label << ": " << a.text.toStdString();
      continue;
    }
    for (qsizetype k = 0; k < targets.size(); ++k) {
      EXPECT_EQ(ModeOf(targets[k]), modes[size_t(k)]) << label << ": " << targets[k].toStdString();
      // Special files are only checked for their type; their bytes are not read back.
      if (c.fault == Fault::Special) continue;
      const QByteArray now = ReadFile(targets[k]);
      EXPECT_TRUE(now == OldBytes(targets[k])) << label << ": " << targets[k].toStdString() << " has " << now.size()
                                               << " bytes";
    }
    EXPECT_EQ(Names(folder), before) << label << ": something was left";
    EXPECT_EQ(Names(diskFolder), beforeOnDisk) << label << ": something was left";
    // The latest plain message is the one expected to report the failure.
    const auto message = std::find_if(asked.rbegin(), asked.rend(), [](const Asked& a) { return a.kind == "message"; });
    if (message == asked.rend()) {
      ADD_FAILURE() << label << ": the user was not told";
      continue;
    }
    const Asked& told = *message;
    bool named = false;
    // The message passes if it names any of the targets, since a writer with two possible names
    // writes only one.
    for (const QString& target : targets) named |= told.text.contains(target);
    EXPECT_TRUE(named) << label << ": " << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(ReasonOf(c.fault))) << label << ": " << told.text.toStdString();
  }
  SetDesktopOpenObserver({});
}

// Each writer becomes its own test case, named after the writer.
INSTANTIATE_TEST_SUITE_P(Writers, EveryWriter, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vendle::test
