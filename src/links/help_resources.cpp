#include "links/help_resources.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "platform/file_io.h"

namespace vendle {
namespace {

// Plain searches, no pattern over the page: one that scans to the page's
// end for each unclosed tag ran for minutes on a page of a few megabytes.

// What stands between the first <body ...> and the last </body>; the whole
// text without them.
QString BodyOf(const QString& html) {
  const qsizetype open = html.indexOf(u"<body", 0, Qt::CaseInsensitive);
  const qsizetype tagEnd = open < 0 ? -1 : html.indexOf(u'>', open);
  const qsizetype close = tagEnd < 0 ? -1 : html.lastIndexOf(u"</body>", -1, Qt::CaseInsensitive);
  return close > tagEnd ? html.mid(tagEnd + 1, close - tagEnd - 1) : html;
}

// An index page's <iframe> is shown in place, as the frames of the help
// template are meant to look: the framed page's body is put where the frame
// stands, up to its </iframe>. One level: a framed page's own frames are left
// as they are.
QString InlineFrames(QString html, const QString& folder) {
  static const QRegularExpression src(QStringLiteral("src=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
  for (qsizetype open = html.indexOf(u"<iframe", 0, Qt::CaseInsensitive); open >= 0;
       open = html.indexOf(u"<iframe", open, Qt::CaseInsensitive)) {
    const qsizetype tagEnd = html.indexOf(u'>', open);
    if (tagEnd < 0) return html;
    const qsizetype tagStart = open;
    open = tagEnd;  // the next frame starts after this tag
    const QRegularExpressionMatch m = src.match(QStringView(html).sliced(tagStart, tagEnd - tagStart));
    if (!m.hasMatch()) continue;
    const qsizetype close = html.indexOf(u"</iframe>", tagEnd, Qt::CaseInsensitive);
    if (close < 0) return html;
    const QString target = QUrl(m.captured(1)).path();
    const QString path = QFileInfo(target).isAbsolute() ? target : folder + u'/' + target;
    const ReadResult r = ReadWholeFile(path, kLargestHelpResource);
    QString inner = r.ok ? BodyOf(QString::fromUtf8(r.bytes)) : BodyOf(HelpPageNotFound(path));
    // A page of its own has a navigation line; inside the index, whose line
    // stands above the frame, it would show twice. (Anchored: one try.)
    static const QRegularExpression nav(QStringLiteral("^\\s*<p class=\"nav\">.*?</p>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    if (html.contains(QLatin1String("class=\"nav\""), Qt::CaseInsensitive)) inner.remove(nav);
    html.replace(tagStart, close + 9 - tagStart, inner);
    return html;
  }
  return html;
}

// Elements that hold nothing and take no end tag.
bool IsVoidElement(QStringView name) {
  static const char16_t* const kVoid[] = {u"area",  u"base", u"br",   u"col",   u"embed",  u"hr",    u"img",
                                          u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
  return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char16_t* v) { return name == v; });
}

// The open elements, names in lower case, with a count per name so that an
// end tag finds whether its element is open without a walk.
class OpenElements {
 public:
  qsizetype size() const { return qsizetype(names_.size()); }
  void push(const QString& name) {
    names_.push_back(name);
    ++counts_[name];
  }
  // Closes up to and with `name` when it is open.
  void closeTo(const QString& name) {
    if (counts_.value(name) == 0) return;
    while (!names_.empty()) {
      const QString top = names_.back();
      names_.pop_back();
      --counts_[top];
      if (top == name) return;
    }
  }
  // A new element of these closes one standing open at the top.
  void closeAtTop(std::initializer_list<const char16_t*> names) {
    while (!names_.empty() &&
           std::any_of(names.begin(), names.end(), [&](const char16_t* n) { return names_.back() == n; })) {
      --counts_[names_.back()];
      names_.pop_back();
    }
  }

