// Numbering and crunching ATTiny programs. Each line runs through a token
// step (keywords written out and set apart), a blank step (runs of blanks
// shrink, no blank before ; / + - *), the target step (the numbers after
// GOTO, GOSUB, THEN, ELSE and RESTORE follow their lines) and, for the
// crunched form, the crunch step. The steps work on pieces of the line:
// program text, and the protected pieces (string literals, a comment, the
// text after REM) that every step passes through as they are.
#include "tools/attiny_numbering.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <string>

#include "platform/text_lines.h"
#include "platform/text_trim.h"

namespace vendle {
namespace {

constexpr qint64 kDefaultStep = 10;

struct Piece {
  QString text;
  bool code = true;
};
using Pieces = std::vector<Piece>;

bool IsTokenSeparator(QChar c) {
  switch (c.unicode()) {
    case u'-': case u'+': case u'*': case u'/': case u'=': case u'>': case u'<': case u';': case u':': case u' ':
      return true;
    default:
      return IsAsciiDigit(c);
  }
}

// The value of a leading run of decimal digits; -1 when it is too long to
// be a line number of any program.
qint64 DigitValue(QStringView digits) {
  if (digits.size() > 18) return -1;
  qint64 v = 0;
  for (QChar c : digits) v = v * 10 + (c.unicode() - u'0');
  return v;
}

qsizetype DigitRun(QStringView s) {
  qsizetype n = 0;
  while (n < s.size() && IsAsciiDigit(s[n])) ++n;
  return n;
}

// QChar::toUpper, without the call for ASCII (asked for every character).
QChar UpperOf(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return u >= u'a' && u <= u'z' ? QChar(char16_t(u - (u'a' - u'A'))) : c;
  return c.toUpper();
}

// QString::toUpper into `out`, whose room is kept from word to word.
const QString& ToUpper(QStringView s, QString& out) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return out = s.toString().toUpper();  // "ß" is "SS"
  out.resize(s.size());
  QChar* o = out.data();
  for (QChar c : s) *o++ = UpperOf(c);
  return out;
}

// Whether the token step reads a word (of word characters) as a keyword:
// REM, or a word of the list; `hash` is the slot hash of its upper case.
bool IsRem(QStringView word) {
  return word.size() == 3 && UpperOf(word[0]) == u'R' && UpperOf(word[1]) == u'E' && UpperOf(word[2]) == u'M';
}
bool IsKeywordWord(const AtTinyDialect& d, QStringView word, std::size_t hash) {
  return IsRem(word) || d.keywords.find(word, AtTinyWords::SlotOfHash(hash));
}

// The slot of a word read in upper case a character at a time.
std::size_t SlotOfWord(QStringView word) {
  std::size_t h = AtTinyWords::kHashStart;
  for (QChar c : word) h = AtTinyWords::HashWith(h, UpperOf(c));
  return AtTinyWords::SlotOfHash(h);
}

// A character the token step adds to the word it reads.
bool IsTokenWordCharacter(QChar c) {
  return !IsTokenSeparator(c) && c != u'"' && c != u'\'' && c != u'?' && c != u'.';
}

// The pieces of a line, as the numbering keeps them.
class PieceWriter {
 public:
  void add(QChar c) { out_.push_back(c.unicode()); }
  void add(QStringView s) { out_.append(s.utf16(), std::size_t(s.size())); }
  bool endsWithBlank() const { return !out_.empty() && out_.back() == u' '; }
  void protect(QStringView text) {
    pieces_.push_back({written(), true});
    pieces_.push_back({text.toString(), false});
    out_.clear();
  }
  void finish() {
    if (!out_.empty() || pieces_.empty()) pieces_.push_back({written(), true});
    out_.clear();
    // The line's own ends lose their blanks; a protected piece is kept whole.
    if (pieces_.front().code) {
      QString& t = pieces_.front().text;
      qsizetype b = 0;
      while (b < t.size() && t[b] == u' ') ++b;
      t.remove(0, b);
    }
    if (pieces_.back().code) {
      QString& t = pieces_.back().text;
      while (t.endsWith(u' ')) t.chop(1);
    }
  }
  Pieces take() { return std::move(pieces_); }

