// Menu 76 and popup 295 as built on the running main window: they show the
// model, every entry posts its item, the check marks stay with the settings'
// owners, texts are literal, and a rebuild keeps the Recent and External
// resources labels.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

#include "app_driver.h"
#include "platform/ui/toolkit.h"
#include "shell/menu_model.h"
#include "shell/shortcuts.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_commands.h"

namespace vendle::test {
namespace {

// "title/…|item|text|mark" for every entry, as in the model test.
void Walk(const QList<QAction*>& actions, const std::string& path, std::vector<std::string>& out) {
  // Turns each action into one line "path|item|text|mark". A separator gives "path|0||". A submenu
  // gives "path|-1|title|" and its entries follow under path + "/title". An entry gives its data()
  // number and a mark: " " when not checkable, "x" when checked, "o" otherwise. So a checked entry
  // 5 "Tabs" in the top-level File menu reads "/File|5|Tabs|x".
  for (QAction* a : actions) {
    if (a->isSeparator()) {
      out.push_back(path + "|0||");
    } else if (QMenu* m = a->menu()) {
      out.push_back(path + "|-1|" + a->text().toStdString() + "|");
      Walk(m->actions(), path + "/" + a->text().toStdString(), out);
    } else {
      out.push_back(path + "|" + std::to_string(a->data().toInt()) + "|" + a->text().toStdString() + "|" +
                    (!a->isCheckable() ? " " : a->isChecked() ? "x" : "o"));
    }
  }
}

// Builds the same lines from the model so that they can be compared one for one with Walk's lines
// from the built menus.
void WalkModel(const std::vector<MenuNode>& nodes, const std::string& path, std::vector<std::string>& out) {
  for (const MenuNode& n : nodes) {
    // The Qt texts double "&" so that it shows as itself.
    const std::string text = QString(n.text).replace("&", "&&").toStdString();
    switch (n.kind) {
      case MenuNode::Kind::Separator: out.push_back(path + "|0||"); break;
      case MenuNode::Kind::Submenu:
        out.push_back(path + "|-1|" + text + "|");
        WalkModel(n.children, path + "/" + text, out);
        break;
      case MenuNode::Kind::Item:
        out.push_back(path + "|" + std::to_string(n.item) + "|" + text + "|" +
                      (!n.checkable ? " " : n.checked ? "x" : "o"));
        break;
    }
  }
}

// The menu bar's lines start from an empty path, so each top-level menu's own line begins "|-1|".
std::vector<std::string> BuiltMenuBar(App& app) {
  std::vector<std::string> out;
  Walk(app.mainWindow()->menuBar()->actions(), "", out);
  return out;
}

// Takes the settings and the syntax list's names from the running app, so the model is built from
// the same data as the window; the last two members are left empty and zero.
MenuSources SourcesOf(App& app) {
  QStringList names;
  for (const SyntaxEntry& e : app.state().syntax.list) names << e.name;
  return MenuSources{app.settings(), names, {}, 0};
}

std::vector<std::string> ModelLines(App& app) {
  std::vector<std::string> out;
  WalkModel(BuildMainMenuModel(SourcesOf(app)).menus, "", out);
  return out;
}

// Is null when the editor popup control is absent or is not a QMenu.
QMenu* Popup(App& app) { return qobject_cast<QMenu*>(app.toolkit().control(+MenuId::EditorPopup)); }

// Lets Qt delete what was handed to deleteLater (the retired menus).
void DeleteRetired() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Retired menus are deleted first so their actions are not matched. The first action with a QMenu
// parent other than the popup is the main-menu entry; toolbar actions fail the QMenu cast. Gives
// nullptr when the item has no such entry.
QAction* MenuAction(App& app, int item) {
  DeleteRetired();
  for (QAction* a : app.toolkit().itemActions(item))
    if (a->parent() && qobject_cast<QMenu*>(a->parent()) && a->parent() != Popup(app)) return a;
  return nullptr;
}

// Runs to the longer list and shows "(none)" where one side has run out. ASSERT_EQ returns from
// this helper at the first mismatch, so only the first differing index is reported.
void ExpectSameLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string g = i < got.size() ? got[i] : "(none)";
    const std::string w = i < want.size() ? want[i] : "(none)";
    ASSERT_EQ(g, w) << "line " << i;
  }
}

TEST(MainMenu, ShowsTheModelOnWindowOne) {
  AppDriver d;
  // Start-up has relabelled some items since (keyword case, Recent); build afresh.
  BuildMainMenu(d.app());
  // Without this the menus replaced by the rebuild would still be children of the menu bar.
  DeleteRetired();
  ExpectSameLines(BuiltMenuBar(d.app()), ModelLines(d.app()));
  // The rebuild must leave exactly ten top-level menus, not add to them.
  EXPECT_EQ(d.app().mainWindow()->menuBar()->actions().size(), 10);
}

