#include "tools/variable_report.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_lines.h"
#include "platform/text_trim.h"
#include "platform/text_values.h"

namespace vendle {
namespace {

constexpr int kLongLine = 100;  // "problem using internal editor"

// Pads with blanks to `n`, or cuts to `n`; a negative width is 0.
QString Lset(QStringView s, int n) {
  n = std::max(0, n);
  if (s.size() >= n) return s.first(n).toString();
  return s.toString() + QString(n - s.size(), u' ');
}

// Pads with blanks to `n` and never cuts: keys stay whole.
QString Pad(QStringView s, int n) {
  if (s.size() >= n) return s.toString();
  return s.toString() + QString(n - s.size(), u' ');
}

// `lower` (ASCII, lower case) is the lower-cased `w`; ASCII words are
// compared as they are, others lower-cased as QString does.
bool EqualsLower(QStringView w, QLatin1StringView lower) {
  for (const QChar c : w)
    if (c.unicode() >= 128) return w.toString().toLower() == lower;
  if (w.size() != lower.size()) return false;
  for (qsizetype i = 0; i < w.size(); ++i) {
    char16_t c = w[i].unicode();
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != lower[i].unicode()) return false;
  }
  return true;
}

// The lower-cased `s` starts with `lower`.
bool StartsLower(QStringView s, QLatin1StringView lower) {
  const qsizetype n = std::min(s.size(), lower.size());
  for (qsizetype i = 0; i < n; ++i)
    if (s[i].unicode() >= 128) return s.toString().toLower().startsWith(lower);
  return s.size() >= lower.size() && EqualsLower(s.first(lower.size()), lower);
}

// The letters of the one-letter escapes ("\\n", "\\q", ...), lower-cased.
bool IsEscapeLetter(char16_t c) { return std::u16string_view(u"abefnrqtv\\").find(c) != std::u16string_view::npos; }

bool OneOfLower(QStringView w, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* x) { return EqualsLower(w, QLatin1StringView(x)); });
}

// The first field (of a trimmed line) is DIM or CONST; most lines are told
// apart by their first letter.
bool IsDimOrConst(QStringView line) {
  if (line.isEmpty()) return false;
  if (const char16_t c = line[0].unicode(); c < 128 && !QStringView(u"cCdD").contains(QChar(c))) return false;
  return OneOfLower(SpaceField(line, 0), {"dim", "const"});
}

// Numbers are never names: "12", "00", "0.00", ".5", "&HFF", "&B101", "&O17".
bool IsNumberWord(QStringView w) {
  if (w.isEmpty()) return false;
  if (IsAsciiDigit(w[0])) return true;
  if (w.size() > 1 && w[0] == u'.' && IsAsciiDigit(w[1])) return true;
  if (w.size() > 1 && w[0] == u'&') {
    const QChar p = w[1].toLower();
    if (p == u'h' || p == u'b' || p == u'o') return true;
  }
  return ParseVal(w) != 0;
}

// A run of line numbers, each after a blank, an LF after every 16th.
struct LineList {
  QString text;
  int count = 0;
  void add(int line) {
    text += u' ';
    text += QString::number(line);
    if (++count % 16 == 0) text += u'\n';
  }
};

// The type column: "**" declared, "Fn" a routine, "Lbl" a label.
enum class Mark : quint8 { None, Declared, Routine, Label };

struct Row {
  QString key;  // as first written
  Mark mark = Mark::None;
  std::vector<int> lines;
  quint64 name = ~quint64(0);  // its scope's and word's numbers; none for a routine's own
  qsizetype split = -1;        // where the key's first backslash is
  int lastLine = 0;  // each pass adds its lines in ascending order
  int earlier = 0;   // how many of `lines` an earlier pass added (ascending)
};

enum class Scope { Global, Main, Routine };

struct Counts {
  int functions = 0, cfunctions = 0, csubs = 0, subs = 0, fonts = 0;
  int total() const { return functions + cfunctions + csubs + subs + fonts; }
};

// A row as the table lists it.
struct Listed {
  QString field;  // the first field
  QStringView mark;
  const int* numbers = nullptr;
  qsizetype count = 0;
  qsizetype length = 0;  // of the numbers written with a blank between
  QString folded;        // the sort key of a field not all ASCII
  int row = 0;
  bool ascii = true;
};

// The first non-empty field from the 2nd to the 19th, cut before its "(".
QStringView RoutineNameView(QStringView line) {
  for (int f = 1; f <= 18; ++f) {
    const QStringView field = SpaceField(line, f);
    if (field.isEmpty()) continue;
    const qsizetype bracket = field.indexOf(u'(');
    return bracket < 0 ? field : field.first(bracket);
  }
  return {};
}