 private:
  QString written() const {
    return out_.empty() ? QString() : QString(reinterpret_cast<const QChar*>(out_.data()), qsizetype(out_.size()));
  }

  Pieces pieces_;
  std::u16string out_;  // appended to a character at a time
};

bool IsSqueezedByBlankStep(QChar c) {
  return c == u' ' || c == u';' || c == u'/' || c == u'+' || c == u'-' || c == u'*';
}

// What the numbering reads in a line: the pieces as PieceWriter gives them,
// through the blank step, the program pieces in upper case, one after the
// other. Written as the token step goes, into one buffer kept from line to
// line, for the crunch's many short readings. A program piece holding a
// character past ASCII is not read here (`ascii()` turns false): its upper
// case is the string's, not the characters'.
class ReadingWriter {
 public:
  void start() {
    r_.resize(0);
    pieceStart_ = 0;
    rawEmpty_ = true;
    last_ = QChar();
    leading_ = true;
    protected_ = false;
    ascii_ = true;
  }
  void add(QChar c) {
    const bool afterBlank = !rawEmpty_ && last_ == u' ';
    rawEmpty_ = false;
    last_ = c;
    // The line's leading blanks are dropped before the blank step.
    if (leading_) {
      if (c == u' ') return;
      leading_ = false;
    }
    if (afterBlank && IsSqueezedByBlankStep(c) && r_.size() > pieceStart_) r_.pop_back();
    const char16_t u = c.unicode();
    if (u >= 0x80) ascii_ = false;
    r_.push_back(u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u);
  }
  void add(QStringView s) {
    for (QChar c : s) add(c);
  }
  bool endsWithBlank() const { return !rawEmpty_ && last_ == u' '; }
  void protect(QStringView text) {
    r_.append(text.utf16(), std::size_t(text.size()));
    pieceStart_ = r_.size();
    rawEmpty_ = true;
    leading_ = false;
    protected_ = true;
  }
  void finish() {
    // The last piece, when it is program text, loses its trailing blanks.
    if (!rawEmpty_ || !protected_)
      while (r_.size() > pieceStart_ && r_.back() == u' ') r_.pop_back();
  }
  bool ascii() const { return ascii_; }
  const std::u16string& reading() const { return r_; }

 private:
  std::u16string r_;
  std::size_t pieceStart_ = 0;  // where the program piece being written starts in r_
  bool rawEmpty_ = true;        // nothing written to that piece yet
  QChar last_;                  // the last character written to it, before the blank step
  bool leading_ = true;         // the line's first piece, nothing but blanks written yet
  bool protected_ = false;      // a protected piece was written
  bool ascii_ = true;
};

// Keywords written out and set apart from what surrounds them.
template <class Writer>
class TokenStep {
 public:
  TokenStep(const AtTinyDialect& d, Writer& w) : d_(d), out_(w) {}

  void run(QStringView text) {
    text_ = text;
    afterSeparator_ = false;
    clearWord();
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (IsTokenSeparator(c)) {
        if (afterSeparator_) {
          out_.add(c);
        } else {
          flush();
          out_.add(word());
          out_.add(u' ');
          out_.add(c);
          clearWord();
          afterSeparator_ = true;
        }
        if (c == u'=') out_.add(u' ');
      } else if (c == u'"') {
        flush();
        out_.add(word());
        out_.add(u' ');
        clearWord();
        qsizetype end = text.indexOf(u'"', i + 1);
        end = end < 0 ? text.size() : end + 1;
        out_.protect(text.sliced(i, end - i));
        i = end - 1;
      } else if (c == u'\'') {
        flush();
        out_.add(word());
        clearWord();
        ensureBlank();
        out_.protect(text.sliced(i));
        return out_.finish();
      } else if (c == u'?') {
        // "?" is a PRINT of its own, whatever stands next to it.
        flush();
        out_.add(word());
        clearWord();
        ensureBlank();
        out_.add(u"PRINT ");
        afterSeparator_ = false;
      } else if (c == u'.') {
        abbreviation();
      } else {
        if (wordLength_ == 0) {
          wordStart_ = i;
          wordHash_ = AtTinyWords::kHashStart;
        }
        ++wordLength_;
        wordHash_ = AtTinyWords::HashWith(wordHash_, UpperOf(c));
        afterSeparator_ = false;
        if (wordLength_ <= d_.longestKeyword && wordIsKeyword()) {
          ensureBlank();
          out_.add(word());
          const bool rem = wordIsRem();
          clearWord();
          if (rem) {
            // The rest of a REM line is the remark, as written.
            out_.protect(text.sliced(i + 1));
            return out_.finish();
          }
          out_.add(u' ');
        }
      }
    }
    ensureBlank();
    out_.add(word());
    clearWord();
    out_.finish();
  }

