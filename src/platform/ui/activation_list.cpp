/*
 * A list widget whose items act on a click, on plain Return, Enter or Space, or on an assistive
 * tool's action. All of these go through activate(), which calls onActivate only when an item is
 * current. Its items are reported through AccessibleItems.
 */
#include "platform/ui/activation_list.h"

#include <QKeyEvent>

namespace vendle {

ActivationList::ActivationList(QWidget* parent) : QListWidget(parent) {
  InstallAccessibleItems(this);
  connect(this, &QListWidget::itemClicked, this, [this] { activate(); });
}

void ActivationList::activate() {
  if (currentItem() && onActivate) onActivate();
}

void ActivationList::keyPressEvent(QKeyEvent* e) {
  // With any modifier held, these keys go on to the list's own handling.
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier));
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (plain && currentItem()) {
        e->accept();
        activate();
        return;
      }
      break;
    default: break;
  }
  QListWidget::keyPressEvent(e);
}

QString ActivationList::accessibleItemText(int index) const {
  const QListWidgetItem* it = item(index);
  return it ? it->text() : QString();
}

QRect ActivationList::accessibleItemRect(int index) const {
  const QListWidgetItem* it = item(index);
  if (!it) return {};
  // Only the part inside the viewport counts, shifted by the viewport's offset into widget
  // coordinates; a scrolled-out item gives an empty rect.
  const QRect r = visualItemRect(it).intersected(viewport()->rect());
  return r.isEmpty() ? QRect() : r.translated(viewport()->pos());
}

bool ActivationList::accessibleItemSelected(int index) const {
  const QListWidgetItem* it = item(index);
  return it && it->isSelected();
}

void ActivationList::accessibleActivate(int index) {
  if (index < 0 || index >= count()) return;
  setCurrentRow(index);
  activate();
}

}  // namespace vendle