// A line, trimmed, and whether it starts or ends a routine.
struct Line {
  QStringView text;
  bool start = false, end = false;
};

// Every line of the text, walked once for the passes that follow; a text
// without lines is one empty line.
std::vector<Line> LinesOf(QStringView text) {
  std::vector<Line> lines;
  ForEachLine(text, [&](const TextLine& l) {
    const QStringView t = TrimSpacesAndTabs(text.sliced(l.start, l.length));
    lines.push_back({t, IsSubOrFunctionStart(t), IsSubOrFunctionEnd(t)});
  });
  if (lines.empty()) lines.push_back({});
  return lines;
}

// Calls f(line, number) for every line, numbered from 1.
template <class F>
void EachLine(const std::vector<Line>& lines, F&& f) {
  for (std::size_t i = 0; i < lines.size(); ++i) f(lines[i], static_cast<int>(i + 1));
}

// Appends `s` padded with blanks to `n`, or cut to `n`, as Lset gives it.
void AppendLset(QString& out, QStringView s, qsizetype n) {
  n = std::max<qsizetype>(0, n);
  out += s.first(std::min(s.size(), n));
  if (s.size() < n) out.resize(out.size() + n - s.size(), u' ');
}

qsizetype DigitsOf(int n) {
  qsizetype digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// A line number (never negative) as QString::number writes it.
void AppendNumber(QString& out, int n) {
  char16_t digits[12];
  qsizetype at = std::size(digits);
  do {
    digits[--at] = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n > 0);
  out += QStringView(digits + at, std::ssize(digits) - at);
}

void AppendNumbers(QString& out, const int* numbers, qsizetype count) {
  for (qsizetype i = 0; i < count; ++i) {
    if (i > 0) out += u' ';
    AppendNumber(out, numbers[i]);
  }
}

// The sort key of a first field is its first `width` characters, padded
// with blanks, lower-cased as QString does; an ASCII field is lower-cased
// as its key is written, so only other fields keep a folded copy.
char16_t FoldedAt(const Listed& l, qsizetype i) {
  if (!l.ascii) return l.folded[i].unicode();
  if (i >= l.field.size()) return u' ';
  const char16_t c = l.field[i].unicode();
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}



// A word's number or a row's by a hash of its key, in open addressing:
// the owner tells keys of one hash apart. -1 is a free slot.
class HashSlots {
 public:
  HashSlots() : slots_(1024) {}
  // Calls same(n) for the numbers stored with `hash` until it holds: that
  // number, or -1 when none did.
  template <class Same>
  int find(quint32 hash, Same&& same) {
    for (at_ = hash & mask();; at_ = (at_ + 1) & mask()) {
      const Slot& s = slots_[at_];
      if (s.n < 0) return -1;
      if (s.hash == hash && same(s.n)) return s.n;
    }
  }
  // Stores `n` where the last find() ended, in place of what it found.
  void put(quint32 hash, int n) {
    const bool added = slots_[at_].n < 0;
    slots_[at_] = {hash, n};
    if (added && ++count_ * 2 > slots_.size()) grow();
  }

 private:
  struct Slot {
    quint32 hash = 0;
    int n = -1;
  };
  std::size_t mask() const { return slots_.size() - 1; }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.n < 0) continue;
      std::size_t i = s.hash & mask();
      while (slots_[i].n >= 0) i = (i + 1) & mask();
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  std::size_t count_ = 0, at_ = 0;
};

