// A message cut to the room its box has on the screen: the lines past the
// room give way to one line "… and N more", a line too long for a few rows
// is cut, and a word wider than the box is broken, so that the box and its
// buttons stay on the screen. The caller shows the whole text elsewhere.
#pragma once

#include <QString>

namespace vendle {

// Rows of text a box can show, characters in one row as it wraps, and the
// most characters of a word it can widen to (0: a row's).
struct MessageRoom {
  int rows = 0;
  int columns = 0;
  int widest = 0;
};

struct FittedMessage {
  QString text;
  bool cut = false;  // something was left out
};

FittedMessage FitMessage(const QString& text, MessageRoom room);

}  // namespace vendle
