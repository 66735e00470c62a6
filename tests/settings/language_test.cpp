// The interface language in the running program: the File menu translated
// from a language file, the texts it lacks, and "Save language".
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app_driver.h"
#include "platform/file_io.h"
#include "platform/ids.h"
#include "platform/ui/toolkit.h"
#include "services/services.h"
#include "settings/preference_file.h"
#include "settings/ui/settings_commands.h"
#include "shell/ui/main_window.h"
#include "test_files.h"

namespace vendle::test {
namespace {

// Posted SaveLanguage presses name this window, which is the settings window that
// d.menu(Item::Preferences) opens before them.
constexpr int kWin = +WindowId::Settings;

// A start with "Language file" set to `name`, the file `bytes` in "lang/".
DriverOptions WithLanguage(const QString& name, const QByteArray& bytes) {
  // The preferences name the file in [Language]. The prepare callback receives the data folder, so
  // the file is placed in its "lang/" subfolder, where the program is expected to look.
  DriverOptions o;
  o.preferences = "[Language]\r\nLanguage file = " + name + "\r\n";
  o.prepare = [name, bytes](const QString& data) {
    QDir().mkpath(data + "lang");
    // The file is written only for a non-null byte array. Passing QByteArray() leaves "lang/"
    // present but the named file absent, which the missing-file test relies on.
    if (!bytes.isNull()) WriteFile(data + "lang/" + name, bytes);
  };
  return o;
}

// The table starts with a byte-order mark and a blank line. Its key "  close ALL  " differs in
// case and blanks from "Close all". "New" is given twice, and the tests expect the second value.
// It has no "Close" key, so the missing-text test has a text to mark.
const QByteArray kGerman =
    "\xEF\xBB\xBF\r\n[Language]\r\nFile = Datei\r\n  close ALL  = Alle schlie\xC3\x9F" "en\r\n"
    "Recent = Zuletzt\r\nSave language = Sprache sichern\r\nNew = Neu & leer\r\nNew = Neu\r\n";

// The File menu is taken as the first menu-bar action, whatever its current title.
QMenu* FileMenu(App& app) { return app.mainWindow()->menuBar()->actions().value(0)->menu(); }
QString FileTitle(App& app) { return app.mainWindow()->menuBar()->actions().value(0)->text(); }
// Recent is found as the first File-menu action that carries a submenu, not by its text, since
// that text is what is under test.
QString RecentTitle(App& app) {
  for (QAction* a : FileMenu(app)->actions())
    if (a->menu()) return a->text();
  return {};
}

TEST(Language, NoneKeepsEveryTextAndRemembersNothing) {
  AppDriver d;
  EXPECT_EQ(d.app().settings().languageFile, "none");
  EXPECT_EQ(Translate(d.app(), "Close all"), "Close all");
  EXPECT_EQ(Translate(d.app(), "Close all"), "Close all");
  // Translate is called twice on an absent text. The translator must still hold no entries
  // afterwards.
  EXPECT_TRUE(d.app().state().translator.entries().empty());
  EXPECT_EQ(FileTitle(d.app()), "File");
  EXPECT_EQ(ItemText(d.app(), +Item::CloseAll), "Close all");
}

TEST(Language, TheFileMenuIsTranslatedWithKeysMatchedRegardlessOfCaseAndBlanks) {
  AppDriver d(WithLanguage("de.lng", kGerman));
  App& app = d.app();
  EXPECT_EQ(FileTitle(app), "Datei");
  EXPECT_EQ(RecentTitle(app), "Zuletzt");
  EXPECT_EQ(ItemText(app, +Item::CloseAll), QString::fromUtf8("Alle schließen"));
  // Item texts carry their shortcut after a tab, and only the part before it is translated.
  EXPECT_EQ(ItemText(app, +Item::New), "Neu\tCtrl+N") << "a later key replaces an earlier one";
  EXPECT_EQ(ItemText(app, +Item::Open), "Open\tCtrl+O");
  EXPECT_EQ(ItemText(app, +Item::Undo), "Undo\tCtrl+Z") << "only the File menu is translated";
  // The button of the settings window too, shown because a file is named.
  d.menu(Item::Preferences);
  auto* button = qobject_cast<QPushButton*>(app.toolkit().control(+ControlId::SaveLanguage));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isHidden());
  EXPECT_EQ(button->text(), "Sprache sichern");
}

TEST(Language, AnAmpersandOfATranslationIsShownLiterally) {
  AppDriver d(WithLanguage("amp.lng", "[Language]\r\nClose = Zu & fertig\r\n"));
  EXPECT_EQ(ItemText(d.app(), +Item::Close), "Zu & fertig");
  const auto actions = d.app().toolkit().itemActions(+Item::Close);
  ASSERT_FALSE(actions.empty());
  // ItemText gives the shown text. The action's own text doubles the ampersand so Qt shows it
  // literally rather than taking it as a mnemonic marker.
  EXPECT_EQ(actions.front()->text(), "Zu && fertig");
}

TEST(Language, AMissingTextShowsPlainFirstAndWithAStarAfterARebuild) {
  AppDriver d(WithLanguage("de.lng", kGerman));
  App& app = d.app();
  // Before a rebuild an untranslated text is plain. BuildMainMenu marks each text the file lacks
  // with a trailing star and leaves translated ones as they are.
  EXPECT_EQ(ItemText(app, +Item::Close), "Close");
  BuildMainMenu(app);
  EXPECT_EQ(ItemText(app, +Item::Close), "Close*");
  EXPECT_EQ(ItemText(app, +Item::CloseAll), QString::fromUtf8("Alle schließen"));
  EXPECT_EQ(FileTitle(app), "Datei");
}

// "File =" left empty in a hand-made file hid the File menu, and with it the
// settings that name the language file: an empty translation shows the text.
TEST(Language, AnEmptyTranslationShowsTheTextItself) {
  // File is empty and Close holds only blanks and a tab. Both keys are present, so they show the
  // English text and are not starred after the rebuild.
  AppDriver d(WithLanguage("empty.lng", "[Language]\r\nFile =\r\nClose = \t \r\nNew = Neu\r\n"));
  App& app = d.app();
  EXPECT_EQ(FileTitle(app), "File");
  EXPECT_EQ(ItemText(app, +Item::Close), "Close");
  EXPECT_EQ(ItemText(app, +Item::New), "Neu\tCtrl+N");
  BuildMainMenu(app);
  EXPECT_EQ(FileTitle(app), "File") << "the text is in the file: it is not marked missing";
  EXPECT_EQ(ItemText(app, +Item::Close), "Close");
}

TEST(Language, AMissingLanguageFileLeavesEnglishAndMarksAfterARebuild) {
  AppDriver d(WithLanguage("gone.lng", QByteArray()));
  EXPECT_EQ(FileTitle(d.app()), "File");
  BuildMainMenu(d.app());
  EXPECT_EQ(FileTitle(d.app()), "File*");
}

TEST(Language, SaveLanguageRightAfterStartWritesTheTableSortedByKey) {
  AppDriver d(WithLanguage("de.lng", kGerman));
  d.menu(Item::Preferences);
  const struct {
    const char* answer;
    const char* written;
  } cases[] = {{"new", "new.lng"}, {"list.txt", "list.txt"}, {"my.dir/plain", "my.dir/plain.lng"}};
  QDir().mkpath(d.root() + "my.dir");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    d.requesters().clear();
    d.requesters().answerText(d.root() + c.answer);
    d.post(Event::Control(+ControlId::SaveLanguage, 0, kWin));
    // The requesters are cleared each round, so asked() holds only this press, which must ask
    // once.
    ASSERT_EQ(d.requesters().asked().size(), 1u);
    EXPECT_EQ(d.requesters().asked()[0].kind, "save");
    EXPECT_EQ(d.requesters().asked()[0].title, "New Language file:");
    const QByteArray bytes = ReadFile(d.root() + c.written);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << bytes.left(20).toStdString();
    const PreferenceFile f = PreferenceFile::Parse(bytes);
    const auto& entries = f.entries(u"Language");
    QStringList keys;
    for (const auto& [k, v] : entries) keys << k.toString();
    QStringList sorted = keys;
    // The written order is checked with the same case-insensitive rule, comparing upper-cased
    // keys.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    EXPECT_EQ(keys, sorted);
    EXPECT_EQ(f.value(u"Language", u"File"), "Datei");
    EXPECT_EQ(f.value(u"Language", u"Close all"), QString::fromUtf8("Alle schließen"));
    // Texts the language file lacks are written with their English text and a star, under the key
    // as the program spells it.
    EXPECT_EQ(f.value(u"Language", u"Open from store"), "Open from Store*");
    EXPECT_EQ(f.value(u"Language", u"Preferences"), "Preferences*");
    EXPECT_TRUE(keys.contains("Open from store")) << "keys are written re-cased";
    EXPECT_EQ(f.value(u"Language", u"Save language"), "Sprache sichern");
  }
  // A cancelled requester writes nothing.
  d.requesters().clear();
  d.post(Event::Control(+ControlId::SaveLanguage, 0, kWin));
  // No answer is queued, so the requester is cancelled. Of the three cases only new.lng is a
  // ".lng" file directly in the root, so the count stays 1.
  EXPECT_EQ(QDir(d.root()).entryList({"*.lng"}).size(), 1);
}