// Spreads the bits of a hash over the low ones the slots are picked by.
quint32 Mix(quint32 h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

constexpr quint32 kFnvBasis = 2166136261u, kFnvPrime = 16777619u;

// A number a name is not: "12", "&HFF", "#1", "#0" (any case).
bool IsNumberLike(QStringView w) {
  if (IsNumberWord(w)) return true;
  if (!w.startsWith(u'#')) return false;
  const QStringView rest = w.sliced(1);
  return rest == u"0" || IsNumberWord(rest);
}

// Numbers for texts equal but for letter case, from 0 in the order met.
// A text is found by its lower-cased copy in one buffer, without a string
// of its own per lookup; ASCII texts are lower-cased here, others as
// QString does.
class TextIds {
 public:
  // The number of `text`; `added` tells one met for the first time.
  int of(QStringView text, bool& added) {
    const qsizetype n = text.size();
    if (std::ssize(lower_) < n) lower_.resize(n);
    char16_t* d = lower_.data();
    quint32 h = kFnvBasis;
    for (qsizetype i = 0; i < n; ++i) {
      char16_t c = text[i].unicode();
      if (c >= 128) return ofLower(text.toString().toLower(), added);
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      d[i] = c;
      h = (h ^ c) * kFnvPrime;
    }
    return find(QStringView(d, n), h, added);
  }
  // The lower-cased text of a number (until the next text is added).
  QStringView lowerOf(int id) const { return QStringView(texts_.data() + spans_[id].at, spans_[id].length); }

 private:
  struct Span {
    std::size_t at = 0;
    qsizetype length = 0;
  };
  int ofLower(QStringView lower, bool& added) {
    quint32 h = kFnvBasis;
    for (const QChar c : lower) h = (h ^ c.unicode()) * kFnvPrime;
    return find(lower, h, added);
  }
  int find(QStringView lower, quint32 h, bool& added) {
    h = Mix(h);
    const int found = slots_.find(h, [&](int id) {
      const Span& s = spans_[id];
      if (s.length != lower.size()) return false;
      // Words are short: a loop of its own beats a call to memcmp.
      const char16_t* t = texts_.data() + s.at;
      for (qsizetype i = 0; i < s.length; ++i)
        if (t[i] != lower[i].unicode()) return false;
      return true;
    });
    added = found < 0;
    if (found >= 0) return found;
    const int id = static_cast<int>(spans_.size());
    spans_.push_back({texts_.size(), lower.size()});
    texts_.append(reinterpret_cast<const char16_t*>(lower.utf16()), lower.size());
    slots_.put(h, id);
    return id;
  }

  std::vector<Span> spans_;
  std::u16string texts_;  // every text lower-cased, one after the other
  HashSlots slots_;
  std::u16string lower_;  // the text being looked up, lower-cased
};

// What makes a word, the keywords, and every word met, once, with its
// number and what it is.
class Words {
 public:
  struct Word {
    bool keyword = false;
    bool routine = false;
    bool name = false;  // neither a keyword nor a number: a row's word
    // What the word does to the words after it, decided once per word.
    bool declares = false;   // DIM, LOCAL, CONST, STATIC
    bool skipsNext = false;  // TOUCH, GPS, CURSOR, SENSORFUSION, SPRITE: the next word is theirs
    bool aligns = false;     // TEXT, CAPTION: alignment words may follow
    bool alignment = false;  // CM, CT, ... RB
  };

  explicit Words(const ReportOptions& o) {
    const QString chars = o.wordCharacters + QStringLiteral("$&%!#");
    for (const QChar c : chars) {
      if (c.unicode() < 128) ascii_[c.unicode()] = true;
      else other_.append(c);
    }
    for (const QString& k : o.keywords.split(u' ', Qt::SkipEmptyParts)) keywords_.insert(k.toLower());
  }

  bool isWordChar(QChar c) const { return c.unicode() < 128 ? ascii_[c.unicode()] : other_.contains(c); }
  Word& operator[](int id) { return words_[id]; }

  // The number of a word, any case.
  int of(QStringView word) {
    bool added = false;
    const int id = ids_.of(word, added);
    if (added) words_.push_back(kindOf(ids_.lowerOf(id)));
    return id;
  }

 private:
  Word kindOf(QStringView lower) const {
    Word w;
    w.keyword = keywords_.contains(lower.toString());
    w.name = !w.keyword && !IsNumberLike(lower);
    w.declares = IsExactlyOneOf(lower, {u"dim", u"local", u"const", u"static"});
    w.skipsNext = IsExactlyOneOf(lower, {u"touch", u"gps", u"cursor", u"sensorfusion", u"sprite"});
    w.aligns = lower == u"text" || lower == u"caption";
    w.alignment = IsExactlyOneOf(lower, {u"cm", u"ct", u"cb", u"lt", u"lm", u"lb", u"rt", u"rm", u"rb"});
    return w;
  }

  bool ascii_[128] = {};
  QString other_;
  QSet<QString> keywords_;
  TextIds ids_;
  std::vector<Word> words_;
};

struct Prefix {
  QString name;         // the scope as last written
  QString text;         // its name padded to the scope column, and "\\ "
  qsizetype split = 0;  // where the backslash is
  int id = 0;           // the same for names equal but for letter case
};

// The report's rows: a routine's own, and a name's in its scope, with the
// lines that refer to it.
class Table {
 public:
  int scopeWidth = 7;
  int longestKey = 8;
  Prefix global;
  std::vector<Row> rows;

  // A name in a scope, by the two numbers they were given.
  static quint64 NameKey(int scope, int name) { return (quint64(quint32(scope)) << 32) | quint32(name); }
  int findName(int scope, int name) {
    const quint64 key = NameKey(scope, name);
    return names_.find(HashOf(key), [&](int row) { return rows[row].name == key; });
  }
  // A row for a name that has none in its scope yet.
  int addRow(const Prefix& scope, QStringView word, quint64 nameKey, Mark mark, int line) {
    QString key;
    key.reserve(scope.text.size() + word.size());
    key += scope.text;
    key += word;
    const int row = static_cast<int>(rows.size());
    const quint32 hash = HashOf(nameKey);
    names_.find(hash, [&](int r) { return rows[r].name == nameKey; });
    Row r{key, mark, {line}};
    r.lastLine = line;
    r.name = nameKey;
    r.split = scope.split;
    rows.push_back(std::move(r));
    names_.put(hash, row);
    longestKey = std::max(longestKey, static_cast<int>(key.size()));
    return row;
  }
  // A line is in a row's list once (as a whole number).
  void addLine(int row, int line) {
    Row& r = rows[row];
    if (r.lastLine == line) return;
    const auto first = r.lines.cbegin(), last = first + r.earlier;
    if (std::binary_search(first, last, line)) return;
    r.lines.push_back(line);
    r.lastLine = line;
  }
  // A new pass starts: its lines may come again below the earlier ones.
  void startPass() {
    for (Row& r : rows) {
      r.earlier = static_cast<int>(r.lines.size());
      r.lastLine = 0;
    }
  }
  // The number of a scope, by its name in any case.
  int scopeOf(QStringView name) {
    bool added = false;
    const int id = scopeIds_.of(name, added);
    if (added) prefixes_.emplace_back();
    return id;
  }
  // The prefix of a scope's rows, written as `name` is.
  Prefix prefixOf(QStringView name) {
    const int id = scopeOf(name);
    Prefix& p = prefixes_[id];
    if (p.text.isEmpty() || p.name != name) {
      p.name = name.toString();
      p.text = Pad(name, scopeWidth) + QStringLiteral("\\ ");
      p.split = p.text.indexOf(u'\\');
      p.id = id;
    }
    return p;
  }
  // A routine's own row, by its scope's number; -1 before it has one.
  int& routineRow(int scope) {
    if (std::ssize(routineRows_) <= scope) routineRows_.resize(scope + 1, -1);
    return routineRows_[scope];
  }

 private:
  static quint32 HashOf(quint64 k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<quint32>(k ^ (k >> 33));
  }
  HashSlots names_;  // scope and name -> row
  TextIds scopeIds_;
  std::vector<Prefix> prefixes_;  // by the scope's number
  std::vector<int> routineRows_;  // by the scope's number
};

// What the scan finds besides the names: the routine counts and the lines
// to look at.
struct Findings {
  LineList brackets, quotes, escapes, badEscapes;
  int lineCount = 0;
  Counts counts;
  QString longLines;
};

// The scan of one line: the word being read, and what the words before it
// on the line decided for the words after them.
struct LineScan {
  QStringView word;  // the word being completed, in the line
  Mark mark = Mark::None, startMark = Mark::None;
  bool skipNext = false, align = false;

  void start(bool header) {
    word = {};
    startMark = mark = header ? Mark::Declared : Mark::None;
    skipNext = align = false;
  }
};

class Report {
 public:
  explicit Report(const ReportOptions& o) : words_(o) {}

  QString build(QStringView text, const ReportOptions& o);

 private:
  void findRoutines(const std::vector<Line>& lines);
  void scanScopes(const std::vector<Line>& lines);
  bool countRoutine(QStringView line);
  std::vector<Listed> listRows() const;
  void writeTable(QString& out, const std::vector<Listed>& listed) const;
  void writeSummary(QString& out, qsizetype listed) const;
  void scanLine(QStringView line, Scope scope, const Prefix& scopePrefix, int number, bool header);
  void completeWord(QChar by, QStringView line, Scope scope, const Prefix& scopePrefix, int number, bool header);

  Words words_;
  Table table_;
  Findings found_;
  LineScan line_;
};

void Report::completeWord(QChar by, QStringView line, Scope scope, const Prefix& scopePrefix, int number,
                          bool header) {
  const QStringView word = line_.word;
  const int id = words_.of(word);
  const Words::Word info = words_[id];
  if (info.declares) {
    if (scope != Scope::Global) line_.mark = Mark::Declared;
  } else if (info.routine) {
    line_.mark = Mark::Routine;
  }
  if (line_.skipNext) {
    line_.skipNext = false;
  } else if (line_.align && info.alignment) {
  } else {
    if (info.name) {
      const quint64 own = Table::NameKey(scopePrefix.id, id);
      int row = table_.findName(scopePrefix.id, id);
      if (line_.mark == Mark::Declared || header) {
        if (row < 0 && scope != Scope::Main) row = table_.addRow(scopePrefix, word, own, line_.mark, number);
        else if (row >= 0) table_.addLine(row, number);
        if (row >= 0 && table_.rows[row].mark == Mark::None) table_.rows[row].mark = line_.mark;
      } else {
        if (row < 0) row = table_.findName(table_.global.id, id);
        if (row < 0) {
          row = table_.addRow(scopePrefix, word, own, line_.mark, number);
        } else {
          table_.addLine(row, number);
          if (table_.rows[row].mark == Mark::None) table_.rows[row].mark = line_.mark;
        }
      }
      if (row >= 0 && by == u':' && line.size() > word.size() && line[word.size()] == u':' && line.startsWith(word))
        table_.rows[row].mark = Mark::Label;
    }
    if (info.skipsNext) line_.skipNext = true;
    else if (info.aligns) line_.align = true;
  }
  if (line_.mark == Mark::Routine) line_.mark = line_.startMark;
}

void Report::scanLine(QStringView line, Scope scope, const Prefix& scopePrefix, int number, bool header) {
  enum class Esc { None, Seen, Hex, Dec } esc = Esc::None;
  int escCount = 0, depth = 0;
  bool inString = false, escapeSeen = false, badEscape = false;
  line_.start(header);
  // The word being read is a stretch of the line: where it starts, how long.
  qsizetype wordStart = 0, wordLength = 0;
  auto word = [&] { return line.sliced(wordStart, wordLength); };
  // REM opens a remark like the apostrophe: the scan ends there.
  auto isRemark = [&] {
    if (wordLength != 3) return false;
    const QStringView w = word();
    // An ASCII word is lower-cased by hand; others are folded as before.
    if (w[0].unicode() < 128 && w[1].unicode() < 128 && w[2].unicode() < 128)
      return EqualsLower(w, QLatin1StringView("rem"));
    return w.compare(u"rem", Qt::CaseInsensitive) == 0;
  };
  auto complete = [&](QChar by) {
    line_.word = word();
    completeWord(by, line, scope, scopePrefix, number, header);
    wordLength = 0;
  };
  // The line is scanned with one blank after it.
  for (qsizetype at = 0; at <= line.size(); ++at) {
    const QChar c = at < line.size() ? line[at] : QChar(u' ');
    if (c == u'"') {
      // An opening quote ends the word before it.
      if (!inString && wordLength > 0) {
        if (isRemark()) break;
        complete(c);
      }
      inString = !inString;
      if (esc == Esc::Seen) badEscape = true;
      esc = Esc::None;
      escCount = 0;
      continue;
    }
    if (inString) {
      // No character beyond ASCII lower-cases to one an escape takes.
      char16_t l = c.unicode();
      if (l >= u'A' && l <= u'Z') l = static_cast<char16_t>(l - u'A' + u'a');
      else if (l >= 128) l = 0;
      switch (esc) {
        case Esc::None:
          if (l == u'\\') esc = Esc::Seen;
          break;
        case Esc::Seen:
          if (IsEscapeLetter(l)) {
            escapeSeen = true;
            esc = Esc::None;
          } else if (l == u'&') {
            esc = Esc::Hex;
            escCount = 1;
          } else if (IsAsciiDigit(l)) {
            esc = Esc::Dec;
            escCount = 1;
          } else {
            badEscape = true;
          }
          break;
        case Esc::Hex:
        case Esc::Dec: {
          const bool match = IsAsciiDigit(l) || (esc == Esc::Hex && l >= u'a' && l <= u'f');
          if (!match) {
            badEscape = true;
            esc = Esc::None;
          } else if (++escCount == 3) {
            escapeSeen = true;
            esc = Esc::None;
          }
          break;
        }
      }
      continue;
    }
    if (c == u'\'') break;
    if (words_.isWordChar(c)) {
      // The blank after the line ends no word that takes blanks in.
      if (at == line.size()) break;
      if (wordLength++ == 0) wordStart = at;
      continue;
    }
    if (isRemark()) break;
    if (c == u'(') ++depth;
    else if (c == u')') --depth;
    if (wordLength > 0) complete(c);
  }
  if (scope == Scope::Global) return;
  if (inString) found_.quotes.add(number);
  if (depth != 0) found_.brackets.add(number);
  if (escapeSeen) found_.escapes.add(number);
  if (badEscape) found_.badEscapes.add(number);
}

// The scope column's width, every routine's own row, and the globals:
// names declared outside the routines, or by DIM inside them.
void Report::findRoutines(const std::vector<Line>& lines) {
  found_.lineCount = static_cast<int>(lines.size());
  for (const Line& l : lines)
    if (l.start) table_.scopeWidth = std::max(table_.scopeWidth, static_cast<int>(RoutineNameView(l.text).size()));
  table_.global = table_.prefixOf(u" Global");
  bool inside = false;
  EachLine(lines, [&](const Line& l, int number) {
    const QStringView line = l.text;
    if (l.start) {
      // A routine's own row; the same routine again adds its line to it.
      const QStringView name = RoutineNameView(line);
      if (int& row = table_.routineRow(table_.scopeOf(name)); row >= 0) {
        table_.addLine(row, number);
      } else {
        const QString key = Pad(name, table_.scopeWidth) + u'\\';
        Row r{key, Mark::Routine, {number}};
        r.lastLine = number;
        r.split = key.indexOf(u'\\');
        row = static_cast<int>(table_.rows.size());
        table_.rows.push_back(std::move(r));
      }
      words_[words_.of(name)].routine = true;
      inside = true;
    } else if (l.end) {
      inside = false;
    } else if (inside ? StartsLower(line, QLatin1StringView("dim ")) : IsDimOrConst(line)) {
      scanLine(line, Scope::Global, table_.global, number, false);
    }
  });
}

// Every line in its scope, the main program's or its routine's; the
// routines are counted and the long lines kept on the way. The lines of a
// CSUB, CFUNCTION or DEFINEFONT after its header are data, not code.
void Report::scanScopes(const std::vector<Line>& lines) {
  table_.startPass();
  const Prefix mainPrefix = table_.prefixOf(u"!");
  Prefix scopePrefix = mainPrefix;
  Scope scope = Scope::Main;
  bool skipBody = false, data = false;
  EachLine(lines, [&](const Line& l, int number) {
    const QStringView line = l.text;
    if (line.size() > kLongLine)
      found_.longLines += QString::number(number) + u'(' + QString::number(line.size()) + QStringLiteral(") ");
    if (line.isEmpty() || line.startsWith(u'\'')) return;
    if (number == 1 && line.startsWith(u"#!")) return;  // the interpreter of a script
    if (data) skipBody = true;
    if (countRoutine(line)) data = true;
    bool header = false;
    if (l.start) {
      scopePrefix = table_.prefixOf(RoutineNameView(line));
      scope = Scope::Routine;
      header = true;
    }
    if (l.end) {
      scopePrefix = mainPrefix;
      scope = Scope::Main;
      skipBody = data = false;
      return;
    }
    if (!skipBody) scanLine(line, scope, scopePrefix, number, header);
  });
}

// Counts the routine a line starts; true for one whose body is data.
bool Report::countRoutine(QStringView line) {
  if (line.isEmpty()) return false;
  // An ASCII first letter decides which of the words may follow; any
  // other is lower-cased with the line.
  const char16_t c = line[0].unicode();
  const auto may = [c](char16_t first) { return c >= 128 || (c | 0x20) == first; };
  if (may(u's') && StartsLower(line, QLatin1StringView("sub "))) {
    ++found_.counts.subs;
  } else if (may(u'f') && StartsLower(line, QLatin1StringView("function "))) {
    ++found_.counts.functions;
  } else if (may(u'c') && StartsLower(line, QLatin1StringView("cfunction "))) {
    ++found_.counts.cfunctions;
    return true;
  } else if (may(u'c') && StartsLower(line, QLatin1StringView("csub "))) {
    ++found_.counts.csubs;
    return true;
  } else if (may(u'd') && StartsLower(line, QLatin1StringView("definefont "))) {
    ++found_.counts.fonts;
    return true;
  }
  return false;
}

// The rows as the table lists them: a routine's own row with its first
// line only, the type column's text, sorted by the first field (ties in
// row order).
std::vector<Listed> Report::listRows() const {
  std::vector<Listed> listed;
  listed.reserve(table_.rows.size());
  const qsizetype width = table_.longestKey + 2;
  for (int r = 0; r < static_cast<int>(table_.rows.size()); ++r) {
    const Row& row = table_.rows[r];
    const qsizetype bs = row.split;
    const QStringView before = bs < 0 ? QStringView(row.key) : QStringView(row.key).first(bs);
    const QStringView after = bs < 0 ? QStringView() : QStringView(row.key).sliced(bs + 1);
    Listed l;
    l.row = r;
    l.field = row.key;
    l.numbers = row.lines.data();
    l.count = row.lines.size();
    // Strings of different lengths never compare equal ignoring case.
    const QStringView scope = TrimSpaces(before), name = TrimSpaces(after);
    if (bs >= 0 && scope.size() == name.size() && scope.compare(name, Qt::CaseInsensitive) == 0) {
      l.field = before.toString() + QStringLiteral("     ");
      l.count = std::min<qsizetype>(l.count, 1);
    }
    switch (row.mark) {
      case Mark::None: l.mark = scope != u"Global" ? u"***" : u""; break;
      case Mark::Declared: l.mark = u"  "; break;
      case Mark::Routine: l.mark = u"Fn"; break;
      case Mark::Label: l.mark = u"Lbl"; break;
    }
    l.length = std::max<qsizetype>(0, l.count - 1);
    for (qsizetype i = 0; i < l.count; ++i) l.length += DigitsOf(l.numbers[i]);
    l.ascii = QtPrivate::isAscii(QStringView(l.field));
    if (!l.ascii) l.folded = Lset(l.field, static_cast<int>(width)).toLower();
    listed.push_back(std::move(l));
  }
  // Their order is sorted, not the rows themselves: a row is large to move.
  // Each sort key is written out once, side by side in one buffer: the
  // sort compares them as plain runs of code units.
  // A code unit is written as two bytes, high first, so that comparing the
  // bytes compares the code units.
  std::vector<std::size_t> keyAt(listed.size() + 1);
  for (std::size_t i = 0; i < listed.size(); ++i)
    keyAt[i + 1] = keyAt[i] + 2 * static_cast<std::size_t>(listed[i].ascii ? width : listed[i].folded.size());
  std::string keys(keyAt.back(), '\0');
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const Listed& l = listed[i];
    char* at = keys.data() + keyAt[i];
    const qsizetype n = l.ascii ? width : l.folded.size();
    for (qsizetype k = 0; k < n; ++k) {
      const char16_t c = FoldedAt(l, k);
      *at++ = static_cast<char>(c >> 8);
      *at++ = static_cast<char>(c & 0xFF);
    }
  }
  const auto keyOf = [&](int i) { return std::string_view(keys.data() + keyAt[i], keyAt[i + 1] - keyAt[i]); };
  std::vector<int> order(listed.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&keyOf](int a, int b) {
    const int c = keyOf(a).compare(keyOf(b));
    return c != 0 ? c < 0 : a < b;
  });
  std::vector<Listed> sorted;
  sorted.reserve(listed.size());
  for (const int i : order) sorted.push_back(std::move(listed[i]));
  return sorted;
}

