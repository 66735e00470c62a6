// The two forms of an ATTiny program and the conversion between them:
// numbered (keywords written out, tokens apart, lines step, 2 x step, ...
// right-aligned in four columns) and crunched (lines 1, 2, 3 ..., keywords
// abbreviated, PRINT as "?", no blanks, upper case). String literals, comments
// after an apostrophe and the text after REM pass through unchanged. All texts
// are UTF-16.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "editor/syntax_data.h"

namespace vendle {

// Upper-case words, each with a text, found by the slot of the word's hash:
// a slot holds a word or two, so a lookup compares them and hashes nothing
// again (it is made for every character of a program).
class AtTinyWords {
 public:
  static constexpr std::size_t kSlots = 4096;
  // The slot hash a character at a time: the hash of the empty word, a
  // character (in upper case) added to it, and the slot of the hash.
  static constexpr std::size_t kHashStart = 2166136261u;
  static constexpr std::size_t HashWith(std::size_t h, QChar upper) { return (h ^ upper.unicode()) * 16777619u; }
  static constexpr std::size_t SlotOfHash(std::size_t h) { return (h ^ (h >> 12)) % kSlots; }
  static std::size_t SlotOf(QStringView upper);

  AtTinyWords() : first_(kSlots, -1) {}
  // The first text given for a word stays.
  void insert(const QString& upper, const QString& text);
  // The text of `word` read in upper case a character at a time
  // (QChar::toUpper), `slot` the slot of that; null when it is not there.
  const QString* find(QStringView word, std::size_t slot) const;
  // The text of a word given in upper case, as it is.
  const QString* findUpper(QStringView upper) const;

 private:
  struct Entry {
    QString word, text;
    int next = -1;  // the next entry of the slot
  };
  std::vector<int> first_;  // the first entry of each slot
  std::vector<Entry> entries_;
};

// The keyword facts of the dialect, made once per run from its keyword list
// (" w1 w2 ... ", in the order of the syntax file) and its abbreviations.
struct AtTinyDialect {
  AtTinyWords keywords;         // upper case
  AtTinyWords firstWithPrefix;  // upper-case prefix -> first keyword in list order starting with it
  AtTinyWords abbreviations;    // upper-case keyword -> abbreviation ("GOS.")
  qsizetype longestKeyword = 0;

  static AtTinyDialect From(QStringView keywordList, const std::vector<AtTinyAbbreviation>& abbreviations);
  bool isKeyword(QStringView word) const;
};

enum class AtTinyForm { Crunched, Numbered };

// A jump to a line the program does not have: renumbered, its number may
// become that of a line that is there.
struct AtTinyMissingTarget {
  int line = 0;    // the 1-based line of the first such jump; 0 when none
  QString target;  // its number as written
};

// The whole program converted to `form`; every line ends with LF. The
// empty text gives one (empty) line. A first line starting with "#!" stays
// first as it is and gets no number. A step below 1 acts as 10. A target
// that names no line stays as written; `missing` gets the first.
QString ConvertAtTinyProgram(QStringView text, AtTinyForm form, qint64 step, const AtTinyDialect& dialect,
                             AtTinyMissingTarget* missing = nullptr);

// The number typed at the start of the line after `line`: its leading
// decimal number (0 without one) plus `step` (below 1: 10), right-aligned in
// four columns and followed by a blank. Longer numbers are written whole.
QString NextAtTinyLineNumber(QStringView line, qint64 step);

// The step the numbering uses for a "Line number step" setting.
qint64 EffectiveLineNumberStep(qint64 setting);

}  // namespace vendle
