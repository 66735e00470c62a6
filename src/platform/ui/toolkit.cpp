/*
 * Registers Qt windows, controls, menu actions, shortcuts, timers and fonts under integer numbers
 * and turns their events and signals into Events posted to the dispatcher. A single WindowFilter
 * is the event filter of every registered window and the context object of every signal connection
 * made here, so those connections are cut when the Toolkit, which owns it, is destroyed. Each
 * registration also listens for its object's destroyed signal and drops the map entry, but only
 * while the map still holds that same pointer. Removing a shortcut or timer disables or stops it
 * at once and only schedules its deletion. clear(), also run by the destructor, does this for all
 * of them and empties every map except the fonts.
 */
#include "platform/ui/toolkit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>

namespace vendle {

// Turns the window events of registered windows into posted events.
class Toolkit::WindowFilter : public QObject {
 public:
  explicit WindowFilter(Toolkit& tk) : tk_(tk) {}

  bool eventFilter(QObject* watched, QEvent* ev) override {
    // The number comes from a linear scan of the windows; 0 means the object is not registered, so
    // a window registered as 0 is ignored here.
    const int id = tk_.windowNumberOf(watched);
    if (id == 0) return false;
    switch (ev->type()) {
      case QEvent::Close:
        // Ignoring the close and consuming the event keeps the window open; whoever handles the
        // posted Close decides whether it goes.
        ev->ignore();
        tk_.dispatcher_.post(Event::OfKind(EventKind::Close, id));
        return true;
      case QEvent::Move:
        // Move and Resize return false so Qt still processes them after the event is posted.
        tk_.dispatcher_.post(Event::OfKind(EventKind::Move, id));
        return false;
      case QEvent::Resize:
        tk_.dispatcher_.post(Event::OfKind(EventKind::Size, id));
        return false;
      case QEvent::ContextMenu: {
        auto* cm = static_cast<QContextMenuEvent*>(ev);
        Event e = Event::OfKind(EventKind::RightClick, id);
        // The position is global, in screen coordinates, not relative to the window.
        e.x = cm->globalPos().x();
        e.y = cm->globalPos().y();
        tk_.dispatcher_.post(e);
        return true;
      }
      case QEvent::DragEnter: {
        auto* de = static_cast<QDragEnterEvent*>(ev);
        // Only data carrying URLs is accepted, so only such drags can end in a Drop; the event is
        // consumed either way.
        if (de->mimeData()->hasUrls()) de->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(ev);
        const QString list = LocalFileList(de->mimeData()->urls());
        // Remote URLs are skipped; if none is local, nothing is posted and the drop is not
        // accepted.
        if (!list.isEmpty()) {
          de->acceptProposedAction();
          tk_.dispatcher_.post(Event::Drop(list, id));
        }
        return true;
      }
      default:
        return false;
    }
  }

  // Example: two local files /a and /b plus one http URL give "/a\n/b".
  static QString LocalFileList(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& u : urls)
      if (u.isLocalFile()) paths.append(u.toLocalFile());
    return paths.join(u'\n');
  }

 private:
  Toolkit& tk_;
};

// Return and the keypad's Enter press a focused push button, as Space does:
// outside a dialog Qt leaves them to the window's shortcuts.
class Toolkit::ButtonKeys : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* ev) override {
    if (ev->type() != QEvent::ShortcutOverride && ev->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(ev);
    // Keypad Enter carries the keypad modifier, so it is masked off; Shift+Return and other
    // combinations still pass through.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || mods != Qt::NoModifier) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->isEnabled()) return false;
    // Accepting the ShortcutOverride keeps the window's shortcuts from taking the key; the click
    // happens only on a real press, not on auto-repeat.
    k->accept();
    if (ev->type() == QEvent::KeyPress && !k->isAutoRepeat()) button->click();
    return true;
  }
};

Toolkit::Toolkit(Dispatcher& dispatcher)
    : dispatcher_(dispatcher),
      filter_(std::make_unique<WindowFilter>(*this)),
      buttonKeys_(std::make_unique<ButtonKeys>()) {}

Toolkit::~Toolkit() { clear(); }

