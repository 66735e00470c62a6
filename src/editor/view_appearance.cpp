/*
 * Pure rules behind the editor's look: WordStyleLooks maps the colour settings onto word styles 1
 * to 7, ChooseFontSize and FontSizeForItem translate between sizes and Font menu items, and
 * KeywordCaseItemText names the keyword-case item. RecaseKeywords rewrites the letters styled 1
 * for a case mode, and DifferingRuns gives the byte runs where two texts, such as a text and its
 * recased form, differ.
 */
#include "editor/view_appearance.h"

#include <algorithm>

namespace vendle {

// std::dec is set again after the hex colour, so later numbers on the same stream print in
// decimal.
std::ostream& operator<<(std::ostream& os, const WordStyleLook& s) {
  os << "{style " << s.style << ", fore ";
  if (s.fore)
    os << std::hex << "0x" << *s.fore << std::dec;
  else
    os << "default";
  return os << (s.bold ? ", bold" : "") << (s.italic ? ", italic" : "") << "}";
}

std::ostream& operator<<(std::ostream& os, const ByteRun& r) {
  return os << "[" << r.start << ", " << r.end << ")";
}

std::vector<WordStyleLook> WordStyleLooks(const ColourSettings& colours, bool colouring) {
  struct Row {
    int style;
    ColourSlot slot;
    bool bold, italic;
  };
  // Styles 6 and 7 share the UserSub colour and differ only in bold; these bold and italic flags
  // apply only with colouring on.
  static constexpr Row kRows[] = {
      {1, ColourSlot::Keyword, true, false},        {2, ColourSlot::Comment, false, true},
      {3, ColourSlot::String, false, false},        {4, ColourSlot::Number, false, false},
      {5, ColourSlot::UserVariables, false, false}, {6, ColourSlot::UserSub, true, false},
      {7, ColourSlot::UserSub, false, false},
  };
  std::vector<WordStyleLook> out;
  for (const Row& r : kRows) {
    WordStyleLook look{r.style, std::nullopt, false, false};
    if (colouring) {
      look.bold = r.bold;
      look.italic = r.italic;
      if (const std::uint32_t c = ColourOf(colours, r.slot); c != kUnsetColour) look.fore = c;
    } else {
      // Without colouring only keywords keep bold and comments italic.
      look.bold = r.style == 1;
      look.italic = r.style == 2;
      look.fore = 0x000000;
    }
    out.push_back(look);
  }
  return out;
}

// Exact match only: 14 gives {14, FontBigger}, while 13 or 0 falls back to {12, FontMedium}.
FontSizeChoice ChooseFontSize(int size) {
  for (const FontSizeItem& f : kFontSizeItems)
    if (f.size == size) return {f.size, +f.item};
  return {12, +Item::FontMedium};
}

int FontSizeForItem(int item) {
  for (const FontSizeItem& f : kFontSizeItems)
    if (+f.item == item) return f.size;
  return 12;
}

// Values outside 0 to 3, such as -1 or 7, become 0, so the item text and RecaseKeywords both treat
// them as typed.
int KeywordCaseMode(int stored) {
  return stored >= 0 && stored <= 3 ? stored : 0;
}

QString KeywordCaseItemText(int mode) {
  switch (KeywordCaseMode(mode)) {
    case 1:
      return QStringLiteral("Keyword Case (UPPER)");
    case 2:
      return QStringLiteral("Keyword Case (lower)");
    case 3:
      return QStringLiteral("Keyword Case (Propper)");
    default:
      return QStringLiteral("Keyword Case (none)");
  }
}

// Only 1 gives 2 (LF); 0 and every other value give 0 (CR LF).
int EolModeOf(int lineEndingsMode) {
  return lineEndingsMode == 1 ? 2 : 0;
}

namespace {
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

QByteArray RecaseKeywords(QByteArrayView text, QByteArrayView styles, int mode) {
  QByteArray out(text.data(), text.size());
  mode = KeywordCaseMode(mode);
  if (mode == 0) return out;
  // Bytes past the shorter of text and styles are copied unchanged.
  const qsizetype n = std::min(text.size(), styles.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (styles[i] != 1) continue;
    // A run starts at byte 0 or after a byte of another style: "print" styled 1 throughout becomes
    // "Print" in mode 3, "PRINT" in mode 1 and "print" in mode 2.
    const bool first = i == 0 || styles[i - 1] != 1;
    const bool upper = mode == 1 || (first && mode == 3);
    out[i] = upper ? Upper(out[i]) : Lower(out[i]);
  }
  return out;
}

// Example: "abcd" against "aXYd" gives one run [1, 3); "ab" against "abcd" gives the tail run [2,
// 4) for the extra bytes.
std::vector<ByteRun> DifferingRuns(QByteArrayView a, QByteArrayView b) {
  std::vector<ByteRun> runs;
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n;) {
    if (a[i] == b[i]) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    while (i < n && a[i] != b[i]) ++i;
    runs.push_back({start, i});
  }
  if (a.size() != b.size()) runs.push_back({n, std::max(a.size(), b.size())});
  return runs;
}

}  // namespace vendle