TEST(MainMenu, PopupShowsTheModel) {
  AppDriver d;
  ASSERT_NE(Popup(d.app()), nullptr);
  std::vector<std::string> got, want;
  Walk(Popup(d.app())->actions(), "", got);
  WalkModel(BuildEditorPopupModel(SourcesOf(d.app())), "", want);
  EXPECT_EQ(got, want);
}

TEST(MainMenu, RightClickShowsThePopup) {
  AppDriver d;
  ASSERT_NE(Popup(d.app()), nullptr);
  EXPECT_FALSE(Popup(d.app())->isVisible());
  // A right click at (300, 200) is posted through the driver; the popup must be visible
  // afterwards.
  Event e = Event::OfKind(EventKind::RightClick);
  e.x = 300;
  e.y = 200;
  d.post(e);
  EXPECT_TRUE(Popup(d.app())->isVisible());
  // Hidden so the open popup does not outlive the check.
  Popup(d.app())->hide();
}

// Every key of the main window that works is shown in the shortcut column
// of a main-menu entry (Return is the editor's own; F6 stands beside the
// external program the Action menu checks, the one it runs). The menu's
// key names stand: "Shft+F1".
TEST(MainMenu, EveryWorkingShortcutIsShownInTheMainMenu) {
  DriverOptions o;
  // A hot link of 0 checks the first external program, so F6 has an entry to stand beside.
  o.preferences = QStringLiteral("[External programs]\r\nExternal hot link = 0\r\n");
  AppDriver d(o);
  DeleteRetired();
  QStringList shown;
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
    for (QAction* a : actions) {
      if (a->menu()) walk(a->menu()->actions());
      // The text after the tab is the shortcut column; it may list several keys split by ", ".
      const QString keys = a->text().section(u'\t', 1);
      for (const QString& k : keys.split(QStringLiteral(", "), Qt::SkipEmptyParts)) shown << k.trimmed();
      // Keys held as the action's own shortcut count as shown too.
      if (!a->shortcut().isEmpty()) shown << a->shortcut().toString();
    }
  };
  walk(d.app().mainWindow()->menuBar()->actions());
  for (const ShortcutRow& row : kMainShortcuts) {
    QString key = QString::fromLatin1(row.keys);
    if (key == u"Return") continue;
    // The shortcut table says "Shift+F1" but the menu prints "Shft+F1".
    if (key == u"Shift+F1") key = QStringLiteral("Shft+F1");
    EXPECT_TRUE(shown.contains(key)) << row.keys;
  }
  // No collected key may read "Deploy     F2".
  EXPECT_FALSE(shown.contains(QStringLiteral("Deploy     F2")));
}

// Each key of the main window stands in the shortcut column of the entry
// that does what the key does, and is that entry's key binding for
// assistive tools; a key an entry names but the window sends elsewhere
// ("Fold all" names F9) is not. No two entries of a menu read alike.
TEST(MainMenu, EveryKeyIsTheKeyBindingOfTheEntryThatDoesWhatItDoes) {
  DriverOptions o;
  o.preferences = QStringLiteral("[External programs]\r\nExternal hot link = 0\r\n");
  AppDriver d(o);
  DeleteRetired();
  struct Entry {
    QAction* action;
    QAccessibleInterface* accessible;
  };
  std::vector<Entry> entries;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    // Accessible child i is paired with action i by index, so both lists must be in the same
    // order.
    QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(m, nullptr);
    QStringList texts;
    for (int i = 0; i < m->childCount(); ++i) {
      QAccessibleInterface* child = m->child(i);
      QAction* a = menu->actions().value(i);
      ASSERT_NE(a, nullptr);
      if (a->menu()) walk(a->menu());
      if (a->isSeparator() || a->menu()) continue;
      const QString text = a->text().section(u'\t', 0, 0);
      // "-" entries are exempt, since several slots may show "-" (item 84 reads "-" in a later
      // test).
      if (text != u"-") {
        EXPECT_FALSE(texts.contains(text)) << "twice in a menu: " << text.toStdString();
      }
      texts << text;
      entries.push_back({a, child});
    }
  };
  for (QAction* top : d.app().mainWindow()->menuBar()->actions()) walk(top->menu());
  // The entries of keys whose item has no entry of its own.
  auto entryItem = [](Item sent) {
    if (sent == Item::DeployKey) return +Item::Deploy;
    if (sent == Item::RunDefaultExternal) return +Item::ExternalFirst;  // the hot link's entry
    return +sent;
  };
  std::vector<ShortcutRow> keys(kMainShortcuts.begin(), kMainShortcuts.end());
  keys.insert(keys.end(), kTabShortcuts.begin(), kTabShortcuts.end());
  for (const ShortcutRow& row : keys) {
    const QString key = QString::fromLatin1(row.keys);
    if (key == u"Return") continue;  // the editor's own
    SCOPED_TRACE(row.keys);
    const QKeySequence seq(key);
    const Entry* found = nullptr;
    for (const Entry& e : entries) {
      // Every entry bearing the key must do the key's work; found ends as the last such entry.
      if (!e.action->shortcuts().contains(seq)) continue;
      EXPECT_EQ(e.action->data().toInt(), entryItem(row.item)) << e.action->text().toStdString();
      found = &e;
    }
    ASSERT_NE(found, nullptr) << "in no entry";
    QString shown = found->action->text().section(u'\t', 1);
    // When the column is empty, the text drawn from the shortcut is used instead.
    if (shown.isEmpty()) shown = found->action->shortcut().toString();  // drawn from the shortcut
    shown.replace(QStringLiteral("Shft"), QStringLiteral("Shift"));
    // Keys ending in Backtab are left out of the shown-text check.
    if (!key.endsWith(QStringLiteral("Backtab"))) {
      EXPECT_TRUE(shown.contains(key)) << shown.toStdString();
    }
    // Assistive tools must read the same key as the action's shortcut, and it must not be empty.
    EXPECT_EQ(found->accessible->text(QAccessible::Accelerator), found->action->shortcut().toString());
    EXPECT_FALSE(found->accessible->text(QAccessible::Accelerator).isEmpty());
  }
}