 private:
  void ensureBlank() {
    if (!out_.endsWithBlank()) out_.add(u' ');
  }
  void flush() {
    if (wordLength_ > 0 && wordIsKeyword()) ensureBlank();
  }

  // "GOS." is the first keyword of the list starting with GOS. A dot after
  // no word or after one that starts no keyword is a dot as written ("1.5").
  void abbreviation() {
    const QString* found =
        wordLength_ == 0 ? nullptr : d_.firstWithPrefix.find(word(), AtTinyWords::SlotOfHash(wordHash_));
    if (!found) {
      out_.add(word());
      out_.add(u'.');
      clearWord();
      return;
    }
    ensureBlank();
    out_.add(*found);
    out_.add(u' ');
    clearWord();
    afterSeparator_ = false;
  }

  // The word is a view of the text, its slot hash made a character at a time.
  QStringView word() const { return text_.sliced(wordStart_, wordLength_); }
  bool wordIsRem() const { return IsRem(word()); }
  bool wordIsKeyword() { return IsKeywordWord(d_, word(), wordHash_); }
  // The start goes back too: the next text read may be shorter than this one.
  void clearWord() {
    wordStart_ = 0;
    wordLength_ = 0;
  }

  const AtTinyDialect& d_;
  Writer& out_;
  QStringView text_;
  qsizetype wordStart_ = 0;
  qsizetype wordLength_ = 0;
  std::size_t wordHash_ = 0;
  bool afterSeparator_ = false;
};

// Runs of blanks become one blank; no blank stays before ; / + - *.
QString BlankStep(QStringView s) {
  QString r(s.size(), Qt::Uninitialized);
  QChar* out = r.data();
  qsizetype n = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (IsSqueezedByBlankStep(c) && i > 0 && s[i - 1] == u' ' && n > 0) --n;
    out[n++] = c;
  }
  r.resize(n);
  return r;
}