// A language file that cannot be written is said with its path, and an
// existing one keeps its bytes.
TEST(Language, ALanguageFileThatCannotBeWrittenIsSaidAndTheOldOneKept) {
  AppDriver d(WithLanguage("de.lng", kGerman));
  d.menu(Item::Preferences);
  const QString target = d.root() + "mine.lng";
  WriteFile(target, "old\r\n");
  // Opening, writing and committing fail in turn, and each time the existing file must survive.
  for (const FileFault::Step step : {FileFault::Step::Open, FileFault::Step::Write, FileFault::Step::Commit}) {
    d.requesters().clear();
    d.requesters().answerText(target);
    {
      // The fault lives only inside this block, so it is gone before the checks read the target.
      const ScopedFileFault fault({step, target, 10});
      d.post(Event::Control(+ControlId::SaveLanguage, 0, kWin));
    }
    const auto& asked = d.requesters().asked();
    // The first requester is the save requester and the second is the error message.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].kind, "message");
    EXPECT_EQ(asked[1].title, "Oops!");
    EXPECT_TRUE(asked[1].text.startsWith("The file could not be saved:\n" + target + "\n")) << asked[1].text.toStdString();
    EXPECT_EQ(ReadFile(target), "old\r\n");
  }
}

// The language file shipped in the data folder covers the whole File menu:
// after a rebuild no text of it is marked as missing.
TEST(Language, TheShippedGermanFileTranslatesTheWholeFileMenu) {
  DriverOptions o;
  // No prepare step writes Deutsch.lng, so it comes from the data folder the driver provides.
  o.preferences = "[Language]\r\nLanguage file = Deutsch.lng\r\n";
  AppDriver d(o);
  BuildMainMenu(d.app());
  EXPECT_EQ(FileTitle(d.app()), "Datei");
  QStringList marked;
  for (QAction* a : FileMenu(d.app())->actions())
    if (a->text().section(u'\t', 0, 0).endsWith(u'*')) marked << a->text();
  EXPECT_TRUE(marked.isEmpty()) << marked.join(", ").toStdString();
  EXPECT_EQ(ItemText(d.app(), +Item::Preferences), "Einstellungen");
  EXPECT_EQ(Translate(d.app(), "Save language"), "Sprache speichern");
}

}  // namespace
}  // namespace vendle::test