// Returns the first number whose widget is `o`, or 0 when none is.
int Toolkit::windowNumberOf(const QObject* o) const {
  for (const auto& [id, w] : windows_)
    if (w == o) return id;
  return 0;
}

// Qt keeps a screen's origin in device pixels and scales only from there.
QRect DeviceGeometry(const QScreen* s) {
  const QRect g = s->geometry();
  // Example: a screen at (1920, 0) of 1280x720 at ratio 1.5 gives (1920, 0, 1920x1080).
  return {g.topLeft(), (QSizeF(g.size()) * s->devicePixelRatio()).toSize()};
}

namespace {

// Both scale the offset from the screen origin. Example: origin 1920, ratio 1.5: ToDevice(2020) is
// 2070 and ToLogical(2070) is 2020 again.
int ToDevice(int v, int origin, qreal ratio) { return origin + qRound((v - origin) * ratio); }
int ToLogical(int v, int origin, qreal ratio) { return origin + qRound((v - origin) / ratio); }

}  // namespace

WindowPlacement PlacementOf(const QWidget* window, int above) {
  const QScreen* s = window->screen();
  // Without a screen the ratio is 1 and the origin 0, so the values pass through unchanged.
  const qreal k = s ? s->devicePixelRatio() : 1.0;
  const QPoint o = s ? s->geometry().topLeft() : QPoint();
  return {ToDevice(window->pos().x(), o.x(), k), ToDevice(window->pos().y(), o.y(), k),
          qRound(window->width() * k), qRound((window->height() - above) * k)};
}

void PlaceOnScreen(QWidget* window, int x, int y, int width, int height, QSize least, int above) {
  // Sizes are raised to at least 1 so the rectangle has a valid centre.
  const QRect wanted(x, y, std::max(width, 1), std::max(height, 1));
  QScreen* screen = nullptr;
  for (QScreen* s : QGuiApplication::screens())
    if (!screen && DeviceGeometry(s).contains(wanted.center())) screen = s;
  if (!screen) {
    // Nearest by the distance of the centres.
    qint64 best = -1;
    for (QScreen* s : QGuiApplication::screens()) {
      const QPoint d = DeviceGeometry(s).center() - wanted.center();
      // Squared distances in 64 bits cannot overflow for any int offsets; with no screens at all,
      // `screen` stays null and the ratio is 1.
      const qint64 dist = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
      if (best < 0 || dist < best) {
        best = dist;
        screen = s;
      }
    }
  }
  const qreal k = screen ? screen->devicePixelRatio() : 1.0;
  const QPoint o = screen ? screen->geometry().topLeft() : QPoint();
  // `least` and `above` are applied after conversion, in logical pixels. Example: height 900 at
  // ratio 1.5 is 600, least 400 keeps 600, and above 30 gives 630.
  FitOnScreen(window, ToLogical(x, o.x(), k), ToLogical(y, o.y(), k),
              std::max(qRound(width / k), least.width()), std::max(qRound(height / k), least.height()) + above,
              screen);
}

void FitOnScreen(QWidget* window, int x, int y, int width, int height, QScreen* screen) {
  // The screen is the one at the rectangle's centre, otherwise the window's own; with neither, the
  // rectangle is applied unchanged.
  if (!screen) screen = QGuiApplication::screenAt(QRect(x, y, std::max(width, 1), std::max(height, 1)).center());
  if (!screen) screen = window->screen();
  if (!screen) {
    window->move(x, y);
    window->resize(width, height);
    return;
  }
  // A frame's title and borders, known once the window was shown.
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  // The frame is measured only when the window is shown and its frame is taller than its inner
  // area; otherwise 8 and 34 pixels are assumed.
  const bool known = window->isVisible() && frame.height() > inner.height();
  const int extraW = known ? frame.width() - inner.width() : 8;
  const int extraH = known ? frame.height() - inner.height() : 34;
  const QRect area = screen->availableGeometry();
  // The size is capped to the area less the frame, but never below 100x50.
  const int w = std::min(width, std::max(100, area.width() - extraW));
  const int h = std::min(height, std::max(50, area.height() - extraH));
  // std::max keeps the upper bound at or above the lower one when the window is wider than the
  // area. Example: area 0..1919, w 1000, extraW 8: x 1500 becomes 912.
  const int nx = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - w - extraW));
  const int ny = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - h - extraH));
  window->move(nx, ny);
  window->resize(w, h);
}

