// The lines a rewrite of a whole text changes: the replacements that turn
// one text into the other while every line whose text (and line end) stays
// is left alone, so what the editor keeps per line (bookmarks, folds,
// change marks) stays on it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vendle {

// Bytes [oldStart, oldEnd) of the old text become bytes [newStart, newEnd)
// of the new one.
struct LineEdit {
  std::size_t oldStart = 0;
  std::size_t oldEnd = 0;
  std::size_t newStart = 0;
  std::size_t newEnd = 0;
};

// The edits from the first to the last, none overlapping; applied from the
// last to the first, each to the old text's positions, they give `after`.
// Lines end with LF, CR LF or CR. A run of changed lines ends at a kept line
// (or the end), and a changed line's own line end is not replaced when the
// new line has the same one, so its marks stay on it. Looks ahead a bounded
// number of lines for the next kept line: linear in the texts' length.
std::vector<LineEdit> ChangedLines(std::string_view before, std::string_view after);

}  // namespace vendle