// The table. A row's numbers start behind its name and type columns, and a
// row longer than a line is broken at a blank among its numbers: the first
// blank from the break column on, so every piece makes progress. When the
// numbers start past the break column no piece could be short: no break.
void Report::writeTable(QString& out, const std::vector<Listed>& listed) const {
  const int lk = table_.longestKey;
  AppendLset(out, u"Scope", table_.scopeWidth);
  AppendLset(out, u"Variable", lk - table_.scopeWidth + 2);
  out += u"Type   Referred To in line:";
  const qsizetype lead = lk + 10;  // the line end and the columns, or a continuation's indentation
  const qsizetype breakFrom = kLongLine - 6;
  const bool wrap = lead <= breakFrom;
  for (const Listed& l : listed) {
    out += u'\n';
    AppendLset(out, l.field, lk + 2);
    AppendLset(out, l.mark, 7);
    const int* numbers = l.numbers;
    qsizetype count = l.count, rest = l.length;
    while (wrap && lead + rest > kLongLine) {
      // The piece ends at the first blank at `breakFrom - lead` or later.
      qsizetype piece = 0, last = 0;
      for (; last + 1 < count; ++last) {
        piece += DigitsOf(numbers[last]);
        if (piece >= breakFrom - lead) break;
        ++piece;
      }
      if (last + 1 >= count) break;
      AppendNumbers(out, numbers, last + 1);
      out += u'\n';
      out.resize(out.size() + lead - 1, u' ');
      numbers += last + 1;
      count -= last + 1;
      rest -= piece + 1;
    }
    AppendNumbers(out, numbers, count);
  }
}