// Separators and hidden or disabled actions are skipped; if every action is one of these, no
// action is made active.
void FocusFirstItem(QMenu& menu) {
  for (QAction* a : menu.actions())
    if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
      menu.setActiveAction(a);
      return;
    }
}

void Toolkit::registerWindow(int window, QWidget* widget) {
  // Registering a number again replaces its widget; the old widget keeps its filter, and its
  // destroyed handler no longer matches the new pointer.
  windows_[window] = widget;
  widget->installEventFilter(filter_.get());
  // Escape asks a tool window to close, as its close box does: without a
  // window manager there is no other way out by keyboard.
  if (window != +WindowId::Main) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, filter_.get(), [this, window, widget] {
      // Checks that the number still maps to this widget, so after unregistering or
      // re-registering, Escape posts nothing.
      if (this->window(window) == widget) dispatcher_.post(Event::OfKind(EventKind::Close, window));
    });
  }
  QObject::connect(widget, &QObject::destroyed, filter_.get(), [this, window, widget] {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second == widget) windows_.erase(it);
  });
}

void Toolkit::unregisterWindow(int window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // Only the window filter is removed; the Escape shortcut stays on the widget but is inert
  // through the check above.
  it->second->removeEventFilter(filter_.get());
  windows_.erase(it);
}

QWidget* Toolkit::window(int window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second;
}

void Toolkit::registerControl(int control, QWidget* widget) {
  controls_[control] = widget;
  // Only push buttons get the Return and Enter handling.
  if (qobject_cast<QPushButton*>(widget)) widget->installEventFilter(buttonKeys_.get());
  QObject::connect(widget, &QObject::destroyed, filter_.get(), [this, control, widget] {
    auto it = controls_.find(control);
    if (it != controls_.end() && it->second == widget) controls_.erase(it);
  });
}

void Toolkit::unregisterControl(int control) { controls_.erase(control); }

QWidget* Toolkit::control(int control) const {
  auto it = controls_.find(control);
  return it == controls_.end() ? nullptr : it->second;
}

void Toolkit::registerItem(int item, QAction* action, int window) {
  // A multimap, so a menu entry and a toolbar button can share one item; registering adds an
  // action, it never replaces one.
  items_.emplace(item, action);
  QObject::connect(action, &QAction::triggered, filter_.get(),
                   [this, item, window] { dispatcher_.post(Event::Menu(item, window)); });
  QObject::connect(action, &QObject::destroyed, filter_.get(), [this, item, action] {
    auto [b, e] = items_.equal_range(item);
    for (auto it = b; it != e; ++it)
      if (it->second == action) {
        items_.erase(it);
        // Only the first entry holding this action is erased, and the loop stops because the erase
        // invalidates `it`.
        break;
      }
  });
}

QAction* Toolkit::item(int item) const {
  auto it = items_.find(item);
  // With several actions for an item, the first registered one is returned.
  return it == items_.end() ? nullptr : it->second;
}

std::vector<QAction*> Toolkit::itemActions(int item) const {
  std::vector<QAction*> out;
  auto [b, e] = items_.equal_range(item);
  for (auto it = b; it != e; ++it) out.push_back(it->second);
  return out;
}

void Toolkit::forgetItems(int first, int last) {
  // The range is inclusive; this only drops the lookup, and the actions' triggered connections
  // still post their items.
  items_.erase(items_.lower_bound(first), items_.upper_bound(last));
}

namespace {
std::vector<QKeySequence> SequencesOf(const QString& keys) {
  // Example: "Shift+Return" also yields "Shift+Enter"; every "Return" in the text is replaced.
  std::vector<QKeySequence> out{QKeySequence(keys)};
  // The keypad's Enter counts as Return.
  if (keys.endsWith(QStringLiteral("Return"))) {
    QString enter = keys;
    enter.replace(QStringLiteral("Return"), QStringLiteral("Enter"));
    out.emplace_back(enter);
  }
  return out;
}
}  // namespace

