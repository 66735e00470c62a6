#include "links/help.h"

#include <QFileInfo>
#include <QStringList>
#include <cstring>

namespace vendle {

QString HelpAddress(const QString& path) {
  static const char kKept[] = "!$&'()*,-./:;=@_~";
  const QByteArray utf8 = path.toUtf8();
  QString out = QStringLiteral("file://");
  if (!path.startsWith(u'/')) out += u'/';  // a drive letter or a relative name
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : utf8) {
    const unsigned char b = static_cast<unsigned char>(ch);
    const bool kept = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                      (b != 0 && std::strchr(kKept, b) != nullptr);
    if (kept) {
      out += QChar(b);
    } else {
      out += u'%';
      out += QChar(kHex[b >> 4]);
      out += QChar(kHex[b & 15]);
    }
  }
  return out;
}

// Drops one line end (CR LF, CR or LF), then one blank: "PRINT \r\n" gives "PRINT".
QString TrimPickedWord(QString word) {
  if (word.endsWith(QStringLiteral("\r\n"))) word.chop(2);
  else if (word.endsWith(u'\r') || word.endsWith(u'\n')) word.chop(1);
  if (word.endsWith(u' ')) word.chop(1);
  return word;
}

// Letters are upper-cased and each run of "(", "$", blanks and line ends becomes one blank, never
// a leading one: "left$(" gives "LEFT ".
QString HelpKeyOf(QStringView word) {
  QString key;
  key.reserve(word.size());
  for (QChar c : word) {
    if (c == u'(' || c == u'$' || c == u' ' || c == u'\r' || c == u'\n') {
      if (!key.isEmpty() && !key.endsWith(u' ')) key += u' ';
    } else {
      key += c.toUpper();
    }
  }
  return key;
}

namespace {
// The first `count` rows whose keyword + "  " passes `test`.
template <class Test>
int FirstRow(const KeywordHelpTable& table, Test test) {
  const int last = std::min(table.count, KeywordHelpTable::kRows);
  for (int r = 1; r <= last; ++r) {
    const QString& keyword = table.rows[r].keyword;
    if (keyword.isEmpty()) continue;
    // The two blanks let a keyword equal to the key still match the probe's trailing blank.
    if (test(keyword + QStringLiteral("  "))) return r;
  }
  return 0;
}
}  // namespace

// Row 0 means no match. Order: a keyword starting with the key, then (for keys of several words
// only) one containing it, then one starting with the second word, then the first; "LINE INPUT"
// falls back to "INPUT " and then "LINE ".
int LookupHelpRow(const KeywordHelpTable& table, const QString& key) {
  if (key.isEmpty()) return 0;
  const QString probe = key + u' ';
  if (int r = FirstRow(table, [&](const QString& k) { return k.startsWith(probe, Qt::CaseInsensitive); })) return r;
  if (!key.contains(u' ')) return 0;
  if (int r = FirstRow(table, [&](const QString& k) { return k.contains(probe, Qt::CaseInsensitive); })) return r;
  const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
  if (words.size() >= 2) {
    const QString second = words[1] + u' ';
    if (int r = FirstRow(table, [&](const QString& k) { return k.startsWith(second, Qt::CaseInsensitive); })) return r;
  }
  if (!words.isEmpty()) {
    const QString first = words[0] + u' ';
    if (int r = FirstRow(table, [&](const QString& k) { return k.startsWith(first, Qt::CaseInsensitive); })) return r;
  }
  return 0;
}

ReferenceKind ClassifyReference(const QString& text) {
  if (text.isEmpty() || text.startsWith(QStringLiteral("External Reference"))) return ReferenceKind::Unset;
  // Case-insensitive, so "http:" and "HTTPS:" alike count as Http.
  if (text.left(4).toUpper() == QStringLiteral("HTTP")) return ReferenceKind::Http;
  const QString ext = QFileInfo(text).suffix().toUpper();
  if (ext == QStringLiteral("TXT") || ext == QStringLiteral("BAS")) return ReferenceKind::InfoFile;
  return ReferenceKind::Desktop;
}

}  // namespace vendle
