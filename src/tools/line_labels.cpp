// Line numbers to labels. Each row's text is scanned once for jump targets
// in its order: words between separators, the pending separators and string
// literals between them, and a small state that says which coming word is a
// target (after GOTO, GOSUB, ELSE, THEN, RESTORE, in the lists of ON, and in
// the interrupt arguments of SETPIN, SETTICK, I2CEN and I2CSEN). The state
// starts afresh at every ":" outside a string. A target the scan cannot
// follow to a line keeps the program as it is: without numbers it would
// name no line.
#include "tools/line_labels.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/text_lines.h"
#include "platform/text_trim.h"
#include "platform/text_values.h"
#include "tools/formatter.h"

namespace vendle {
namespace {

struct Row {
  QString number;  // the leading digits as written
  QString text;
  QString label;
  qsizetype sourceLength = 0;  // the line as read, without its line end
};

// A line number by its value: the digits without leading zeros.
QString NumberKey(QStringView digits) {
  qsizetype zeros = 0;
  while (zeros + 1 < digits.size() && digits[zeros] == u'0') ++zeros;
  return digits.sliced(zeros).toString();
}

bool AllDigits(QStringView s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

// What a target candidate is taken for.
enum class TargetKind {
  Jump,       // GOTO, GOSUB, RESTORE and the ON lists: a line or a label
  Then,       // THEN and ELSE: a line number, or a statement
  Interrupt,  // SETPIN, SETTICK, I2C: a line number, or a sub's name
};

bool IsSeparator(QChar c) {
  switch (c.unicode()) {
    case u' ': case u',': case u':': case u';': case u'\'': case u'=': case u'<': case u'>': case u'+': case u'-':
    case u'(': case u')': case u'"':
      return true;
    default:
      return false;
  }
}

class RowScan {
 public:
  RowScan(std::vector<Row>& rows, const QHash<QString, int>& rowOfNumber, const QString& prefix,
          const QSet<QString>& labels)
      : rows_(rows), rowOfNumber_(rowOfNumber), prefix_(prefix), labels_(labels) {}

  // Why the row's numbers cannot go ("" when they can).
  const QString& untranslatable() const { return untranslatable_; }

  QString run(const QString& text) {
    s_ = text + QStringLiteral("  ");
    const QString& s = s_;
    const qsizetype last = s.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
      const QChar c = s[i];
      if (inString_) {
        between_ += c;
        if (c == u'"') inString_ = false;
        if (i == last) break;
        continue;
      }
      if (IsSeparator(c)) {
        between_ += c;
        // A comma between brackets parts arguments ("ON A(1,2) GOTO"), not targets.
        if (c == u'(') ++depth_;
        if (c == u')' && depth_ > 0) --depth_;
        if (c == u',' && depth_ == 0) betweenHasComma_ = true;
        const QString token = word_;
        word_.clear();
        if (inWord_) {
          inWord_ = false;
          if (token.compare(u"REM", Qt::CaseInsensitive) == 0) {
            // A remark: the rest of the line as written.
            out_ += token + s.sliced(i);
            return TrimSpaces(out_).toString();
          }
          out_ += process(token, c, i);
        }
        if (c == u':') startStatement();
      } else {
        if (!inWord_) {
          out_ += between_;
          before_ = between_;
          if (betweenHasComma_ && on_) ++state_;
          between_.clear();
          betweenHasComma_ = false;
          inWord_ = true;
        }
        word_ += c;
      }
      if (i == last) break;
      if (c == u'"') {
        inString_ = true;
      } else if (c == u'\'') {
        out_ += between_ + s.sliced(i + 1);
        between_.clear();
        return TrimSpaces(out_).toString();
      }
    }
    out_ += between_;
    return TrimSpaces(out_).toString();
  }

 private:
  void startStatement() {
    state_ = 0;
    depth_ = 0;
    kind_ = TargetKind::Jump;
    keyword_.clear();
    on_ = false;
    then_ = false;
    i2csen_ = false;
  }

  QString process(const QString& token, QChar ender, qsizetype at) {
    const QString u = token.toUpper();
    auto keyword = [&](int state, TargetKind kind) {
      state_ = state;
      kind_ = kind;
      keyword_ = token;
      then_ = false;
      return token;
    };
    if (u == u"ON") {
      // ON KEY n, target: an interrupt, until a GOTO or GOSUB makes a list.
      on_ = true;
      then_ = false;
      kind_ = TargetKind::Interrupt;
      keyword_ = token;
      return token;
    }
    // "GOTO100": a jump word and its target written as one word.
    for (QStringView jump : {u"GOTO", u"GOSUB", u"THEN", u"ELSE", u"RESTORE"})
      if (u.size() > jump.size() && u.startsWith(jump) && AllDigits(QStringView(u).sliced(jump.size()))) {
        keyword_.clear();
        refuse(token, at);
        return token;
      }
    if (u == u"GOTO" || u == u"GOSUB" || u == u"RESTORE") return keyword(1, TargetKind::Jump);
    if (u == u"ELSE") return keyword(1, TargetKind::Then);
    if (u == u"THEN") {
      keyword(1, TargetKind::Then);
      then_ = true;
      return token;
    }
    if (u == u"SETPIN") return keyword(4, TargetKind::Interrupt);
    if (u == u"SETTICK") return keyword(8, TargetKind::Interrupt);
    if (u == u"OPEN") return keyword(9, TargetKind::Interrupt);
    if (u == u"I2CSEN") return keyword(10, TargetKind::Interrupt);
    if (u == u"I2CEN") return keyword(6, TargetKind::Interrupt);
    switch (state_) {
      case 1:
      case 2:
        --state_;
        return candidate(token, ender, at);
      case 3:
        if (u == u"6" || u == u"7" || u == u"INTH" || u == u"INTL" || u == u"INTB") state_ = 2;
        break;
      case 4:
        state_ = 3;
        break;
      case 5:
        state_ = 1;
        if (i2csen_) {
          on_ = true;
          i2csen_ = false;
        }
        break;
      case 6:
        state_ = 5;
        break;
      case 8:
        // SETTICK period, target, timer: only the second is a target.
        state_ = 1;
        break;
      case 9:
        state_ = 0;
        break;
      case 10:
        i2csen_ = true;
        state_ = 6;
        break;
      default:
        break;
    }
    return token;
  }

  // Whether the word that ended at `at` stands alone as its statement's
  // target: only blanks (or a list's comma) before it, and after it the end
  // of the statement, a list's comma or ELSE.
  bool standsAlone(qsizetype at) const {
    for (QChar c : before_)
      if (c != u' ' && c != u',') return false;
    qsizetype j = at;
    while (j < s_.size() && s_[j] == u' ') ++j;
    if (j == s_.size()) return true;
    const QChar c = s_[j];
    if (c == u':' || c == u'\'' || c == u',') return true;
    qsizetype end = j;
    while (end < s_.size() && !IsSeparator(s_[end])) ++end;
    const QStringView word = QStringView(s_).sliced(j, end - j);
    return word.compare(u"ELSE", Qt::CaseInsensitive) == 0 || word.compare(u"REM", Qt::CaseInsensitive) == 0;
  }

  // The target as written, to the end of its statement, for the message.
  void refuse(const QString& token, qsizetype at) {
    if (!untranslatable_.isEmpty()) return;
    qsizetype from = at - token.size() - before_.size();
    while (from < at && (s_[from] == u' ' || s_[from] == u',')) ++from;
    qsizetype end = from;
    bool inString = false;
    while (end < s_.size() && (inString || (s_[end] != u':' && s_[end] != u'\''))) {
      if (s_[end] == u'"') inString = !inString;
      ++end;
    }
    untranslatable_ = TrimSpaces(keyword_ + u' ' + s_.sliced(from, end - from)).toString();
  }

  QString candidate(const QString& token, QChar ender, qsizetype at) {
    const bool digits = AllDigits(token);
    const bool alone = standsAlone(at);
    if (kind_ == TargetKind::Then && !IsAsciiDigit(token[0])) {
      // THEN PRINT: a statement, no target.
    } else if (digits && !alone) {
      refuse(token, at);  // a number in an expression
    } else if (!digits && kind_ != TargetKind::Interrupt) {
      // A label of the program stays as it is; a variable, an expression or
      // a number in another base is worked out while the program runs.
      if (!alone || !labels_.contains(token.toUpper())) refuse(token, at);
    } else if (!digits && IsAsciiDigit(token[0])) {
      refuse(token, at);
    }
    QString result = token;
    const auto hit = digits ? rowOfNumber_.constFind(NumberKey(token)) : rowOfNumber_.cend();
    if (hit != rowOfNumber_.cend()) {
      Row& target = rows_[*hit];
      if (target.label.isEmpty()) target.label = prefix_ + target.number;
      result = then_ ? QStringLiteral("GOTO ") + target.label : target.label;
    }
    if (ender == u':') result += u' ';
    then_ = false;
    return result;
  }

  std::vector<Row>& rows_;
  const QHash<QString, int>& rowOfNumber_;
  const QString& prefix_;
  const QSet<QString>& labels_;
  QString s_;
  QString untranslatable_;
  QString keyword_;  // the word that made the coming target
  TargetKind kind_ = TargetKind::Jump;
  QString out_;
  QString before_;  // the in-between text before the current word
  QString between_;
  bool betweenHasComma_ = false;
  QString word_;
  bool inWord_ = false;
  bool inString_ = false;
  int state_ = 0;
  bool on_ = false;
  bool then_ = false;
  bool i2csen_ = false;
  int depth_ = 0;  // brackets open in the statement
};

QStringView FirstWord(QStringView s) {
  const qsizetype blank = s.indexOf(u' ');
  return blank < 0 ? s : s.first(blank);
}

// The blocks whose lines hold 32-bit words in hexadecimal.
bool IsDataBlockWord(QStringView word) { return IsOneOf(word, {u"CSUB", u"CFUNCTION", u"DEFINEFONT"}); }
bool IsDataBlockHeader(QStringView text) { return IsDataBlockWord(FirstWord(text)); }
bool IsDataBlockEnd(QStringView text) {
  return FirstWord(text).compare(u"END", Qt::CaseInsensitive) == 0 && IsDataBlockWord(FirstWord(TrimSpaces(text.sliced(3))));
}

bool IsDataWord(QStringView word) {
  if (word.size() != 8) return false;
  for (QChar c : word) {
    const char16_t u = c.toUpper().unicode();
    if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F'))) return false;
  }
  return true;
}

// A name MMBasic takes as a label: a letter, then letters, digits, "_" or ".".
bool IsLabelName(QStringView name) {
  if (name.isEmpty() || !name[0].isLetter() || name[0].unicode() > 127) return false;
  for (QChar c : name)
    if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'_' || c == u'.')) return false;
  return true;
}