// Asked for every field of the program: the length decides most fields.
bool IsJumpWord(QStringView field) {
  if (field.size() < 4 || field.size() > 7) return false;
  static const QString kWords[] = {QStringLiteral("GOTO"), QStringLiteral("GOSUB"), QStringLiteral("THEN"),
                                   QStringLiteral("ELSE"), QStringLiteral("RESTORE")};
  for (const QString& w : kWords)
    if (field.size() == w.size() && field.compare(w, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The line numbers after the jump words follow their lines: only the leading
// digits of the field change ("100:" keeps its colon); a field that does not
// start with a digit, or names no line, stays as written. The first number
// that names no line goes into `missing`.
void TargetStep(Pieces& pieces, const QHash<qint64, qint64>& newNumber, QString& missing) {
  bool targetFollows = false;
  for (Piece& p : pieces) {
    if (!p.code) {
      targetFollows = false;
      continue;
    }
    QString& t = p.text;
    QString r;
    r.reserve(t.size());
    qsizetype i = 0;
    while (i < t.size()) {
      if (t[i] == u' ') {
        r += t[i++];
        continue;
      }
      qsizetype end = i;
      while (end < t.size() && t[end] != u' ') ++end;
      const QStringView field = QStringView(t).sliced(i, end - i);
      const qsizetype digits = DigitRun(field);
      // Too long a number (-1) names no line.
      const auto hit = targetFollows && digits > 0 ? newNumber.constFind(DigitValue(field.left(digits)))
                                                   : newNumber.cend();
      if (hit != newNumber.cend()) {
        r += QString::number(*hit);
        r += field.sliced(digits);
      } else {
        if (targetFollows && digits > 0 && missing.isEmpty()) missing = field.left(digits).toString();
        r += field;
      }
      targetFollows = IsJumpWord(field);
      i = end;
    }
    t = std::move(r);
  }
}

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The crunched line before its blanks are decided: the text with every blank
// of the program pieces dropped, and where each one stood.
struct Squeezed {
  QString text;
  std::vector<qsizetype> blanks;  // positions in `text`, ascending
  // Positions of the separators of the program pieces, ascending: the token
  // step reads what follows one the same whatever came before it.
  std::vector<qsizetype> separators;

  QString with(const std::vector<bool>& kept) const {
    QString r;
    r.reserve(text.size() + static_cast<qsizetype>(blanks.size()));
    qsizetype from = 0;
    for (std::size_t j = 0; j < blanks.size(); ++j) {
      if (!kept[j]) continue;
      r += QStringView(text).sliced(from, blanks[j] - from);
      r += u' ';
      from = blanks[j];
    }
    r += QStringView(text).sliced(from);
    return r;
  }
};

// Keywords as their abbreviations (PRINT as "?"), upper case and no blanks
// outside the protected pieces.
Squeezed CrunchStep(const Pieces& pieces, const AtTinyDialect& d) {
  Squeezed r;
  qsizetype size = 0;
  for (const Piece& p : pieces) size += p.text.size();
  r.text.reserve(size);
  QString word;
  for (const Piece& p : pieces) {
    if (!p.code) {
      r.text += p.text;
      continue;
    }
    const QString& t = p.text;
    for (qsizetype i = 0; i < t.size();) {
      if (!IsWordChar(t[i])) {
        if (t[i] != u' ') {
          if (IsTokenSeparator(t[i])) r.separators.push_back(r.text.size());
          r.text += t[i].toUpper();
        } else if (!r.text.isEmpty() && (r.blanks.empty() || r.blanks.back() != r.text.size()))
          r.blanks.push_back(r.text.size());
        ++i;
        continue;
      }
      qsizetype end = i;
      while (end < t.size() && IsWordChar(t[end])) ++end;
      ToUpper(QStringView(t).sliced(i, end - i), word);
      // The numbering reads a keyword only where a word starts: after a
      // separator, a dot or "?", not after ")" or "," (")FOR" is one word).
      const bool starts = i == 0 || IsTokenSeparator(t[i - 1]) || t[i - 1] == u'.' || t[i - 1] == u'?';
      if (!starts) {
        r.text += word;
      } else if (word == QLatin1String("PRINT")) {
        r.text += u'?';
      } else if (const QString* a = d.abbreviations.findUpper(word)) {
        r.text += ToUpper(*a, word);
      } else {
        r.text += word;
      }
      i = end;
    }
  }
  while (!r.blanks.empty() && r.blanks.back() >= r.text.size()) r.blanks.pop_back();
  return r;
}

// What the numbering makes of a line text, for comparing: the program pieces
// in upper case, the protected ones as they are.
QString ReadingOf(const Pieces& pieces) {
  QString r;
  for (const Piece& p : pieces) r += p.code ? p.text.toUpper() : p.text;
  return r;
}
Pieces TokenPieces(QStringView line, const AtTinyDialect& d) {
  PieceWriter w;
  TokenStep(d, w).run(line);
  return w.take();
}
QString ReadingOf(QStringView line, const AtTinyDialect& d) {
  Pieces pieces = TokenPieces(line, d);
  for (Piece& p : pieces)
    if (p.code) p.text = BlankStep(p.text);
  return ReadingOf(pieces);
}

// The same reading, written into a buffer that the next one reuses.
class Reader {
 public:
  explicit Reader(const AtTinyDialect& d) : step_(d, w_) {}
  // Null when a program piece holds a character past ASCII.
  const std::u16string* read(QStringView text) {
    w_.start();
    step_.run(text);
    return w_.ascii() ? &w_.reading() : nullptr;
  }

 private:
  ReadingWriter w_;
  TokenStep<ReadingWriter> step_;
};

// Longer lines keep every blank unless none is needed.
constexpr qsizetype kDecidedLineLength = 2000;

// Whether the numbering reads the stretch of the line around blank `j`
// otherwise without it than with it. The stretch starts at the last kept
// blank or separator before it and ends at the next blank (kept while this
// one is decided): from there on the token step starts afresh, so the rest
// of the line reads the same either way. Stretches are short, and both
// readings are written into buffers kept from blank to blank.
class BlankDecider {
 public:
  explicit BlankDecider(const AtTinyDialect& d) : d_(d), withReader_(d), withoutReader_(d) {}

  bool needed(const Squeezed& s, const std::vector<bool>& kept, std::size_t j) {
    const qsizetype at = s.blanks[j];
    qsizetype from = 0;
    bool afterBlank = false;
    for (std::size_t b = j; b > 0; --b)
      if (kept[b - 1]) {
        from = s.blanks[b - 1];
        afterBlank = true;
        break;
      }
    const auto sep = std::lower_bound(s.separators.cbegin(), s.separators.cend(), at);
    if (sep != s.separators.cbegin() && *(sep - 1) >= from) {
      from = *(sep - 1);
      afterBlank = false;
    }
    const QStringView text(s.text);
    const bool blankAfter = j + 1 < s.blanks.size();
    const qsizetype to = blankAfter ? s.blanks[j + 1] : s.text.size();
    if (const int known = knownNeed(text.sliced(from, at - from), text.sliced(at, to - at), blankAfter); known >= 0)
      return known == 1;
    without_.resize(0);
    if (afterBlank) without_ += u' ';
    without_ += text.sliced(from, at - from);
    const qsizetype blank = without_.size();
    without_ += text.sliced(at, to - at);
    if (blankAfter) without_ += u' ';
    with_.resize(0);
    with_ += QStringView(without_).left(blank);
    with_ += u' ';
    with_ += QStringView(without_).sliced(blank);
    const std::u16string* withReading = withReader_.read(with_);
    const std::u16string* withoutReading = withoutReader_.read(without_);
    if (withReading && withoutReading) return *withReading != *withoutReading;
    return ReadingOf(with_, d_) != ReadingOf(without_, d_);
  }

 private:
  // What the token step holds after reading `word` from its start: the
  // length of the word it has not written yet (a keyword is written as soon
  // as it is read); -1 after a REM.
  qsizetype pendingWord(QStringView word) {
    qsizetype length = 0;
    std::size_t hash = 0;
    for (qsizetype k = 0; k < word.size(); ++k) {
      if (length == 0) hash = AtTinyWords::kHashStart;
      ++length;
      hash = AtTinyWords::HashWith(hash, UpperOf(word[k]));
      const QStringView w = word.sliced(k + 1 - length, length);
      if (length <= d_.longestKeyword && IsKeywordWord(d_, w, hash)) {
        if (IsRem(w)) return -1;
        length = 0;
      }
    }
    return length;
  }

  // Whether the blank between `before` (the stretch up to it) and `after`
  // (the stretch after it, up to the next blank) is needed, where the words
  // next to it decide: 1 or 0, and -1 where the stretch must be read. Until
  // the first character after the blank is read, the token step writes the
  // same with the blank as without it but for blanks the blank step drops,
  // and from there on it goes on alike, in these cases:
  // - before ; / + - * (the blank step drops every blank before them);
  // - after "=" (a blank is written after it already);
  // - after a keyword, "?" or an abbreviation, which are written out with a
  //   blank, before a word or a separator;
  // - in a word, before a separator: the blank and the separator end the
  //   word alike.
  // It is needed in a word before a word character (the two words would be
  // one), and after a separator before a separator that keeps its blank or
  // before a word that is written as it is (not as a keyword, which gets a
  // blank before it anyway). Never decided here after a REM, where the rest
  // of the line is the remark as written.
  int knownNeed(QStringView before, QStringView after, bool blankAfter) {
    for (qsizetype i = 0; i + 2 < before.size(); ++i)
      if (IsRem(before.sliced(i, 3))) return -1;
    const QChar last = before.back();
    const QChar next = after.front();
    if (last == u' ' || next == u' ') return -1;  // blanks of a protected piece
    if (next == u';' || next == u'/' || next == u'+' || next == u'-' || next == u'*') return 0;
    if (last == u'=') return 0;
    const bool nextSeparator = IsTokenSeparator(next);
    const bool nextWord = IsTokenWordCharacter(next);
    if (IsTokenSeparator(last)) {
      if (nextSeparator) return 1;
      if (!nextWord) return -1;
      return writtenAsKeyword(after, blankAfter) ? 0 : 1;
    }
    // The word before the blank, or before the dot of an abbreviation.
    const bool dot = last == u'.';
    if (!dot && last != u'?' && !IsTokenWordCharacter(last)) return -1;
    qsizetype end = before.size() - (dot ? 1 : 0);
    qsizetype start = end;
    while (start > 0 && IsTokenWordCharacter(before[start - 1])) --start;
    qsizetype pending = 0;
    if (last != u'?') {
      pending = pendingWord(before.sliced(start, end - start));
      if (pending < 0) return -1;
    }
    if (dot) {
      const QStringView word = before.sliced(end - pending, pending);
      if (pending == 0 || !d_.firstWithPrefix.find(word, SlotOfWord(word))) return -1;
      pending = 0;  // the abbreviation is written out
    }
    if (nextSeparator) return 0;
    if (!nextWord) return -1;
    return pending > 0 ? 1 : 0;
  }

  // Whether the word starting `after` is written out as a keyword or an
  // abbreviation (with a blank before it), not as it is.
  bool writtenAsKeyword(QStringView after, bool blankAfter) {
    qsizetype length = 0;
    std::size_t hash = AtTinyWords::kHashStart;
    for (; length < after.size() && IsTokenWordCharacter(after[length]); ++length) {
      hash = AtTinyWords::HashWith(hash, UpperOf(after[length]));
      if (length + 1 <= d_.longestKeyword && IsKeywordWord(d_, after.left(length + 1), hash)) return true;
    }
    if (length == after.size()) return !blankAfter;  // the end of the line writes the word after a blank
    return after[length] == u'.' && d_.firstWithPrefix.find(after.left(length), SlotOfWord(after.left(length)));
  }

  const AtTinyDialect& d_;
  Reader withReader_, withoutReader_;
  QString with_, without_;
};

// The crunched line: a blank is dropped only where the numbering still reads
// the line as it was. Without a blank a name runs into the keyword or the
// abbreviation after it ("B T." read as "BT."), or into the next name. Each
// blank is decided on its stretch of the line, from the first to the last.
QString CrunchedLine(const Pieces& pieces, BlankDecider& decider, const AtTinyDialect& d) {
  const Squeezed squeezed = CrunchStep(pieces, d);
  if (squeezed.blanks.empty()) return squeezed.text;
  std::vector<bool> kept(squeezed.blanks.size(), true);
  if (squeezed.text.size() + qsizetype(kept.size()) > kDecidedLineLength)
    return ReadingOf(squeezed.text, d) == ReadingOf(pieces) ? squeezed.text : squeezed.with(kept);
  for (std::size_t j = 0; j < kept.size(); ++j) kept[j] = decider.needed(squeezed, kept, j);
  return squeezed.with(kept);
}

struct Entry {
  QString text;
  qint64 number = 0;
  bool numbered = false;
};

Entry ReadLine(QStringView line) {
  const QStringView t = TrimSpaces(line);
  const qsizetype digits = DigitRun(t);
  Entry e;
  e.numbered = digits > 0;
  e.number = e.numbered ? DigitValue(t.left(digits)) : 0;
  e.text = TrimSpaces(t.sliced(digits)).toString();
  return e;
}

}  // namespace

std::size_t AtTinyWords::SlotOf(QStringView upper) {
  std::size_t h = kHashStart;
  for (QChar c : upper) h = HashWith(h, c);
  return SlotOfHash(h);
}

void AtTinyWords::insert(const QString& upper, const QString& text) {
  if (findUpper(upper)) return;
  const std::size_t slot = SlotOf(upper);
  entries_.push_back({upper, text, first_[slot]});
  first_[slot] = int(entries_.size() - 1);
}

const QString* AtTinyWords::find(QStringView word, std::size_t slot) const {
  for (int e = first_[slot]; e >= 0; e = entries_[std::size_t(e)].next) {
    const Entry& entry = entries_[std::size_t(e)];
    if (entry.word.size() != word.size()) continue;
    qsizetype i = 0;
    while (i < word.size() && UpperOf(word[i]) == entry.word[i]) ++i;
    if (i == word.size()) return &entry.text;
  }
  return nullptr;
}

const QString* AtTinyWords::findUpper(QStringView upper) const {
  for (int e = first_[SlotOf(upper)]; e >= 0; e = entries_[std::size_t(e)].next)
    if (entries_[std::size_t(e)].word == upper) return &entries_[std::size_t(e)].text;
  return nullptr;
}

AtTinyDialect AtTinyDialect::From(QStringView keywordList, const std::vector<AtTinyAbbreviation>& abbreviations) {
  AtTinyDialect d;
  d.longestKeyword = 3;  // REM is a keyword of every list
  for (QStringView w : keywordList.split(u' ', Qt::SkipEmptyParts)) {
    const QString upper = w.toString().toUpper();
    d.keywords.insert(upper, upper);
    d.longestKeyword = std::max(d.longestKeyword, upper.size());
    for (qsizetype n = 1; n <= upper.size(); ++n) d.firstWithPrefix.insert(upper.left(n), w.toString());
  }
  for (const AtTinyAbbreviation& a : abbreviations) d.abbreviations.insert(a.keyword.toUpper(), a.abbreviation);
  return d;
}

bool AtTinyDialect::isKeyword(QStringView word) const {
  if (word.compare(u"REM", Qt::CaseInsensitive) == 0) return true;
  return keywords.findUpper(word.toString().toUpper());
}

qint64 EffectiveLineNumberStep(qint64 setting) { return setting < 1 ? kDefaultStep : setting; }

QString ConvertAtTinyProgram(QStringView text, AtTinyForm form, qint64 step, const AtTinyDialect& dialect,
                             AtTinyMissingTarget* missing) {
  step = EffectiveLineNumberStep(step);
  QString out;
  const int firstLine = text.startsWith(u"#!") ? 2 : 1;
  std::vector<Entry> entries;
  ForEachLine(text, [&](const TextLine& l) {
    const QStringView line = text.sliced(l.start, l.length);
    // The line naming a script's interpreter stays first, as it is, unnumbered.
    if (l.start == 0 && line.startsWith(u"#!")) {
      out += line;
      out += u'\n';
      return;
    }
    entries.push_back(ReadLine(line));
  });
  // An empty text is one empty line; a text of its "#!" line alone stays that line.
  if (entries.empty() && out.isEmpty()) entries.emplace_back();

  const bool numbered = form == AtTinyForm::Numbered;
  const qint64 count = static_cast<qint64>(entries.size());
  const qint64 maxStep = std::numeric_limits<qint64>::max() / std::max<qint64>(count, 1);
  if (step > maxStep) step = maxStep;
  auto newNumberOf = [&](qint64 k) { return numbered ? (k + 1) * step : k + 1; };
  // The first line with a number wins it.
  QHash<qint64, qint64> newNumber;
  newNumber.reserve(entries.size());
  for (qint64 k = 0; k < count; ++k)
    if (entries[k].numbered && entries[k].number >= 0 && !newNumber.contains(entries[k].number))
      newNumber.insert(entries[k].number, newNumberOf(k));

  out.reserve(text.size() + count * 8);
  BlankDecider decider(dialect);
  for (qint64 k = 0; k < count; ++k) {
    Pieces pieces = TokenPieces(entries[k].text, dialect);
    for (Piece& p : pieces)
      if (p.code) p.text = BlankStep(p.text);
    QString unnamed;
    TargetStep(pieces, newNumber, unnamed);
    if (missing && !unnamed.isEmpty() && missing->line == 0) *missing = {int(k) + firstLine, unnamed};
    const QString number = QString::number(newNumberOf(k));
    if (numbered) {
      out += number.rightJustified(4, u' ');
      out += u' ';
      for (const Piece& p : pieces) out += p.text;
    } else {
      const QString crunched = CrunchedLine(pieces, decider, dialect);
      out += number;
      if (!crunched.isEmpty()) {
        out += u' ';
        out += crunched;
      }
    }
    out += u'\n';
  }
  return out;
}

QString NextAtTinyLineNumber(QStringView line, qint64 step) {
  step = EffectiveLineNumberStep(step);
  const QStringView t = TrimSpaces(line);
  const qint64 n = std::max<qint64>(DigitValue(t.left(DigitRun(t))), 0);
  const qint64 next = n > std::numeric_limits<qint64>::max() - step ? n : n + step;
  return QString::number(next).rightJustified(4, u' ') + u' ';
}

}  // namespace vendle
