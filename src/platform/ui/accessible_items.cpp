/*
 * Shows the items of an AccessibleItems widget to assistive tools as child interfaces, and gives
 * plain windows and named combo boxes interfaces of their own. ItemsAccessible wraps the widget
 * and makes one ItemAccessible per index when it is first asked for, registered with QAccessible
 * and kept by index. Each item asks its parent's AccessibleItems for text, rect, selection and
 * activation, so it holds nothing but its index. The factory chooses among these classes, and
 * NotifyItemSelected raises a selection event.
 */
#include "platform/ui/accessible_items.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QWidget>
#include <map>

namespace vendle {
namespace {

class ItemsAccessible;

// One item, known only by its parent and index; when the count drops below its index it reports
// itself invalid rather than being removed.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ItemAccessible(ItemsAccessible* parent, int index) : parent_(parent), index_(index) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  // Only the action interface is offered, so a tool can press an item.
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  ItemsAccessible* parent_;
  int index_;
};

class ItemsAccessible : public QAccessibleWidget {
 public:
  ItemsAccessible(QWidget* w, AccessibleItems* items) : QAccessibleWidget(w, items->accessibleRole()), items_(items) {}
  // The item interfaces live in the accessibility cache by id and are deleted along with their
  // parent.
  ~ItemsAccessible() override {
    for (const auto& [index, id] : children_) QAccessible::deleteAccessibleInterface(id);
  }

  AccessibleItems* items() const { return items_; }
  QWidget* owner() const { return widget(); }

  int childCount() const override { return items_->accessibleItemCount(); }
  // Item interfaces are made on first request and reused by index, so a tool gets the same object
  // for the same item; children_ is mutable because child() is const.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    auto it = children_.find(index);
    if (it == children_.end())
      it = children_.emplace(index, QAccessible::registerAccessibleInterface(
                                        new ItemAccessible(const_cast<ItemsAccessible*>(this), index)))
               .first;
    return QAccessible::accessibleInterface(it->second);
  }
  // An interface kept for an index past the current count, left from a longer list, is not a
  // child.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : children_)
      if (QAccessible::accessibleInterface(id) == child) return index < childCount() ? index : -1;
    return -1;
  }
  // x and y are screen coordinates, mapped into the widget where accessibleItemRect works; the
  // first item whose rect holds the point wins, and hidden items with empty rects never match.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i)
      if (items_->accessibleItemRect(i).contains(at)) return child(i);
    return nullptr;
  }
  // The selected item stands for the focused one, and only while the widget itself has the focus.
  QAccessibleInterface* focusChild() const override {
    if (!widget()->hasFocus()) return nullptr;
    for (int i = 0; i < childCount(); ++i)
      if (items_->accessibleItemSelected(i)) return child(i);
    return nullptr;
  }
  // The container offers no actions; activation goes through the items.
  QStringList actionNames() const override { return {}; }

 private:
  AccessibleItems* items_;
  mutable std::map<int, QAccessible::Id> children_;
};

// Valid while the parent widget lives and the index is below the count, which may have dropped
// since the interface was made.
bool ItemAccessible::isValid() const { return parent_->isValid() && index_ < parent_->childCount(); }
QWindow* ItemAccessible::window() const { return parent_->window(); }
QAccessibleInterface* ItemAccessible::parent() const { return parent_; }

QString ItemAccessible::text(QAccessible::Text t) const {
  if (t != QAccessible::Name || !isValid()) return QString();
  return parent_->items()->accessibleItemText(index_);
}

QRect ItemAccessible::rect() const {
  if (!isValid()) return {};
  const QRect r = parent_->items()->accessibleItemRect(index_);
  // Item rects are in widget coordinates, while tools expect screen ones; an item not shown gives
  // a null rect.
  return r.isEmpty() ? QRect() : QRect(parent_->owner()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role ItemAccessible::role() const { return parent_->items()->accessibleItemRole(); }

QAccessible::State ItemAccessible::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  s.selectable = true;
  s.selected = parent_->items()->accessibleItemSelected(index_);
  // Focusable follows the widget's focus policy; focused means selected while the widget holds the
  // focus.
  s.focusable = parent_->owner()->focusPolicy() != Qt::NoFocus;
  s.focused = s.selected && parent_->owner()->hasFocus();
  // An item with an empty rect is not shown, so it is marked both invisible and offscreen.
  if (parent_->items()->accessibleItemRect(index_).isEmpty()) s.invisible = s.offscreen = true;
  return s;
}

void ItemAccessible::doAction(const QString& name) {
  // Press, toggle and set-focus all do what a click does.
  if (isValid() && (name == pressAction() || name == toggleAction() || name == setFocusAction()))
    parent_->items()->accessibleActivate(index_);
}

// A window of the program's own (a plain widget) is a window to assistive
// tools, named by its title; the toolkit's default is a nameless filler.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
};

// A combo box keeps the name it was given; the toolkit names an editable
// one by whatever was typed into it. The typed text is its value.
class NamedComboAccessible : public QAccessibleWidget {
 public:
  explicit NamedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    const auto* box = static_cast<QComboBox*>(widget());
    if (t == QAccessible::Name) return box->accessibleName();
    if (t == QAccessible::Value) return box->currentText();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {showMenuAction()}; }
  void doAction(const QString& name) override {
    if (name == showMenuAction()) static_cast<QComboBox*>(widget())->showPopup();
  }
};

}  // namespace

// Order matters: any AccessibleItems widget takes the first path whatever its class, a combo box
// gets the named interface only when it has an accessible name, and only a top-level plain QWidget
// gets the window role. Null leaves the object to the toolkit's own factories.
QAccessibleInterface* AccessibleItemsFactory(const QString& className, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  if (!w) return nullptr;
  if (auto* items = dynamic_cast<AccessibleItems*>(object)) return new ItemsAccessible(w, items);
  if (className == QLatin1String("QComboBox") && !w->accessibleName().isEmpty())
    return new NamedComboAccessible(static_cast<QComboBox*>(w));
  if (className == QLatin1String("QWidget") && w->isWindow()) return new WindowAccessible(w);
  return nullptr;
}

void InstallAccessibleItems() {
  // A function-local static runs installFactory once, however often this is called.
  static const bool installed = [] {
    QAccessible::installFactory(&AccessibleItemsFactory);
    return true;
  }();
  (void)installed;
}

void InstallAccessibleItems(QWidget* w) {
  InstallAccessibleItems();
  if (!QAccessible::isActive()) return;  // nothing was asked for while it was built
  // An interface that is not ours was made earlier by the toolkit and is deleted, so the next
  // query runs through the factory.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  if (iface && !dynamic_cast<ItemsAccessible*>(iface))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void NotifyItemSelected(QObject* widget, int index) {
  // Nothing to tell when no tool listens or no item is selected (a negative index).
  if (!QAccessible::isActive() || index < 0) return;
  QAccessibleEvent e(widget, QAccessible::Selection);
  // The event names the item by its child index, the same index ItemsAccessible::child takes.
  e.setChild(index);
  QAccessible::updateAccessibility(&e);
}

}  // namespace vendle
