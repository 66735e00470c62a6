// A message fitted to the room of its box: what is kept, what is cut, and
// the line that counts what was left out.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "platform/message_fit.h"

namespace vendle {
namespace {

QString Lines(int from, int to, const char* stem = "line ") {
  QStringList out;
  for (int i = from; i < to; ++i) out << stem + QString::number(i);
  return out.join(u'\n');
}

TEST(FitMessage, KeepsWhatFitsAndCountsWhatIsLeftOut) {
  // A 46-character path with no blank, too wide for a 20-column box.
  const QString path = "/" + QString(45, u'p');
  const struct {
    const char* name;
    QString text;
    MessageRoom room;
    QString shown;
    // With 11 lines in 10 rows, 9 lines are kept and the count line takes the tenth row, so it
    // counts the 2 lines left out. In 20 columns, the path breaks into 20 + 20 + 6 characters. A
    // third room value of 50 lets all 46 stand on one line; with 40, it breaks after 40.
    bool cut;
  } cases[] = {
      {"fits", "Settings saved", {10, 40}, "Settings saved", false},
      {"exactly the rows", Lines(0, 10), {10, 40}, Lines(0, 10), false},
      {"one line too many", Lines(0, 11), {10, 40}, Lines(0, 9) + "\n… and 2 more", true},
      {"CR LF lines", "a\r\nb\r\nc\r\n", {10, 40}, "a\nb\nc", false},
      {"blank lines between items are not counted",
       "Unable to find a.inc\non line 1\n\nUnable to find b.inc\non line 2\n\nUnable to find c.inc\non line 3",
       {5, 40},
       "Unable to find a.inc\non line 1\n\nUnable to find b.inc\n… and 3 more",
       true},
      {"a blank line before the count goes", "a\nb\n\nc\nd", {4, 40}, "a\nb\n… and 2 more", true},
      {"trailing blank lines are not more", "a\nb\n\n\n\n\n", {3, 40}, "a\nb", false},
      {"a long line takes its rows",
       QString("word ").repeated(10) + "\nb\nc",
       {3, 40},
       QString("word ").repeated(10) + "\n… and 2 more",
       true},
      {"a word wider than the box is broken",
       path,
       {10, 20},
       path.left(20) + "\n" + path.mid(20, 20) + "\n" + path.mid(40),
       false},
      {"a word may widen the box to its widest", path, {10, 20, 50}, path, false},
      {"a word wider than that is broken", path, {10, 20, 40}, path.left(40) + "\n" + path.mid(40), false},
      {"a line past three rows is cut",
       QString(20, u'a') + " " + QString(100, u'b'),
       {10, 20},
       QString(20, u'a') + " " + QString(20, u'b') + "\n" + QString(18, u'b') + "…",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FittedMessage fit = FitMessage(c.text, c.room);
    EXPECT_EQ(fit.text, c.shown);
    EXPECT_EQ(fit.cut, c.cut);
  }
}

// Whatever the text, the kept rows stay within the room.
TEST(FitMessage, NeverTakesMoreRowsThanTheRoomHas) {
  const QString texts[] = {Lines(0, 1000), QString(100000, u'x'), Lines(0, 300, "Unable to find a_long_file_name_"),
                           QString(5000, u'\n') + "x"};
  for (const QString& text : texts) {
    for (const MessageRoom room : {MessageRoom{20, 40}, MessageRoom{5, 10}, MessageRoom{40, 100}}) {
      const FittedMessage fit = FitMessage(text, room);
      int rows = 0;
      // Each kept line is counted as ceil(length / columns) rows, at least 1 for an empty line.
      // For example, 45 characters in 20 columns give (45 + 19) / 20 = 3 rows.
      for (const QStringView line : QStringView(fit.text).split(u'\n'))
        rows += int(std::max<qsizetype>(1, (line.size() + room.columns - 1) / room.columns));
      EXPECT_LE(rows, room.rows) << text.left(40).toStdString();
    }
  }
}

}  // namespace
}  // namespace vendle