TEST(MainMenu, EveryEntryPostsItsItem) {
  // Declared before the driver so it is destroyed after it; the handler still refers to it during
  // teardown.
  std::vector<int> posted;  // outlives the driver and its handler
  AppDriver d;
  App& app = d.app();
  app.dispatcher().setHandler([&](const Event& e) {
    if (e.kind == EventKind::Menu) posted.push_back(e.object);
  });
  std::vector<QAction*> entries;
  std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& list) {
    for (QAction* a : list) {
      if (a->menu()) collect(a->menu()->actions());
      else if (!a->isSeparator()) entries.push_back(a);
    }
  };
  collect(app.mainWindow()->menuBar()->actions());
  collect(Popup(app)->actions());
  // Guards against an empty or partly built menu making the loop pass.
  ASSERT_GT(entries.size(), 150u);
  for (QAction* a : entries) {
    // Cleared for each entry, so the check demands exactly one Menu event carrying that entry's
    // data() number.
    posted.clear();
    a->trigger();
    EXPECT_EQ(posted, std::vector<int>{a->data().toInt()}) << a->text().toStdString();
  }
}

TEST(MainMenu, TriggeringACheckedEntryLeavesTheMarkToItsOwner) {
  AppDriver d;
  App& app = d.app();
  // With every event dropped no owner updates a mark. A mark that stays the same after trigger
  // therefore shows the menu entry does not change it.
  app.dispatcher().setHandler([](const Event&) {});  // no owner acts
  for (int item : {+Item::MarkSpaces, +Item::FontMedium, +Item::DosLineEndings, +Item::IncludeParameters}) {
    QAction* a = MenuAction(app, item);
    ASSERT_NE(a, nullptr) << item;
    const bool before = a->isChecked();
    a->trigger();
    EXPECT_EQ(a->isChecked(), before) << item;
  }
}

TEST(MainMenu, TextsWithAmpersandsAreShownLiterally) {
  AppDriver d;
  App& app = d.app();
  app.settings().externalPrograms = {{"R&D tool", "/tmp", "/bin/true", "", 0}};
  app.settings().externalHotLink = 0;
  app.state().syntax.list.push_back(SyntaxEntry{"A&B"});
  BuildMainMenu(app);
  // The action text doubles the "&", while ItemText and the tool tip give the name as written.
  EXPECT_EQ(MenuAction(app, 210)->text(), "R&&D tool");
  EXPECT_EQ(ItemText(app, 210), "R&D tool");
  EXPECT_EQ(ItemToolTip(app, +Item::RunDefaultExternal), "R&D tool");
  SetItemText(app, +Item::RecentFirst, "/home/me/Tom & Jerry.bas");
  EXPECT_EQ(MenuAction(app, +Item::RecentFirst)->text(), "/home/me/Tom && Jerry.bas");
  EXPECT_EQ(ItemText(app, +Item::RecentFirst), "/home/me/Tom & Jerry.bas");
  bool found = false;
  // The syntax name "A&B" must come back literally from one of items 234 to 263.
  for (int item = 234; item <= 263; ++item)
    if (ItemText(app, item) == "A&B") found = true;
  EXPECT_TRUE(found);
}