// The counts, and the lines with unpaired brackets or quotes, with escape
// sequences, or longer than the internal editor takes.
void Report::writeSummary(QString& out, qsizetype listed) const {
  out += QStringLiteral("Lines of code: ") + QString::number(found_.lineCount) + QStringLiteral(", Total variables: ") +
         QString::number(listed) + QStringLiteral("\r\n\r\n");
  const std::pair<const char16_t*, int> counts[] = {
      {u"Functions:   ", found_.counts.functions}, {u"\r\nCFunctions:  ", found_.counts.cfunctions},
      {u"\r\nCsubs:       ", found_.counts.csubs},  {u"\r\nSubroutines: ", found_.counts.subs},
      {u"\r\nFonts:       ", found_.counts.fonts},  {u"\r\nTotal:       ", found_.counts.total()},
      {u"\r\nVariables:   ", static_cast<int>(table_.rows.size()) - found_.counts.total()}};
  for (const auto& [title, n] : counts) {
    out += QStringView(title);
    out += QString::number(n);
  }
  out += QStringLiteral("\r\n");
  const std::pair<const char16_t*, const LineList*> lists[] = {
      {u"\r\nLines with unpaired brackets:\r\n", &found_.brackets},
      {u"\r\nLines with unpaired quotes:\r\n", &found_.quotes},
      {u"\r\nLines with escape sequences:\r\n", &found_.escapes},
      {u"\r\nLines with bad escape sequences:\r\n", &found_.badEscapes},
  };
  for (const auto& [title, list] : lists) {
    if (list->count == 0) continue;
    out += QStringView(title);
    out += list->text;
    out += QStringLiteral("\r\n");
  }
  if (found_.longLines.isEmpty()) return;
  out += QStringLiteral("\r\nLines longer than ") + QString::number(kLongLine) +
         QStringLiteral(" characters (problem using internal editor):\r\n");
  QStringView rest = found_.longLines;
  while (rest.size() > kLongLine) {
    const qsizetype blank = rest.indexOf(u' ', 89);
    if (blank < 0) break;
    out += TrimSpaces(rest.first(blank + 1));
    out += QStringLiteral("\r\n");
    rest = rest.sliced(blank + 1);
  }
  out += TrimSpaces(rest);
  out += QStringLiteral("\r\n");
}