 private:
  std::vector<QString> names_;
  QHash<QString, int> counts_;
};

void CloseImplied(OpenElements& open, QStringView name) {
  if (name == u"p")
    open.closeAtTop({u"p"});
  else if (name == u"li")
    open.closeAtTop({u"li"});
  else if (name == u"dt" || name == u"dd")
    open.closeAtTop({u"dt", u"dd"});
  else if (name == u"td" || name == u"th")
    open.closeAtTop({u"td", u"th"});
  else if (name == u"tr")
    open.closeAtTop({u"td", u"th", u"tr"});
  else if (name == u"option")
    open.closeAtTop({u"option"});
}

bool IsAsciiLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiLetterOrDigit(QChar c) {
  return IsAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

}  // namespace

HtmlShape MeasureHtml(QStringView html) {
  HtmlShape shape;
  OpenElements open;
  const qsizetype n = html.size();
  qsizetype i = 0;
  while ((i = html.indexOf(u'<', i)) >= 0) {
    if (html.sliced(i).startsWith(u"<!--")) {
      const qsizetype end = html.indexOf(u"-->", i + 4);
      if (end < 0) break;
      i = end + 3;
      continue;
    }
    qsizetype k = i + 1;
    const bool endTag = k < n && html[k] == u'/';
    if (endTag) ++k;
    const qsizetype nameStart = k;
    if (k >= n || !IsAsciiLetter(html[k])) {  // "<!DOCTYPE", "<?", a lone "<": no element
      ++i;
      continue;
    }
    while (k < n && IsAsciiLetterOrDigit(html[k])) ++k;
    const QString name = html.sliced(nameStart, k - nameStart).toString().toLower();
    const qsizetype tagEnd = html.indexOf(u'>', k);
    if (tagEnd < 0) break;
    i = tagEnd + 1;
    if (endTag) {
      open.closeTo(name);
      continue;
    }
    ++shape.elements;
    CloseImplied(open, name);
    if (!IsVoidElement(name) && html[tagEnd - 1] != u'/') {
      open.push(name);
      shape.depth = std::max(shape.depth, int(open.size()));
    }
    if (shape.depth > kDeepestHelpNesting || shape.elements > kMostHelpElements) break;
    // Their text is not markup.
    if (name == u"script" || name == u"style") {
      const qsizetype close = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
      if (close < 0) break;
      i = close;
    }
  }
  return shape;
}

QString HelpPageRefused(const QString& path, QStringView html) {
  const HtmlShape shape = MeasureHtml(html);
  QString why;
  if (shape.depth > kDeepestHelpNesting)
    why = QStringLiteral("its elements nest more than %1 deep").arg(kDeepestHelpNesting);
  else if (shape.elements > kMostHelpElements)
    why = QStringLiteral("it has more than %1 elements").arg(kMostHelpElements);
  else
    return {};
  return QStringLiteral("<html><body><h2>Page not shown</h2><p>") + path.toHtmlEscaped() +
         QStringLiteral("</p><p>This page is not shown: ") + why +
         QStringLiteral(
             ", far more than a help page needs, and the viewer would stop answering while it laid "
             "the page out.</p></body></html>");
}

QString HelpPageNotFound(const QString& path) {
  return QStringLiteral("<html><body><h2>Page not found</h2><p>") + path.toHtmlEscaped() +
         QStringLiteral("</p><p>The help pages are kept in the data folder; a missing page can be copied back "
                        "from a new installation.</p></body></html>");
}

HelpResource ReadHelpResource(HelpResourceKind kind, const QUrl& name, const QUrl& page) {
  const QUrl url = name.isRelative() ? page.resolved(name) : name;
  const QString path = url.toLocalFile();
  const ReadResult r = url.isLocalFile() ? ReadWholeFile(path, kLargestHelpResource) : ReadResult{};
  HelpResource out;
  out.found = r.ok;
  if (kind != HelpResourceKind::Page) {
    if (r.ok) out.bytes = r.bytes;
    return out;
  }
  if (!r.ok) {
    out.html = HelpPageNotFound(path);
    return out;
  }
  out.html = InlineFrames(QString::fromUtf8(r.bytes), QFileInfo(path).absolutePath());
  // Checked as it would go to the text layer, with its frame in place.
  out.refused = HelpPageRefused(path, out.html);
  return out;
}

}  // namespace vendle