// The label a line defines ("Main:" or "Main: PRINT"), upper case; "".
QString DefinedLabel(QStringView text) {
  const qsizetype colon = text.indexOf(u':');
  if (colon < 1) return {};
  const QStringView name = text.first(colon);
  return IsLabelName(name) ? name.toString().toUpper() : QString();
}

// "'Name: ..." names its line when Name is a label name that is no keyword.
QString CommentLabel(const QString& text, const QSet<QString>& keywords) {
  if (!text.startsWith(u'\'')) return {};
  const qsizetype colon = text.indexOf(u':');
  if (colon < 1) return {};
  QStringView name = QStringView(text).sliced(1, colon - 1);
  while (!name.isEmpty() && name.front() == u' ') name = name.sliced(1);
  if (!IsLabelName(name) || keywords.contains(name.toString().toUpper())) return {};
  return name.toString();
}

QString LabelledLine(const Row& r) {
  if (r.label.isEmpty()) return r.text;
  if (!r.text.startsWith(u'\'')) return r.label + QStringLiteral(":\n") + r.text;
  const QString own = u'\'' + r.label + u':';
  const qsizetype at = r.text.indexOf(own);
  if (at < 0) return r.label + QStringLiteral(": ") + r.text;
  QString rest = TrimSpaces(QStringView(r.text).sliced(at + own.size())).toString();
  if (!rest.startsWith(u'\'')) rest = QStringLiteral(" '") + rest;
  if (TrimSpaces(rest) == u"'") rest.clear();
  return r.label + QStringLiteral(": ") + rest;
}

}  // namespace