void Toolkit::addShortcut(int window, const QString& keys, int item) {
  QWidget* w = this->window(window);
  if (!w) return;
  // Adding a key text that already exists on the window replaces its shortcut.
  removeShortcut(window, keys);
  ShortcutEntry entry;
  entry.item = item;
  for (const QKeySequence& seq : SequencesOf(keys)) {
    auto* s = new QShortcut(seq, w);
    s->setContext(Qt::WindowShortcut);
    s->setAutoRepeat(true);
    QObject::connect(s, &QShortcut::activated, filter_.get(),
                     [this, item, window] { dispatcher_.post(Event::Menu(item, window)); });
    entry.shortcuts.push_back(s);
  }
  // Keyed by the exact key text, so "Ctrl+O" and "ctrl+O" are separate entries.
  shortcuts_[{window, keys}] = std::move(entry);
}

void Toolkit::removeShortcut(int window, const QString& keys) {
  auto it = shortcuts_.find({window, keys});
  if (it == shortcuts_.end()) return;
  // The shortcut may be the one whose signal is running: disable now, free later.
  for (QShortcut* s : it->second.shortcuts) {
    s->setEnabled(false);
    s->deleteLater();
  }
  shortcuts_.erase(it);
}

bool Toolkit::hasShortcut(int window, const QString& keys) const { return shortcuts_.count({window, keys}) > 0; }

int Toolkit::shortcutItem(int window, const QString& keys) const {
  auto it = shortcuts_.find({window, keys});
  return it == shortcuts_.end() ? 0 : it->second.item;
}

void Toolkit::addTimer(int window, int timer, int periodMs) {
  // The reference creates a null entry on the first call for this pair, which the next line fills.
  QTimer*& t = timers_[{window, timer}];
  if (!t) {
    t = new QTimer(filter_.get());
    QObject::connect(t, &QTimer::timeout, filter_.get(), [this, window, timer] {
      Event e{window, EventKind::Timer, timer};
      dispatcher_.post(e);
    });
  }
  // The period is at least 1 ms; starting a running timer restarts it.
  t->start(std::max(1, periodMs));
}

void Toolkit::removeTimer(int window, int timer) {
  auto it = timers_.find({window, timer});
  if (it == timers_.end()) return;
  // The timer may be the one whose signal is running: stop now, free later.
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

bool Toolkit::hasTimer(int window, int timer) const { return timers_.count({window, timer}) > 0; }

int Toolkit::timerPeriod(int window, int timer) const {
  auto it = timers_.find({window, timer});
  return it == timers_.end() ? 0 : it->second->interval();
}

void Toolkit::loadFont(int font, const QString& name, int pointSize, bool monospace) {
  // A point size of 0 or less becomes 9.
  auto f = std::make_unique<QFont>(name, pointSize > 0 ? pointSize : 9);
  // Keep the stored name; let Linux fall back to an installed face of the kind.
  f->setStyleHint(monospace ? QFont::Monospace : QFont::SansSerif);
  fonts_[font] = std::move(f);
}

const QFont* Toolkit::font(int font) const {
  auto it = fonts_.find(font);
  return it == fonts_.end() ? nullptr : it->second.get();
}

void Toolkit::clear() {
  // Timers are parented to the filter and shortcuts to their windows; both are stopped or disabled
  // now and deleted later.
  for (auto& [key, t] : timers_) {
    t->stop();
    t->deleteLater();
  }
  timers_.clear();
  for (auto& [key, entry] : shortcuts_)
    for (QShortcut* s : entry.shortcuts) {
      s->setEnabled(false);
      s->deleteLater();
    }
  shortcuts_.clear();
  for (auto& [id, w] : windows_) w->removeEventFilter(filter_.get());
  windows_.clear();
  // Controls and items are only forgotten; their widgets and actions are untouched, and fonts stay
  // loaded.
  controls_.clear();
  items_.clear();
}

}  // namespace vendle
