// The information window (WindowId::InfoText, "Vendle Info"): a plain text viewer for
// reports, text files and the debug log, with text ControlId::InfoEditor inside it.
// Texts are UTF-16; files shown in it are read as ANSI (Windows-1252).
#pragma once

#include <QString>
#include <cstddef>
#include <deque>
#include <mutex>

#include "services/services.h"

namespace vendle {

class App;
struct Event;

// Debug log lines kept in the window (and waiting for the GUI thread); a note
// above the kept ones says how many earlier ones were dropped. A report or
// file shown in the window is not counted and stays whole.
inline constexpr int kKeptLogLines = 10000;

// The way debug log lines of other threads reach one App's window, held by
// the App: they queue their lines here and wake the GUI thread once, which
// takes them all, in order, before any line of its own. A wake-up still
// queued when the App ends finds the channel closed.
struct LogChannel {
  std::mutex mutex;
  App* app = nullptr;
  bool alive = true;
  bool wakePending = false;
  std::deque<QString> lines;
  // Lines pushed out of a full queue before the GUI thread took them.
  qint64 dropped = 0;
};

// ShowInfoText, ShowFileInInfoWindow and InfoWindowText are services
// (services/services.h) that App implements here; the rest is the shell's own.
// WindowId::InfoText's moves, sizes and close request.
void InfoWindowEvent(App& app, const Event& e);

// Closes the App's log channel: lines of other threads still on their way
// are dropped; called as the App ends.
void CloseDebugLog(App& app);

// Log lines of other threads waiting for the GUI thread.
size_t QueuedLogLines(App& app);

}  // namespace vendle
