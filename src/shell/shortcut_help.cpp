#include "shell/shortcut_help.h"

#include "settings/settings.h"
#include "shell/menu_model.h"
#include "shell/shortcuts.h"

namespace vendle {
namespace {

// What a key does: the text of its menu item, or a description for the keys
// without one.
QString CommandOfItem(const std::vector<MenuNode>& menus, const std::vector<MenuNode>& popup, Item item) {
  switch (item) {
    case Item::ReturnKey: return QStringLiteral("New line, indented like the line before (numbered in ATTiny programs)");
    case Item::InsertLineEnd: return QStringLiteral("New line without indentation");
    case Item::DeployKey: return QStringLiteral("Deploy: save the program and hand it to the companion program");
    case Item::RunDefaultExternal: return QStringLiteral("Run the program in the default external program");
    case Item::QuickFind: return QStringLiteral("Quick find: list the lines that hold the selected word");
    case Item::SyntaxHintAtCaret: return QStringLiteral("Syntax hints of the dialect for the word at the caret");
    default: break;
  }
  const MenuNode* node = FindMenuItem(menus, +item);
  if (!node) node = FindMenuItem(popup, +item);
  if (node) return node->text.section(u'\t', 0, 0);
  return QString();
}

// The item a key of the main window sends, or 0.
int ItemOfKey(const QString& keys) {
  for (const ShortcutRow& r : kMainShortcuts)
    if (QLatin1String(r.keys) == keys) return +r.item;
  for (const ShortcutRow& r : kTabShortcuts)
    if (QLatin1String(r.keys) == keys) return +r.item;
  if (QLatin1String(kShiftReturnShortcut.keys) == keys) return +kShiftReturnShortcut.item;
  return 0;
}

}  // namespace

QStringList ItemKeys(int item, const QString& menuText) {
  QStringList keys;
  auto add = [&keys](const QString& k) {
    if (!keys.contains(k)) keys << k;
  };
  const qsizetype tab = menuText.indexOf(u'\t');
  if (tab >= 0)
    for (QString k : menuText.mid(tab + 1).split(u',', Qt::SkipEmptyParts)) {
      k = k.trimmed();
      k.replace(QStringLiteral("Shft+"), QStringLiteral("Shift+"));
      // A key the text names but the window sends elsewhere is not this item's.
      const int sends = ItemOfKey(k);
      if (sends == 0 || sends == item) add(k);
    }
  // F2 sends the toolbar's Deploy, the same command as the menu's.
  const int sameAs = item == +Item::Deploy ? +Item::DeployKey : item;
  auto fromTable = [&](const ShortcutRow& r) {
    if (+r.item == sameAs || +r.item == item) add(QString::fromLatin1(r.keys));
  };
  for (const ShortcutRow& r : kMainShortcuts) fromTable(r);
  for (const ShortcutRow& r : kTabShortcuts) fromTable(r);
  fromTable(kShiftReturnShortcut);
  return keys;
}

std::vector<ShortcutHelpRow> ShortcutHelpRows() {
  const Settings settings;
  const MenuSources sources{settings, {}, {}, 0};
  const MainMenuModel model = BuildMainMenuModel(sources);
  const std::vector<MenuNode> popup = BuildEditorPopupModel(sources);
  std::vector<ShortcutHelpRow> rows;
  auto row = [&](const ShortcutRow& r) {
    rows.push_back({QString::fromLatin1(r.keys), CommandOfItem(model.menus, popup, r.item)});
  };
  for (const ShortcutRow& r : kMainShortcuts)
    if (QLatin1String(r.keys) != QLatin1String(kReturnShortcut.keys)) row(r);
  // Backtab is how some keyboards send Ctrl+Shift+Tab: the same keys.
  for (const ShortcutRow& r : kTabShortcuts)
    if (!QLatin1String(r.keys).endsWith(QLatin1String("Backtab"))) row(r);
  row(kReturnShortcut);
  row(kShiftReturnShortcut);
  return rows;
}

}  // namespace vendle
