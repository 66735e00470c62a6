/*
 * Works out how a program file's bytes are stored and turns them into editor text (UTF-16) or
 * editor bytes (UTF-8), and back again. Decoding first tries UTF-8 behind a byte-order mark, then
 * valid UTF-8, and otherwise uses the ANSI decoder. The chosen encoding is returned with the text
 * so that saving can write the same form again. The line-end helpers find the kind of a text's
 * last line end and make the text end with exactly one. The smaller helpers read a first line, a
 * target comment, and paths with a suffix.
 */
#include "documents/program_file.h"

#include <QStringDecoder>

#include <algorithm>

#include "platform/ansi.h"
#include "platform/paths.h"

namespace vendle {

// The checks reject overlong forms, surrogates, code points above 0x10FFFF and cut sequences. Lead
// bytes C0, C1 and F5 to FF are excluded by the lead ranges. For example, E2 82 AC gives 0x20AC
// and is accepted, while ED A0 80 gives 0xD800 and is rejected.
bool IsValidUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) more = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) more = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) more = 3, cp = c & 0x07;
    else return false;
    // A lead byte at i needs bytes i+1 to i+more. For example, E2 at index 0 of a 2-byte view
    // would need index 2, which does not exist.
    if (i + more >= n) return false;  // cut at the end
    for (int k = 1; k <= more; ++k) {
      const unsigned char t = p[i + k];
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += more + 1;
  }
  return true;
}

namespace {

// UTF-8 to text keeping a byte-order mark at the start of the bytes as a
// character: the one that marks the file is taken off before, and a second
// one is the file's own text.
QString Utf8Text(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder(bytes);
}

}  // namespace

DecodedFile DecodeProgramFile(QByteArrayView bytes) {
  static constexpr char kBom[] = "\xEF\xBB\xBF";
  DecodedFile f;
  if (bytes.startsWith(QByteArrayView(kBom, 3)) && IsValidUtf8(bytes.sliced(3))) {
    f.encoding = FileEncoding::Utf8WithBom;
    f.text = Utf8Text(bytes.sliced(3));
    return f;
  }
  // Pure ASCII is not marked as UTF-8. It falls through to the ANSI decoder with the default
  // encoding left in place, so a save writes ANSI again.
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
  if (!ascii && IsValidUtf8(bytes)) {
    f.encoding = FileEncoding::Utf8;
    f.text = Utf8Text(bytes);
    return f;
  }
  f.text = DecodeAnsi(bytes);
  return f;
}

DecodedBytes DecodeProgramBytes(const QByteArray& bytes) {
  static constexpr char kBom[] = "\xEF\xBB\xBF";
  DecodedBytes f;
  const QByteArrayView view(bytes);
  if (view.startsWith(QByteArrayView(kBom, 3)) && IsValidUtf8(view.sliced(3))) {
    f.encoding = FileEncoding::Utf8WithBom;
    f.utf8 = bytes.mid(3);
    return f;
  }
  // ASCII bytes are already UTF-8, so they are kept without conversion, and the encoding stays at
  // its default.
  const bool ascii = QtPrivate::isAscii(QLatin1StringView(bytes.constData(), bytes.size()));
  if (ascii) {
    f.utf8 = bytes;
    return f;
  }
  if (IsValidUtf8(view)) {
    f.encoding = FileEncoding::Utf8;
    f.utf8 = bytes;
    return f;
  }
  f.utf8 = DecodeAnsi(view).toUtf8();
  return f;
}

QByteArray EncodeProgramFile(QStringView text, FileEncoding encoding, QString* unstorable) {
  switch (encoding) {
    case FileEncoding::Utf8: return text.toUtf8();
    case FileEncoding::Utf8WithBom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case FileEncoding::Windows1252: break;
  }
  return EncodeAnsi(text, unstorable);
}

QByteArray EncodeProgramBytes(const QByteArray& utf8, FileEncoding encoding) {
  // Valid UTF-8 goes straight to the file without a UTF-16 round trip. Only ANSI files, or bytes
  // that are not UTF-8, pass through QString.
  if (encoding != FileEncoding::Windows1252 && IsValidUtf8(utf8))
    return encoding == FileEncoding::Utf8 ? utf8 : QByteArray("\xEF\xBB\xBF") + utf8;
  return EncodeProgramFile(QString::fromUtf8(utf8), encoding);
}

