// What the help viewer reads for a page: the page itself (with the page an
// <iframe> names put in its place) and every image or style sheet it names.
// A help page may come from anywhere, so each is read like a program file:
// regular files only, within a size limit, never blocking. What is refused
// or missing gives nothing to show, never an error.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace vendle {

// Far beyond any help page or picture; a larger one is not shown.
inline constexpr qint64 kLargestHelpResource = qint64(16) << 20;

enum class HelpResourceKind { Page, Image, StyleSheet, Other };

struct HelpResource {
  bool found = false;  // read; otherwise nothing is shown (a page shows `html`)
  QByteArray bytes;    // an image or style sheet as read
  QString html;        // a page: its text, or the "Page not found" page
  QString refused;     // a page past the bounds below: the page shown instead, saying why
};

// `name` as the page names it; a relative one is resolved against `page`,
// the address of the page shown. Only local files are read.
HelpResource ReadHelpResource(HelpResourceKind kind, const QUrl& name, const QUrl& page);

// The page shown for a missing or refused page.
QString HelpPageNotFound(const QString& path);

// How deep a page's elements nest and how many there are, as an HTML
// parser builds them: void elements and "<x/>" hold nothing, an end tag
// closes up to its element, and a new <p>, <li>, <td>... closes the one
// standing open at the top. Counting stops past the bounds below.
struct HtmlShape {
  int depth = 0;
  qsizetype elements = 0;
};
HtmlShape MeasureHtml(QStringView html);

// Far beyond any help page (the shipped ones have at most about 1 200
// elements). The text layer's time grows faster than the nesting: 200 000
// unclosed <b> kept it busy for minutes, 512 take milliseconds.
inline constexpr int kDeepestHelpNesting = 512;
inline constexpr qsizetype kMostHelpElements = 50000;

// Empty for a page within the bounds; otherwise the page shown instead,
// which says why.
QString HelpPageRefused(const QString& path, QStringView html);

}  // namespace vendle
