// What the running program tells assistive tools, recorded through the
// toolkit's update handler while the scope lives, with assistive tools
// counted as active (the program tells them nothing otherwise).
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <utility>
#include <vector>

// Headless, no platform bridge ever tells the toolkit that an assistive
// tool listens, and the toolkit drops every event until one does. Its
// switch is exported but declared in no installed header: declared here by
// the exported names alone, as the default platform accessibility of the
// headless platform.
class QPlatformAccessibility {
 public:
  void setActive(bool active);
};
class QPlatformIntegration {
 public:
  QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
 public:
  static QPlatformIntegration* platform_integration;
};

namespace vendle::test {

// Counts assistive tools as active while it lives.
inline void SetAssistiveToolsActive(bool active) {
  if (QGuiApplicationPrivate::platform_integration)
    if (QPlatformAccessibility* a = QGuiApplicationPrivate::platform_integration->accessibility()) a->setActive(active);
}

struct AccessibilityEvent {
  QAccessible::Event type;
  QObject* object = nullptr;
  int child = -1;
  int offset = -1;  // caret, or where a text change is
  int start = -1;   // a selection
  int end = -1;
  QString text;  // inserted or removed
};

class AccessibilityEvents {
 public:
  AccessibilityEvents() {
    current() = this;
    previous_ = QAccessible::installUpdateHandler(&Record);
    SetAssistiveToolsActive(true);
  }
  ~AccessibilityEvents() {
    QAccessible::installUpdateHandler(previous_);
    SetAssistiveToolsActive(false);
    current() = nullptr;
  }
  AccessibilityEvents(const AccessibilityEvents&) = delete;
  bool active() const { return QAccessible::isActive(); }
  AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

  std::vector<AccessibilityEvent> take() { return std::exchange(events_, {}); }
  // The events of one type sent for `object`, taken out of the record.
  std::vector<AccessibilityEvent> take(QAccessible::Event type, const QObject* object) {
    std::vector<AccessibilityEvent> out, rest;
    for (AccessibilityEvent& e : events_) (e.type == type && e.object == object ? out : rest).push_back(e);
    events_ = std::move(rest);
    return out;
  }

 private:
  static AccessibilityEvents*& current() {
    static AccessibilityEvents* c = nullptr;
    return c;
  }
  static void Record(QAccessibleEvent* e) {
    AccessibilityEvents* self = current();
    if (!self) return;
    AccessibilityEvent r{e->type(), e->object(), e->child()};
    switch (e->type()) {
      case QAccessible::TextCaretMoved:
        r.offset = static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition();
        break;
      case QAccessible::TextSelectionChanged: {
        auto* s = static_cast<QAccessibleTextSelectionEvent*>(e);
        r.offset = s->cursorPosition();
        r.start = s->selectionStart();
        r.end = s->selectionEnd();
        break;
      }
      case QAccessible::TextInserted: {
        auto* s = static_cast<QAccessibleTextInsertEvent*>(e);
        r.offset = s->changePosition();
        r.text = s->textInserted();
        break;
      }
      case QAccessible::TextRemoved: {
        auto* s = static_cast<QAccessibleTextRemoveEvent*>(e);
        r.offset = s->changePosition();
        r.text = s->textRemoved();
        break;
      }
      default: break;
    }
    self->events_.push_back(r);
  }

  QAccessible::UpdateHandler previous_ = nullptr;
  std::vector<AccessibilityEvent> events_;
};

}  // namespace vendle::test