QString Report::build(QStringView text, const ReportOptions& o) {
  {
    const std::vector<Line> lines = LinesOf(text);
    findRoutines(lines);
    scanScopes(lines);
  }
  const std::vector<Listed> listed = listRows();
  // The time line comes first but is written last, once the report is
  // built; room for it is kept in front ("Time taken ", 20 digits, "mS\r\n").
  constexpr qsizetype kTimeRoom = 40;
  qsizetype size = kTimeRoom + 1024 + found_.longLines.size() * 2 + found_.brackets.text.size() + found_.quotes.text.size() +
                   found_.escapes.text.size() + found_.badEscapes.text.size();
  // A row breaks after at least the break column less its lead, and each
  // piece after the first starts with the lead again.
  const qsizetype lead = table_.longestKey + 10, breakFrom = kLongLine - 6;
  for (const Listed& l : listed) {
    size += lead + l.length + 1;
    if (lead <= breakFrom) size += l.length / (breakFrom - lead + 1) * lead;
  }
  QString out;
  out.reserve(size);
  out.resize(kTimeRoom, u' ');
  writeSummary(out, static_cast<qsizetype>(listed.size()));
  out += QStringLiteral("\r\n");
  writeTable(out, listed);
  out += QStringLiteral("\r\n");
  const QString time = QStringLiteral("Time taken ") + QString::number(o.elapsedMs ? o.elapsedMs() : 0) +
                       QStringLiteral("mS\r\n");
  out.remove(0, kTimeRoom - time.size());
  std::copy(time.cbegin(), time.cend(), out.begin());
  return out;
}

}  // namespace

bool IsSubOrFunctionStart(QStringView line) {
  // Most lines are told apart by their first letter.
  if (line.isEmpty()) return false;
  if (const char16_t c = line[0].unicode(); c < 128 && (c | 0x20) != u'c' && (c | 0x20) != u'f' && (c | 0x20) != u's')
    return false;
  return OneOfLower(SpaceField(line, 0), {"function", "cfunction", "sub", "csub"});
}

bool IsSubOrFunctionEnd(QStringView line) {
  if (line.isEmpty()) return false;
  if (const char16_t c = line[0].unicode(); c < 128 && (c | 0x20) != u'e') return false;
  if (!StartsLower(line, QLatin1StringView("end "))) return false;
  for (int f : {1, 2})
    if (OneOfLower(SpaceField(line, f), {"function", "cfunction", "sub", "csub", "definefont"})) return true;
  return false;
}

QString RoutineNameOf(QStringView line) { return RoutineNameView(line).toString(); }

QString VariableReportText(QStringView text, const ReportOptions& options) {
  Report report(options);
  return report.build(text, options);
}

}  // namespace vendle