LineEnd LastLineEnd(QStringView text, LineEnd otherwise) {
  for (qsizetype i = text.size() - 1; i >= 0; --i) {
    if (text[i] == u'\r') return LineEnd::Cr;
    // Because the scan runs from the end, "a\r\n" gives CrLf and "a\r" gives Cr.
    if (text[i] == u'\n') return i > 0 && text[i - 1] == u'\r' ? LineEnd::CrLf : LineEnd::Lf;
  }
  return otherwise;
}

LineEnd LastLineEndOfBytes(QByteArrayView utf8, LineEnd otherwise) {
  for (qsizetype i = utf8.size() - 1; i >= 0; --i) {
    if (utf8[i] == '\r') return LineEnd::Cr;
    if (utf8[i] == '\n') return i > 0 && utf8[i - 1] == '\r' ? LineEnd::CrLf : LineEnd::Lf;
  }
  return otherwise;
}

QString LineEndText(LineEnd end) {
  switch (end) {
    case LineEnd::Lf: return QStringLiteral("\n");
    case LineEnd::Cr: return QStringLiteral("\r");
    case LineEnd::CrLf: break;
  }
  return QStringLiteral("\r\n");
}

QString TrimTrailingBlankLines(const QString& text, LineEnd otherwise) {
  // A text of nothing but line ends (and chr(26)) becomes one line end: its
  // first character kept would be a lone CR before a CR LF.
  qsizetype end = text.size();
  while (end > 0) {
    const QChar c = text[end - 1];
    if (c != u'\r' && c != u'\n' && c != QChar(26)) break;
    --end;
  }
  // For example, "abc\r\n\r\n" becomes "abc\r\n". A text with no line end gets the one given by
  // `otherwise`.
  return text.left(end) + LineEndText(LastLineEnd(text, otherwise));
}

QByteArray TrimTrailingBlankBytes(const QByteArray& utf8, LineEnd otherwise) {
  qsizetype end = utf8.size();
  while (end > 0) {
    const char c = utf8[end - 1];
    if (c != '\r' && c != '\n' && c != char(26)) break;
    --end;
  }
  const LineEnd kind = LastLineEndOfBytes(utf8, otherwise);
  const QByteArray lineEnd = kind == LineEnd::CrLf ? QByteArray("\r\n") : kind == LineEnd::Lf ? "\n" : "\r";
  // The same array is returned when it already ends in exactly one line end of the found kind. For
  // example, "x\n" with Lf is returned as it is.
  if (utf8.size() == end + lineEnd.size() && utf8.endsWith(lineEnd)) return utf8;
  return utf8.left(end) + lineEnd;
}

// Only the first 100 characters are read, in lower case. The function returns the piece between
// the first and second backslash of the word after " kw". For example, "'target kw\abc\d" gives
// "abc".
QString ParseTargetComment(const QString& firstLine) {
  QString s = firstLine.left(100).trimmed().toLower();
  s.remove(u'\r');
  qsizetype at = s.indexOf(QStringLiteral("'target"));
  if (at >= 0) s = s.mid(at);
  at = s.indexOf(QStringLiteral("' target"));
  if (at >= 0) s = s.mid(at);
  at = s.indexOf(QStringLiteral(" kw\\"));
  if (at < 0) return QString();
  QString word = s.mid(at + 1);
  const qsizetype blank = word.indexOf(u' ');
  if (blank >= 0) word = word.left(blank);
  return word.section(u'\\', 1, 1);
}

QString InsertBeforeExtension(const QString& path, const QString& suffix) {
  const qsizetype nameStart = path.size() - FileNamePart(path).size();
  const qsizetype dot = path.lastIndexOf(u'.');
  // When the last dot lies in a folder name, or there is no dot, the suffix is appended. For
  // example, "a.d/prog" becomes "a.d/prog_s", while "a/prog.bas" becomes "a/prog_s.bas".
  if (dot < nameStart || dot < 0) return path + suffix;
  return path.left(dot) + suffix + path.mid(dot);
}

QString SnapshotPath(const QString& path, const QDateTime& when) {
  return InsertBeforeExtension(path, u'_' + when.toString(QStringLiteral("yyMMddHHmm")));
}

// Text with no LF returns whole, with its CRs removed.
QString FirstLine(const QString& text) {
  QString line = text.section(u'\n', 0, 0);
  line.remove(u'\r');
  return line;
}

QString FirstLineOfBytes(QByteArrayView utf8) {
  const qsizetype lf = utf8.indexOf('\n');
  QString line = QString::fromUtf8(lf < 0 ? utf8 : utf8.first(lf));
  line.remove(u'\r');
  return line;
}

}  // namespace vendle
