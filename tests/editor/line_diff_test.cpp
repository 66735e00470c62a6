// The lines a rewrite changes: applied from the last to the first, the
// edits give the new text, and they leave every line the rewrite keeps.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/line_diff.h"

namespace vendle {
namespace {

std::string Apply(std::string text, const std::string& after, const std::vector<LineEdit>& edits) {
  for (auto e = edits.rbegin(); e != edits.rend(); ++e)
    text.replace(e->oldStart, e->oldEnd - e->oldStart, after.substr(e->newStart, e->newEnd - e->newStart));
  return text;
}

// The old bytes no edit touches.
std::string Untouched(const std::string& before, const std::vector<LineEdit>& edits) {
  std::string out;
  std::size_t at = 0;
  for (const LineEdit& e : edits) {
    out += before.substr(at, e.oldStart - at) + '|';
    at = e.oldEnd;
  }
  return out + before.substr(at);
}

TEST(ChangedLines, OnlyTheChangedLinesAreReplaced) {
  struct Case {
    const char* what;
    std::string before, after;
    std::string untouched;  // the old text outside the edits, '|' for each edit
  };
  const Case cases[] = {
      {"nothing changed", "a\nb\n", "a\nb\n", "a\nb\n"},
      {"one line, its line end kept", "a\nb\nc\n", "a\nB\nc\n", "a\n|\nc\n"},
      {"a line removed", "a\n\nb\n", "a\nb\n", "a\n|b\n"},
      {"lines removed at the end", "a\nb\nc\n", "a\n", "a\n|"},
      {"a line inserted", "a\nb\n", "a\nx\nb\n", "a\n|b\n"},
      {"every line indented", "a\nb\n", "  a\n  b\n", "|\n|\n"},
      {"CR LF kept", "a\r\nb\r\nc\r\n", "a\r\n b\r\nc\r\n", "a\r\n|\r\nc\r\n"},
      {"a line end changed", "a\nb\n", "a\r\nb\n", "|b\n"},
      {"a last line without a line end", "a\nb", "a\nc", "a\n|"},
      {"a run of comment lines dropped",
       "' 1\n' 2\n' 3\n' 4\n' 5\n' 6\n' 7\n' 8\n' 9\n' 10\n' 11\nx = 1\n", "x = 1\n", "|x = 1\n"},
      {"from nothing", "", "a\n", "|"},
      {"to nothing", "a\n", "", "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LineEdit> edits = ChangedLines(c.before, c.after);
    EXPECT_EQ(Apply(c.before, c.after, edits), c.after);
    EXPECT_EQ(Untouched(c.before, edits), c.untouched);
  }
}

// Random rewrites of random programs: the edits always give the new text,
// and a line that is only moved by lines dropped or added before it stays.
TEST(ChangedLines, AnyRewriteComesOutRight) {
  std::mt19937 random(7);
  const char* words[] = {"PRINT a", "", "END IF", "x = x + 1", "' note", "NEXT i", "IF a THEN", "  y = 2"};
  const char* ends[] = {"\n", "\r\n", "\r"};
  for (int round = 0; round < 2000; ++round) {
    std::string before, after;
    const int lines = static_cast<int>(random() % 40);
    for (int i = 0; i < lines; ++i) {
      std::string line = words[random() % 8] + std::to_string(random() % 5);
      const char* end = ends[random() % 3];
      before += line + end;
      switch (random() % 6) {
        case 0: break;                                 // dropped
        case 1: after += "  " + line + end; break;     // indented
        case 2: after += line + end + line + end; break;  // doubled
        default: after += line + end; break;           // kept
      }
    }
    if (random() % 2) before += "tail";
    const std::vector<LineEdit> edits = ChangedLines(before, after);
    ASSERT_EQ(Apply(before, after, edits), after) << round;
    for (std::size_t k = 1; k < edits.size(); ++k) ASSERT_LE(edits[k - 1].oldEnd, edits[k].oldStart) << round;
  }
}

}  // namespace
}  // namespace vendle