TEST(MainMenu, ActionMenuOfThreeProgramsWithHotLinkOne) {
  AppDriver d;
  App& app = d.app();
  app.settings().externalPrograms = {
      {"MMEdit", "", "/bin/true", "", 0}, {"Tera Term", "", "/bin/true", "", 0}, {"Flash", "", "/bin/true", "", 0}};
  app.settings().externalHotLink = 1;
  BuildMainMenu(app);
  EXPECT_EQ(ItemText(app, 210), "MMEdit");
  EXPECT_EQ(ItemText(app, 211), "Tera Term");
  EXPECT_EQ(ItemText(app, 212), "Flash");
  // Three programs fill items 210 to 212; no entry exists for 213.
  EXPECT_EQ(MenuAction(app, 213), nullptr);
  EXPECT_FALSE(ItemChecked(app, 210));
  // A hot link of 1 checks the second program, item 211, and makes its name RunDefaultExternal's
  // tool tip.
  EXPECT_TRUE(ItemChecked(app, 211));
  EXPECT_FALSE(ItemChecked(app, 212));
  EXPECT_EQ(ItemToolTip(app, +Item::RunDefaultExternal), "Tera Term");
}

TEST(MainMenu, ARebuildKeepsTheRecentAndReferenceLabelsAndMakesNoDuplicates) {
  AppDriver d;
  App& app = d.app();
  app.settings().externalReferences[1] = "/docs/Manual.pdf";
  AddRecentFile(app, "/work/first.bas|1|0|0|");
  AddRecentFile(app, "/work/second.bas|1|0|0|");
  BuildMainMenu(app);
  // The newest recent file takes item 82, the older one 83, and the next slot, 84, shows "-".
  EXPECT_EQ(ItemText(app, 82), "/work/second.bas");
  EXPECT_EQ(ItemText(app, 83), "/work/first.bas");
  EXPECT_EQ(ItemText(app, 84), "-");
  // Reference index 1 is shown at item 285 by its file name only.
  EXPECT_EQ(ItemText(app, 285), "Manual.pdf");
  DeleteRetired();
  EXPECT_EQ(app.mainWindow()->menuBar()->actions().size(), 10);
  ExpectSameLines(BuiltMenuBar(app), ModelLines(app));
  // After the rebuild each item has exactly one entry outside the toolbar and the popup, so no
  // retired duplicate remains.
  for (int item : {78, 82, 114, 290}) {
    int menuEntries = 0;
    for (QAction* a : app.toolkit().itemActions(item))
      if (a->parent() != static_cast<QObject*>(app.mainWindow()->toolbar()) && a->parent() != Popup(app)) ++menuEntries;
    EXPECT_EQ(menuEntries, 1) << item;
  }
}

TEST(MainMenu, RecentLabelsOfEightyAndEightyOneCharacters) {
  AppDriver d;
  App& app = d.app();
  // p80 is 1 + 78 + 1 = 80 characters long and p81 is 81.
  const QString p80 = "/" + QString(78, 'a') + "/";
  const QString p81 = "/" + QString(79, 'b') + "/";
  // The 81-character path becomes 10 + 3 + 65 = 78 characters; the start-up form uses " ... " and
  // gives 80. The 80-character path is kept whole in both.
  const QString shortened = p81.left(10) + "..." + p81.right(65);
  const QString atStartup = p81.left(10) + " ... " + p81.right(65);
  AddRecentFile(app, p80 + "|1|0|0|");
  AddRecentFile(app, p81 + "|1|0|0|");
  EXPECT_EQ(ItemText(app, 82), shortened);
  EXPECT_EQ(ItemText(app, 83), p80);
  LabelRecentItemsAtStartup(app);
  EXPECT_EQ(ItemText(app, 82), atStartup);
  EXPECT_EQ(ItemText(app, 83), p80);
}

TEST(MainMenu, AddRecentFileKeepsOneEntryPerPathAndEveryEntryPastTen) {
  AppDriver d;
  App& app = d.app();
  app.settings().recentFiles.clear();
  // After twelve additions the list reads f11 down to f0, newest first.
  for (int k = 0; k < 12; ++k) AddRecentFile(app, QString("/f%1.bas|1").arg(k));
  // Re-adding f5 with a different suffix replaces its entry and moves it to the front. The list
  // reads f5, f11, f10, f9, f8, f7, f6, f4, f3, f2, f1, f0.
  AddRecentFile(app, "/f5.bas|2");
  const QStringList& list = app.settings().recentFiles;
  // All twelve entries are kept, more than the ten items 82 to 91 show.
  EXPECT_EQ(list.size(), 12);
  EXPECT_EQ(list.first(), "/f5.bas|2");
  EXPECT_EQ(list.count("/f5.bas|1"), 0);
  EXPECT_EQ(ItemText(app, 82), "/f5.bas");
  EXPECT_EQ(ItemText(app, 83), "/f11.bas");
  // Item 91 is index 9 of that order, which is f2.
  EXPECT_EQ(ItemText(app, 91), "/f2.bas");
}

}  // namespace
}  // namespace vendle::test
