#include "editor/line_diff.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace vendle {
namespace {

// A line: its bytes with the line end, the length of that line end, and a
// hash of the whole to compare quickly.
struct Line {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t eol = 0;
  std::uint64_t hash = 0;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  lines.reserve(text.size() / 32 + 1);
  std::size_t start = 0;
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    if (c != '\n' && c != '\r') continue;
    std::size_t eol = 1;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      ++eol;
      h = (h ^ '\n') * 1099511628211ull;
    }
    lines.push_back({start, i + 1, eol, h});
    start = i + 1;
    h = 1469598103934665603ull;
  }
  if (start < text.size()) lines.push_back({start, text.size(), 0, h});
  return lines;
}

// How far ahead a kept line is looked for between two anchors: a run of
// changed lines with no kept line this near is replaced line for line.
constexpr std::size_t kLookAhead = 8;

class Differ {
 public:
  Differ(std::string_view before, std::string_view after)
      : a_(before), b_(after), old_(SplitLines(before)), new_(SplitLines(after)) {}

  std::vector<LineEdit> run() {
    // Lines that occur once on each side anchor the alignment (the longest
    // run of them in the same order); between two anchors, a bounded
    // look-ahead pairs the rest.
    std::size_t i = 0, j = 0;
    for (const auto& [ai, aj] : anchors()) {
      between(i, ai, j, aj);
      i = ai + 1, j = aj + 1;
    }
    between(i, old_.size(), j, new_.size());
    return std::move(edits_);
  }

 private:
  bool same(std::size_t i, std::size_t j) const {
    const Line& x = old_[i];
    const Line& y = new_[j];
    return x.hash == y.hash && x.end - x.start == y.end - y.start &&
           a_.substr(x.start, x.end - x.start) == b_.substr(y.start, y.end - y.start);
  }

  std::vector<std::pair<std::size_t, std::size_t>> anchors() const {
    // hash -> (count in old, count in new, the line in new)
    struct Seen {
      std::uint32_t inOld = 0, inNew = 0;
      std::size_t newLine = 0;
    };
    std::unordered_map<std::uint64_t, Seen> seen;
    seen.reserve(old_.size() + new_.size());
    for (const Line& l : old_) ++seen[l.hash].inOld;
    for (std::size_t j = 0; j < new_.size(); ++j) {
      Seen& s = seen[new_[j].hash];
      ++s.inNew;
      s.newLine = j;
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < old_.size(); ++i) {
      const Seen& s = seen.find(old_[i].hash)->second;
      if (s.inOld == 1 && s.inNew == 1 && same(i, s.newLine)) pairs.emplace_back(i, s.newLine);
    }
    // The longest run increasing in both (patience sorting).
    std::vector<std::size_t> tails, back(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      const auto at = std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                                       [&](std::size_t t, std::size_t j) { return pairs[t].second < j; });
      back[k] = at == tails.begin() ? SIZE_MAX : *(at - 1);
      if (at == tails.end())
        tails.push_back(k);
      else
        *at = k;
    }
    std::vector<std::pair<std::size_t, std::size_t>> chain(tails.size());
    for (std::size_t k = tails.empty() ? SIZE_MAX : tails.back(), n = chain.size(); k != SIZE_MAX; k = back[k])
      chain[--n] = pairs[k];
    return chain;
  }

  // Pairs old lines [i, n) with new lines [j, m).
  void between(std::size_t i, std::size_t n, std::size_t j, std::size_t m) {
    while (i < n || j < m) {
      if (i < n && j < m && same(i, j)) {
        ++i, ++j;
        continue;
      }
      const auto [di, dj] = nextKept(i, j, n, m);
      add(i, i + di, j, j + dj);
      i += di, j += dj;
    }
  }

  // The fewest lines to skip on each side to the next pair of equal lines,
  // preferring a pair followed by a second one (a lone blank line or END
  // IF is a weak sign of the same place).
  std::pair<std::size_t, std::size_t> nextKept(std::size_t i, std::size_t j, std::size_t n, std::size_t m) const {
    if (i >= n) return {0, m - j};
    if (j >= m) return {n - i, 0};
    std::pair<std::size_t, std::size_t> weak{0, 0};
    bool haveWeak = false;
    for (std::size_t k = 1; k <= 2 * kLookAhead && !haveWeak; ++k) {
      for (std::size_t di = std::min(k, kLookAhead);; --di) {
        const std::size_t dj = k - di;
        if (dj > kLookAhead) break;
        if (i + di < n && j + dj < m && same(i + di, j + dj)) {
          const bool confirmed = i + di + 1 >= n || j + dj + 1 >= m || same(i + di + 1, j + dj + 1);
          if (confirmed) return {di, dj};
          if (!haveWeak) weak = {di, dj}, haveWeak = true;
        }
        if (di == 0) break;
      }
    }
    if (haveWeak) return weak;
    // No kept line near: one line for one, and what one side has left over
    // at the end.
    return {1, 1};
  }

  // Old lines [i0, i1) become new lines [j0, j1).
  void add(std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1) {
    LineEdit e{lineStart(old_, a_, i0), lineStart(old_, a_, i1), lineStart(new_, b_, j0), lineStart(new_, b_, j1)};
    // Both sides end on a line with the same line end: that line end stays,
    // so the marks of the last old line stay with the last new one.
    if (i1 > i0 && j1 > j0) {
      const Line& x = old_[i1 - 1];
      const Line& y = new_[j1 - 1];
      if (x.eol > 0 && a_.substr(x.end - x.eol, x.eol) == b_.substr(y.end - y.eol, y.eol)) {
        e.oldEnd -= x.eol;
        e.newEnd -= y.eol;
      }
    }
    edits_.push_back(e);
  }

  static std::size_t lineStart(const std::vector<Line>& lines, std::string_view text, std::size_t i) {
    return i < lines.size() ? lines[i].start : text.size();
  }

  std::string_view a_, b_;
  std::vector<Line> old_, new_;
  std::vector<LineEdit> edits_;
};

}  // namespace

std::vector<LineEdit> ChangedLines(std::string_view before, std::string_view after) {
  return Differ(before, after).run();
}

}  // namespace vendle