LineLabelsResult ConvertLineNumbersToLabels(QStringView text, const QString& givenPrefix, QStringView keywords) {
  // A label has to read as a name: with a prefix that does not start one,
  // "30:" would be a line number again and the jumps to it would break.
  const bool startsName = !givenPrefix.isEmpty() && (givenPrefix[0].isLetter() || givenPrefix[0] == u'_');
  const QString prefix = startsName ? givenPrefix : QStringLiteral("_LBL");
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == u'\n' || text[end - 1] == u'\r' || text[end - 1] == u' ')) --end;
  const QStringView body = text.left(end);
  LineLabelsResult result;

  std::vector<Row> rows;
  bool inData = false;  // inside a CSUB, CFUNCTION or DEFINEFONT block
  ForEachLine(body, [&](const TextLine& l) {
    const QStringView line = TrimSpaces(body.sliced(l.start, l.length));
    qsizetype digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
    // "10B50446" in a block is a word of data, not line 10.
    if (inData && IsDataWord(FirstWord(line))) digits = 0;
    const QStringView rest = TrimSpaces(line.sliced(digits));
    if (IsDataBlockHeader(rest)) inData = true;
    else if (IsDataBlockEnd(rest)) inData = false;
    rows.push_back({line.left(digits).toString(), rest.toString(), QString(), l.length});
  });
  if (rows.empty()) rows.emplace_back();
  // Nothing to convert: the program stays as it stands, to the byte.
  if (std::none_of(rows.begin(), rows.end(), [](const Row& r) { return !r.number.isEmpty(); })) {
    result.text = text.toString();
    return result;
  }

  QSet<QString> keywordSet;
  for (QStringView w : keywords.split(u' ', Qt::SkipEmptyParts)) keywordSet.insert(w.toString().toUpper());
  QHash<QString, int> rowOfNumber;
  rowOfNumber.reserve(rows.size());
  // The labels the program has, and those this run may make: a comment
  // becomes a label only under a name that no other line has.
  QSet<QString> taken;
  QSet<QString> defined;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const Row& r = rows[i];
    if (!r.number.isEmpty()) {
      const QString key = NumberKey(r.number);
      if (!rowOfNumber.contains(key)) rowOfNumber.insert(key, i);
      taken.insert((prefix + r.number).toUpper());
    }
    if (const QString label = DefinedLabel(r.text); !label.isEmpty()) {
      taken.insert(label);
      defined.insert(label);
    }
  }
  for (Row& r : rows) {
    if (r.number.isEmpty()) continue;
    const QString name = CommentLabel(r.text, keywordSet);
    if (name.isEmpty() || taken.contains(name.toUpper())) continue;
    taken.insert(name.toUpper());
    r.label = name;
  }

  auto keep = [&](int row, const QString& why) {
    result.text = text.toString();
    result.kept = why;
    result.keptLine = row + 1;
    return result;
  };
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    RowScan scan(rows, rowOfNumber, prefix, defined);
    rows[i].text = scan.run(rows[i].text);
    if (!scan.untranslatable().isEmpty())
      return keep(i, QStringLiteral("Line numbers kept: line %1 has the target \"%2\", which is no line number "
                                    "nor a label of the program.")
                         .arg(i + 1)
                         .arg(scan.untranslatable()));
  }

  QString out;
  out.reserve(text.size() + text.size() / 8);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const QString lines = LabelledLine(rows[i]);
    // A label is longer than the number it stands for.
    if (rows[i].sourceLength <= kLongestBasicLine && lines.size() > kLongestBasicLine)
      for (QStringView line : QStringView(lines).split(u'\n'))
        if (line.size() > kLongestBasicLine)
          return keep(i, QStringLiteral("Line numbers kept: with labels line %1 would be longer than %2 characters.")
                             .arg(i + 1)
                             .arg(kLongestBasicLine));
    out += lines;
    out += u'\n';
  }
  result.text = std::move(out);
  return result;
}

QString LineNumbersToLabels(QStringView text, const QString& prefix, QStringView keywords) {
  return ConvertLineNumbersToLabels(text, prefix, keywords).text;
}

}  // namespace vendle
