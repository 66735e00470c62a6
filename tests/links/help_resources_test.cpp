// What the help viewer reads for a page: an index page's frame shown in
// place, and pages of a few megabytes with unclosed tags read at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>

#include "links/help_resources.h"

namespace vendle {
namespace {

// The ASSERT only returns from this helper on failure. The calling test goes on and fails later at
// the read.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Each call overwrites the same page.htm in the folder, so the cases share one file. The file's
// URL is given as both of the reader's URL arguments.
QString PageAt(const QTemporaryDir& dir, const QByteArray& page) {
  Write(dir.path() + "/page.htm", page);
  const QUrl url = QUrl::fromLocalFile(dir.path() + "/page.htm");
  const HelpResource r = ReadHelpResource(HelpResourceKind::Page, url, url);
  EXPECT_TRUE(r.found);
  return r.html;
}

TEST(HelpResources, AFrameIsShownInPlaceWithTheBodyOfItsPage) {
  QTemporaryDir dir;
  // The framed page has an upper-case BODY tag with an attribute. The expected results show that
  // only what lies inside its body takes the frame's place.
  Write(dir.path() + "/setpin.htm", "<html><BODY class=x><p>SETPIN</p></body></html>");
  const struct {
    const char* what;
    QByteArray page;
    QString shown;
  } cases[] = {
      {"a frame", "<p>a</p><iframe src=\"setpin.htm\" width=9>old</iframe><p>b</p>", "<p>a</p><p>SETPIN</p><p>b</p>"},
      {"letter case", "<IFRAME name=f SRC=\"setpin.htm\"></IFrame>", "<p>SETPIN</p>"},
      {"the first frame with a page", "<iframe name=x></iframe><iframe src=\"setpin.htm\"></iframe>",
       "<iframe name=x></iframe><p>SETPIN</p>"},
      {"one frame only", "<iframe src=\"setpin.htm\"></iframe><iframe src=\"setpin.htm\"></iframe>",
       "<p>SETPIN</p><iframe src=\"setpin.htm\"></iframe>"},
      {"no end of the frame", "<iframe src=\"setpin.htm\">", "<iframe src=\"setpin.htm\">"},
      {"no end of the tag", "<iframe src=\"setpin.htm\"", "<iframe src=\"setpin.htm\""},
  };
  // The cases give the rules: the whole element is replaced, its old content and end tag included;
  // tags match in any letter case; a frame without src is passed over; only the first frame with a
  // page is replaced; a frame with no end tag, or no '>', is left as written.
  for (const auto& c : cases) EXPECT_EQ(PageAt(dir, c.page), c.shown) << c.what;
  // A frame whose page is missing is replaced by a not-found message that gives the page's
  // absolute path.
  const QString missing = PageAt(dir, "<iframe src=\"gone.htm\"></iframe>");
  EXPECT_TRUE(missing.contains("Page not found")) << missing.toStdString();
  EXPECT_TRUE(missing.contains(dir.path() + "/gone.htm"));
}

// Each would make a pattern over the whole page scan on to its end once per
// tag: minutes for a page of 2 MB.
TEST(HelpResources, PagesOfManyUnclosedTagsAreReadAtOnce) {
  QTemporaryDir dir;
  // n is 131072, so the framed file is 786432 bytes and each of the first two pages is about 3 MB,
  // with 24 bytes per repeat.
  const int n = 1 << 17;
  const QByteArray framed = QByteArray("<body>").repeated(n);
  Write(dir.path() + "/frame.htm", framed);
  const struct {
    const char* what;
    QByteArray page;
  } cases[] = {
      {"frames without an end", QByteArray("<iframe src=\"frame.htm\">").repeated(n)},
      {"frame tags without a '>'", QByteArray("<iframe src=\"frame.htm\" ").repeated(n) + ">"},
      {"frame bodies", "<iframe src=\"frame.htm\"></iframe>"},
  };
  for (const auto& c : cases) {
    const QString shown = PageAt(dir, c.page);
    // The two large pages have no complete frame, so their text comes back unchanged and keeps its
    // length. The small page has a closed frame, but the framed file has no body end, so all of
    // that file is put in its place.
    if (c.page.size() > 1000)
      EXPECT_EQ(shown.size(), c.page.size()) << c.what << ": nothing to put in place";
    else
      EXPECT_EQ(shown, QString(framed)) << c.what << ": a framed page of unclosed bodies is shown whole";
  }
}

// depth is the deepest count of open elements and elements the number of elements opened. Worked
// case: in the table row, table, tr and td open to depth 3, each later td or tr closes the one
// before, and </table> closes all, so p reaches depth 1 and seven elements open. Void and
// self-closed tags count without nesting, while comments, the doctype and the text of style and
// script do not count.
TEST(MeasureHtml, CountsElementsAndTheirNestingAsAParserBuildsThem) {
  const struct {
    const char* html;
    int depth;
    qsizetype elements;
  } cases[] = {
      {"plain text, a < b", 0, 0},
      {"<b>x</b><i>y</i>", 1, 2},
      {"<b><i><u>x", 3, 3},
      {"<B><I>x</b>y<b>", 2, 3},  // an end tag closes what it encloses, in any letter case
      {"</b></p>", 0, 0},
      {"<p>a<p>b<p>c", 1, 3},
      {"<ul><li>a<li>b<ul><li>c</ul></ul>", 4, 5},
      {"<table><tr><td>a<td>b<tr><th>c</table><p>", 3, 7},
      {"<dl><dt>a<dd>b<dt>c</dl>", 2, 4},
      {"<br><img src=\"a.png\"><hr/><x/>", 0, 4},
      {"<!DOCTYPE html><html><!-- <b><b><b> --><body>", 2, 2},
      {"<style>p<b{}</style><script>if (a<b) x();</script><b>", 1, 3},
      {"<h1>t</h1><h2>u</h2>", 1, 2},
  };
  for (const auto& c : cases) {
    const HtmlShape shape = MeasureHtml(QString::fromUtf8(c.html));
    EXPECT_EQ(shape.depth, c.depth) << c.html;
    EXPECT_EQ(shape.elements, c.elements) << c.html;
  }
}

// The bounds leave every shipped page far inside them.
TEST(MeasureHtml, EveryShippedHelpPageIsFarWithinTheBounds) {
  int pages = 0;
  // Each field keeps its own maximum, and the two may come from different pages.
  HtmlShape most;
  // The walk goes into every subfolder of the shipped data and takes both .htm and .html files.
  for (QDirIterator it(QStringLiteral(VENDLE_SOURCE_DIR "/resources/data"), {"*.htm", "*.html"}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = it.next();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const HtmlShape shape = MeasureHtml(QString::fromUtf8(f.readAll()));
    most.depth = std::max(most.depth, shape.depth);
    most.elements = std::max(most.elements, shape.elements);
    ++pages;
  }
  EXPECT_GT(pages, 300);
  // A margin of twenty times. With the bounds the refusal messages name, 512 and 50000, the
  // deepest shipped page may nest 25 levels and the largest may hold 2500 elements.
  EXPECT_LE(most.depth * 20, kDeepestHelpNesting) << most.depth;
  EXPECT_LE(most.elements * 20, kMostHelpElements) << most.elements;
}

// 200 000 unclosed <b> kept the viewer in the text layer for many minutes;
// such a page is refused with the reason, measured as the viewer gets it.
TEST(HelpResources, APagePastTheBoundsIsRefusedAndSaysWhy) {
  QTemporaryDir dir;
  // deep.htm is only read through the frame of the last case.
  Write(dir.path() + "/deep.htm", "<body>" + QByteArray("<b>").repeated(200000) + "</body>");
  const struct {
    const char* what;
    QByteArray page;
    const char* why;  // null: shown
  } cases[] = {
      {"200 000 unclosed <b>", QByteArray("<b>").repeated(200000), "its elements nest more than 512 deep"},
      {"nested as deep as allowed", QByteArray("<i>").repeated(kDeepestHelpNesting) + "x", nullptr},
      {"one deeper", QByteArray("<i>").repeated(kDeepestHelpNesting + 1) + "x", "nest more than 512 deep"},
      {"as many elements as allowed", QByteArray("<br>").repeated(kMostHelpElements), nullptr},
      {"one element more", QByteArray("<br>").repeated(kMostHelpElements + 1), "it has more than 50000 elements"},
      {"closed elements, many", QByteArray("<b>x</b>").repeated(kMostHelpElements + 1), "more than 50000 elements"},
      {"the page of its frame", "<p>index</p><iframe src=\"deep.htm\"></iframe>", "nest more than 512 deep"},
  };
  // The cases sit right at the bounds: exactly kDeepestHelpNesting levels is shown and one more is
  // refused. Closed elements count too, so a page only one level deep is refused for its element
  // count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(dir.path() + "/page.htm", c.page);
    const QUrl url = QUrl::fromLocalFile(dir.path() + "/page.htm");
    const HelpResource r = ReadHelpResource(HelpResourceKind::Page, url, url);
    // A refused page still counts as found. The refusal is carried in its own field.
    EXPECT_TRUE(r.found);
    if (!c.why) {
      EXPECT_EQ(r.refused, QString());
      continue;
    }
    EXPECT_TRUE(r.refused.contains("Page not shown")) << r.refused.toStdString();
    // For a framed page past the bounds, the message names page.htm, the page asked for, not
    // deep.htm.
    EXPECT_TRUE(r.refused.contains(dir.path() + "/page.htm")) << r.refused.toStdString();
    EXPECT_TRUE(r.refused.contains(QString::fromUtf8(c.why))) << r.refused.toStdString();
  }
}

}  // namespace
}  // namespace vendle
