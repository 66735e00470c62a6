// The numbered-window toolkit over Qt: windows, controls, menu items,
// shortcuts, timers and fonts are registered under their numbers and
// addressed by them. Whatever happens to them (a close request, a move, a
// drop, a menu item, a shortcut, a timer) becomes an Event posted to the
// dispatcher.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "platform/dispatcher.h"

class QAction;
class QFont;
class QMenu;
class QObject;
class QScreen;
class QShortcut;
class QTimer;
class QWidget;

namespace vendle {

// Moves a window to x, y and gives it the inner size width x height, fitted
// to the available area of the screen that holds (or is nearest to) the
// rectangle, with room for a window manager's frame: a default or stored
// rectangle larger than the screen, or beyond its edge, is brought onto it.
// The rectangle is in device pixels, as stored, so a size kept at one scale
// comes back at the same physical size at another. `least` (the smallest
// inner size) and `above` (fixed parts over the stored inner area, such as a
// menu bar) are in the window's own pixels.
void PlaceOnScreen(QWidget* window, int x, int y, int width, int height, QSize least = {}, int above = 0);
// The same for a rectangle in the window's own pixels, on `screen` or the
// one that holds it.
void FitOnScreen(QWidget* window, int x, int y, int width, int height, QScreen* screen = nullptr);

// A screen's rectangle in device pixels, the unit of stored rectangles.
QRect DeviceGeometry(const QScreen* screen);

// Where a window stands in the form PlaceOnScreen takes back: the frame's
// position and the inner size (less `above`), in device pixels.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
};
WindowPlacement PlacementOf(const QWidget* window, int above = 0);
// The same written into a stored rectangle (any type with x, y, w and h).
template <class Rect>
void StorePlacement(const QWidget* window, Rect& r, int above = 0) {
  const WindowPlacement p = PlacementOf(window, above);
  r.x = p.x;
  r.y = p.y;
  r.w = p.width;
  r.h = p.height;
}

// A popup opened by key or by mouse starts on its first enabled item, so a
// screen reader names it at once and Return acts on it.
void FocusFirstItem(QMenu& menu);

class Toolkit {
 public:
  explicit Toolkit(Dispatcher& dispatcher);
  ~Toolkit();
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  Dispatcher& dispatcher() { return dispatcher_; }

  // Windows. A registered window's close request, move, size, right click and
  // file drop are posted as events; its close button never closes it by itself.
  void registerWindow(int window, QWidget* widget);
  void unregisterWindow(int window);
  QWidget* window(int window) const;
  bool windowExists(int window) const { return this->window(window) != nullptr; }

  // Controls, numbered across all windows.
  void registerControl(int control, QWidget* widget);
  void unregisterControl(int control);
  QWidget* control(int control) const;

  // Menu items and toolbar buttons: triggering the action posts its item.
  void registerItem(int item, QAction* action, int window = 1);
  QAction* item(int item) const;
  // Every action registered for `item` (a menu entry and a toolbar button).
  std::vector<QAction*> itemActions(int item) const;
  void forgetItems(int first, int last);

  // Shortcuts of a window. `keys` is a key text such as "Ctrl+O", "F9",
  // "Return" or "Shift+Return"; "Return" also takes the keypad's Enter.
  void addShortcut(int window, const QString& keys, int item);
  void removeShortcut(int window, const QString& keys);
  bool hasShortcut(int window, const QString& keys) const;
  // The item a key text sends on `window`, or 0.
  int shortcutItem(int window, const QString& keys) const;

  // Timers of a window; adding an existing timer restarts it with the new period.
  void addTimer(int window, int timer, int periodMs);
  void removeTimer(int window, int timer);
  bool hasTimer(int window, int timer) const;
  int timerPeriod(int window, int timer) const;

  // Fonts by number.
  void loadFont(int font, const QString& name, int pointSize, bool monospace);
  const QFont* font(int font) const;

  // Freed at shutdown: every window, timer and shortcut.
  void clear();

 private:
  class WindowFilter;
  class ButtonKeys;
  struct ShortcutEntry {
    int item = 0;
    std::vector<QShortcut*> shortcuts;  // one per key sequence (Return has two)
  };

  int windowNumberOf(const QObject* o) const;

  Dispatcher& dispatcher_;
  std::map<int, QWidget*> windows_;
  std::map<int, QWidget*> controls_;
  std::multimap<int, QAction*> items_;
  std::map<std::pair<int, QString>, ShortcutEntry> shortcuts_;
  std::map<std::pair<int, int>, QTimer*> timers_;
  std::map<int, std::unique_ptr<QFont>> fonts_;
  std::unique_ptr<WindowFilter> filter_;
  std::unique_ptr<ButtonKeys> buttonKeys_;
};

}  // namespace vendle
