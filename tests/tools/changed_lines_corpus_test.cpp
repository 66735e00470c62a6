// The whole-document rewrites put back only the lines they change: on every
// corpus program, with LF and with CR LF line ends, the edits of
// ChangedLines applied from the last to the first (as the editor applies
// them) give the rewritten text byte for byte, and every line no edit
// touches is the same line in the rewritten text.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_diff.h"
#include "platform/text_lines.h"
#include "program_meaning.h"
#include "settings/settings.h"
#include "tools/cleanup.h"
#include "tools/formatter.h"

namespace vendle::test {
namespace {

std::string Apply(std::string text, std::string_view after, const std::vector<LineEdit>& edits) {
  for (auto e = edits.rbegin(); e != edits.rend(); ++e)
    text.replace(e->oldStart, e->oldEnd - e->oldStart, after.substr(e->newStart, e->newEnd - e->newStart));
  return text;
}

std::size_t FirstDifference(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// The byte ranges of the lines of `text`, each with its line end (CR LF, LF
// or a lone CR).
std::vector<std::pair<std::size_t, std::size_t>> Lines(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') {
      lines.emplace_back(start, i + 1);
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(start, text.size());
  return lines;
}

// The lines of `before` that no edit touches, each checked to stand
// unchanged in `after` where the edits before it move it; their count.
int UntouchedLines(std::string_view before, std::string_view after, const std::vector<LineEdit>& edits) {
  int untouched = 0;
  std::size_t next = 0;      // the first edit that ends after the line's start
  std::ptrdiff_t shift = 0;  // what the edits before the line add
  for (const auto& [start, end] : Lines(before)) {
    while (next < edits.size() && edits[next].oldEnd <= start &&
           !(edits[next].oldStart == edits[next].oldEnd && edits[next].oldStart == start)) {
      shift += std::ptrdiff_t(edits[next].newEnd - edits[next].newStart) -
               std::ptrdiff_t(edits[next].oldEnd - edits[next].oldStart);
      ++next;
    }
    // An insertion at the line's start leaves the line after it.
    std::ptrdiff_t lineShift = shift;
    std::size_t k = next;
    for (; k < edits.size() && edits[k].oldStart == start && edits[k].oldEnd == start; ++k)
      lineShift += std::ptrdiff_t(edits[k].newEnd - edits[k].newStart);
    const bool touched = k < edits.size() && edits[k].oldStart < end;
    if (touched) continue;
    ++untouched;
    const std::size_t at = std::size_t(std::ptrdiff_t(start) + lineShift);
    EXPECT_EQ(after.substr(at, end - start), before.substr(start, end - start))
        << "line at byte " << start << " is no edit's, yet differs";
  }
  return untouched;
}

struct Rewrite {
  const char* name;
  // The new text of the document, in its line end `lineEnd`, as the command
  // puts it into the editor.
  std::function<QString(const QString& text, const QString& lineEnd)> run;
};

TEST(ChangedLinesCorpus, WholeDocumentRewritesReplaceOnlyTheLinesTheyChange) {
  const QList<CorpusFile> files = CorpusFiles();
  if (files.isEmpty()) GTEST_SKIP() << "no test corpus";
  // The commands' settings as a new installation has them.
  const Settings st;
  const Rewrite rewrites[] = {
      {"Remove comments",
       [&](const QString& t, const QString& lineEnd) {
         return WithLineEnds(RemoveCommentsText(t, st.preserveFirstLine == 1), lineEnd);
       }},
      {"Format indentation",
       [&](const QString& t, const QString& lineEnd) {
         FormatOptions o;
         o.indentLabels = st.indentLabels;
         o.indentComments = st.indentComments;
         o.tabSize = st.tabSize;
         o.useSpaces = st.useSpacesForTabs != 0;
         o.lineEnd = lineEnd;
         return FormatIndentationText(st.removeSmartQuotes == 1 ? AsciiText(t) : t, o);
       }},
      {"Remove blank lines",
       [](const QString& t, const QString& lineEnd) { return WithLineEnds(RemoveBlankLinesText(t), lineEnd); }},
  };
  constexpr int kRewrites = std::size(rewrites);
  const QString lineEnds[] = {QStringLiteral("\n"), QStringLiteral("\r\n")};
  int lines[2] = {}, blank = 0;
  int untouched[2][kRewrites] = {};
  for (const CorpusFile& f : files) {
    for (QStringView line : LineTexts(f.text)) blank += line.count(u' ') == line.size() ? 1 : 0;
    for (int e = 0; e < 2; ++e) {
      const QString text = WithLineEnds(f.text, lineEnds[e]);
      const QByteArray oldBytes = text.toUtf8();
      const std::string_view before(oldBytes.constData(), oldBytes.size());
      lines[e] += int(Lines(before).size());
      for (int r = 0; r < kRewrites; ++r) {
        SCOPED_TRACE(f.name.toStdString() + (e ? ", CR LF, " : ", LF, ") + rewrites[r].name);
        const QByteArray newBytes = rewrites[r].run(text, lineEnds[e]).toUtf8();
        const std::string_view after(newBytes.constData(), newBytes.size());
        const std::vector<LineEdit> edits = ChangedLines(before, after);
        for (std::size_t i = 0; i < edits.size(); ++i) {
          ASSERT_LE(edits[i].oldStart, edits[i].oldEnd);
          ASSERT_LE(edits[i].newStart, edits[i].newEnd);
          ASSERT_LE(edits[i].oldEnd, before.size());
          ASSERT_LE(edits[i].newEnd, after.size());
          if (i > 0) {
            ASSERT_LE(edits[i - 1].oldEnd, edits[i].oldStart) << "edits in order, none overlapping";
          }
        }
        const std::string applied = Apply(std::string(before), after, edits);
        ASSERT_TRUE(applied == after) << "the edits give another text, from byte " << FirstDifference(applied, after);
        untouched[e][r] += UntouchedLines(before, after, edits);
      }
      if (HasFailure()) return;
    }
  }
  // The line end changes no line's fate.
  EXPECT_EQ(lines[1], lines[0]);
  for (int r = 0; r < kRewrites; ++r) EXPECT_EQ(untouched[1][r], untouched[0][r]) << rewrites[r].name;
  // Removing the blank lines touches them alone.
  EXPECT_EQ(untouched[0][2], lines[0] - blank);
  std::printf("corpus %d files, %d lines (LF and CR LF alike): %s leaves %d lines untouched, %s %d, %s %d\n",
              int(files.size()), lines[0], rewrites[0].name, untouched[0][0], rewrites[1].name, untouched[0][1],
              rewrites[2].name, untouched[0][2]);
}

}  // namespace
}  // namespace vendle::test
