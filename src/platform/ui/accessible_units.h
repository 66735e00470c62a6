// Units of text for assistive tools (a word, a sentence, a line), shared
// by every text the program reads to them: what comes before and after a
// unit follows from the unit at an offset, one rule for all. Offsets are of
// whatever kind the caller's `unitAt` counts.
#pragma once

#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace vendle {

// The unit of `kind` around UTF-16 offset `at` of `text`, as the toolkit's
// boundary finder cuts it; at the end, the last unit.
inline std::pair<int, int> FinderUnitAt(QTextBoundaryFinder::BoundaryType kind, const QString& text, int at) {
  QTextBoundaryFinder finder(kind, text);
  int from = 0;
  int to = int(text.size());
  for (int b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary()) {
    if (b > at || b >= text.size()) {
      to = b;
      break;
    }
    from = b;
  }
  return {from, to};
}

// The unit that ends where the unit at `offset` starts (empty at the start).
// `stepBack(pos)` is the offset just before `pos` for that kind of unit.
template <class Pos, class UnitAt, class StepBack>
std::pair<Pos, Pos> UnitBefore(Pos offset, UnitAt unitAt, StepBack stepBack) {
  const Pos a = unitAt(offset).first;
  if (a <= 0) return {0, 0};
  const auto [c, d] = unitAt(stepBack(a));
  return {std::min<Pos>(c, a), std::min<Pos>(d, a)};
}

// The unit that starts where the unit at `offset` ends (empty at the end).
template <class Pos, class UnitAt>
std::pair<Pos, Pos> UnitAfter(Pos offset, Pos length, UnitAt unitAt) {
  const Pos b = unitAt(offset).second;
  if (b >= length) return {length, length};
  const auto [c, d] = unitAt(b);
  return {std::max<Pos>(c, b), std::max<Pos>(d, b)};
}

}  // namespace vendle
