// Printing the current document through the editor's own page formatting,
// with the document's colours and a header of date, name and page number.
#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>
#include <optional>
#include <vector>

#include "documents/ui/document_commands.h"
#include "editor/ui/editor_commands.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "platform/file_io.h"
#include "platform/ui/sci.h"
#include "services/services.h"
#include "tools/print_layout.h"
#include "tools/ui/export_support.h"
#include "tools/ui/tool_commands.h"

namespace vendle {

using S = QsciScintillaBase;

void InitPrintOptions(Services& app) {
  app.state().printOptions = PrintOptions{};
}

void SetPrintMargins(Services& app) {
  const Settings& s = app.settings();
  PrintOptions& o = app.state().printOptions;
  o.topMargin = s.printerTopMargin;
  o.leftMargin = s.printerLeftMargin;
  o.rightMargin = s.printerRightMargin;
  o.bottomMargin = s.printerBottomMargin;
}

namespace {

// The page set and order that a CUPS printer would apply itself to the job:
// taken over here, where they also reach a PDF file, and removed from the
// job so that a printer does not apply them a second time.
struct JobOrder {
  bool oddOnly = false;
  bool evenOnly = false;
  bool reverse = false;
};

JobOrder TakeJobOrder(QPrinter& printer) {
  JobOrder order;
  order.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
  QPrintEngine* engine = printer.printEngine();
  if (!engine) return order;
  // The engine's list of CUPS options, as key and value pairs.
  const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
  const QStringList options = engine->property(cupsOptions).toStringList();
  QStringList kept;
  for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
    const QString& key = options[i];
    const QString& value = options[i + 1];
    if (key == u"page-set") {
      order.oddOnly = value == u"odd";
      order.evenOnly = value == u"even";
    } else if (key == u"outputorder") {
      order.reverse = order.reverse || value == u"reverse";
    } else {
      kept << key << value;
    }
  }
  if (kept.size() != options.size()) engine->setProperty(cupsOptions, kept);
  return order;
}

// The pages to print, in the order to print them, from the printer's
// ranges ("1,3" is pages 1 and 3), its page set and its order.
std::vector<int> PagesToPrint(const QPrinter& printer, const JobOrder& order, int pageCount) {
  const bool ranged = printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
  std::vector<int> pages;
  for (int page = 1; page <= pageCount; ++page) {
    if (ranged && !printer.pageRanges().contains(page)) continue;
    if ((order.oddOnly && page % 2 == 0) || (order.evenOnly && page % 2 == 1)) continue;
    pages.push_back(page);
  }
  if (order.reverse) std::reverse(pages.begin(), pages.end());
  return pages;
}

// Where the job paints: the printer the dialog set up, or a PDF made in
// memory and written like every other file (the printer would open the path
// itself, cut an old file short on a full disk, block on a FIFO and say
// nothing).
struct PrintDevice {
  QString pdfPath;
  QBuffer pdf;
  std::optional<QPdfWriter> pdfWriter;
  QPagedPaintDevice* device = nullptr;
};

void SetUpDevice(QPrinter& printer, PrintDevice& out) {
  out.device = &printer;
  if (printer.outputFormat() != QPrinter::PdfFormat) return;
  out.pdfPath = printer.outputFileName();
  if (out.pdfPath.isEmpty()) return;
  out.pdf.open(QIODevice::WriteOnly);
  out.pdfWriter.emplace(&out.pdf);
  out.pdfWriter->setPageLayout(printer.pageLayout());
  out.pdfWriter->setResolution(printer.resolution());
  out.pdfWriter->setTitle(printer.docName());
  out.device = &*out.pdfWriter;
}

// Ends the job (ending the painter ends it) and writes the PDF, if any.
void FinishJob(Services& app, QPainter& painter, PrintDevice& out) {
  painter.end();
  if (!out.pdfWriter) return;
  const WriteResult written = WriteFileSafely(out.pdfPath, out.pdf.data());
  if (!written.ok)
    app.requesters().message(QStringLiteral("Oops!"),
                             "The PDF file could not be written:\n" + out.pdfPath + "\n" + written.error);
}

// The header above each page's text, in a font of its own: the misc font
// shared with the tab bar stays as it is.
struct PageHeader {
  QFont font;
  QFontMetrics metrics;
  QString text;  // empty: no header
  bool numbered = false;
  int x = 0, y = 0;
  int height() const { return text.isEmpty() ? 0 : 2 * metrics.height(); }
};

QFont HeaderFont(Services& app, int pageWidth) {
  QFont font(app.settings().miscFont);
  font.setPixelSize(std::max(1, pageWidth / 80));
  return font;
}

PageHeader MakePageHeader(Services& app, const QString& documentName, QPaintDevice* device, int pageWidth) {
  const PrintOptions& o = app.state().printOptions;
  const QFont font = HeaderFont(app, pageWidth);
  PageHeader h{font, QFontMetrics(font, device), {}, false, 0, 0};
  const auto width = [&](const QString& t) { return h.metrics.horizontalAdvance(t); };
  const int available = static_cast<int>(pageWidth - o.leftMargin - o.rightMargin);
  const PrintHeader header = MakePrintHeader(o, documentName, QDate::currentDate(), available, width);
  h.text = header.text();
  h.numbered = !header.pageText.isEmpty();
  h.x = HeaderX(pageWidth, width(h.text + u' '), o.leftMargin, o.rightMargin);
  h.y = static_cast<int>(o.topMargin) + 10;
  return h;
}

void DrawHeader(QPainter& painter, const PageHeader& h, int page) {
  if (h.text.isEmpty()) return;
  painter.save();
  painter.setFont(h.font);
  painter.setPen(Qt::black);
  painter.setBackground(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.drawText(h.x, h.y + h.metrics.ascent(), h.text + (h.numbered ? QString::number(page) : QString()));
  painter.restore();
}

// The editor's own page formatting of the text from `start` into `rect`;
// the start of the next page.
struct PageFormatter {
  Sci sci;
  QPainter& painter;
  QRect rect;
  Sci::Pos length;
  Sci::Pos format(bool draw, Sci::Pos start) const {
    painter.save();
    const Sci::Pos next = sci.widget()->SendScintilla(S::SCI_FORMATRANGE, draw ? 1UL : 0UL, &painter, rect,
                                                      static_cast<long>(start), static_cast<long>(length));
    painter.restore();
    return next;
  }
};

// Where each page starts, measured without drawing: the ranges, the page
// set and the order are known only in pages.
std::vector<Sci::Pos> PageStarts(const PageFormatter& pages) {
  std::vector<Sci::Pos> starts;
  for (Sci::Pos start = 0; start < pages.length;) {
    starts.push_back(start);
    const Sci::Pos next = pages.format(false, start);
    // A page that takes nothing (a rectangle too small for one line) would
    // print for ever.
    if (next <= start) break;
    start = next;
  }
  return starts;
}

// Prints `pages` in their order, `copies` times: each copy whole when
// collated, else each page's copies together. Stops when the device
// refuses a new page.
void PrintPagesInOrder(QPagedPaintDevice& device, const PageFormatter& formatter, const PageHeader& header,
                       const std::vector<Sci::Pos>& starts, const std::vector<int>& pages, int copies, bool collate) {
  bool pageUsed = false;
  const auto printPage = [&](int page) {
    if (pageUsed && !device.newPage()) return false;
    pageUsed = true;
    DrawHeader(formatter.painter, header, page);
    formatter.format(true, starts[static_cast<std::size_t>(page - 1)]);
    return true;
  };
  bool ok = true;
  if (collate) {
    for (int copy = 1; copy <= copies && ok; ++copy)
      for (std::size_t i = 0; i < pages.size() && ok; ++i) ok = printPage(pages[i]);
  } else {
    for (std::size_t i = 0; i < pages.size() && ok; ++i)
      for (int copy = 1; copy <= copies && ok; ++copy) ok = printPage(pages[i]);
  }
}

void SetPrintModes(Services& app, Sci s) {
  const PrintOptions& o = app.state().printOptions;
  s.send(S::SCI_SETPRINTWRAPMODE, o.wrapMode);
  s.send(S::SCI_SETPRINTCOLOURMODE, o.colourMode);
  const qint64 scale = std::clamp<qint64>(app.settings().printerScale, -100, 100);
  s.send(S::SCI_SETPRINTMAGNIFICATION, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(scale)));
}

}  // namespace

void PrintDocument(Services& app, EditorView& editor, const QString& documentName) {
  Sci s = editor.sci();
  const Sci::Pos length = s.length();
  if (length == 0) return;
  // The job prints on the printer the dialog set up: its paper, orientation,
  // margins, colour mode and duplex stay as chosen there.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QFileInfo(documentName).fileName());
  const std::optional<PageSet> pageSet = app.requesters().print(printer);
  if (!pageSet) return;
  const int copies = std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  printer.setCopyCount(1);  // the copies are printed here
  JobOrder order = TakeJobOrder(printer);
  order.oddOnly = order.oddOnly || *pageSet == PageSet::Odd;
  order.evenOnly = order.evenOnly || *pageSet == PageSet::Even;

  PrintDevice out;
  SetUpDevice(printer, out);
  // One painter for the whole job: ending a painter ends the job.
  QPainter painter;
  if (!painter.begin(out.device)) return;
  const int w = painter.device()->width();
  const int h = painter.device()->height();
  const PageHeader header = MakePageHeader(app, documentName, out.device, w);
  SetPrintModes(app, s);
  const QRect rect = TextRect(w, h, app.state().printOptions, header.height());
  if (!rect.isEmpty()) {
    // The formatting draws only what it is given: style it first.
    StyleUpTo(editor, length);
    const PageFormatter formatter{s, painter, rect, length};
    const std::vector<Sci::Pos> starts = PageStarts(formatter);
    const std::vector<int> pages = PagesToPrint(printer, order, static_cast<int>(starts.size()));
    PrintPagesInOrder(*out.device, formatter, header, starts, pages, copies, collate);
    s.widget()->SendScintilla(S::SCI_FORMATRANGE, 0UL, static_cast<long>(0));
  }
  FinishJob(app, painter, out);
}

void PrintCurrentDocument(Services& app) {
  const int index = MakeSelectedDocumentCurrent(app);
  EditorView* editor = EditorOfDocument(app, index);
  if (!editor || !app.state().docs.list.valid(index)) return;
  PrintDocument(app, *editor, app.state().docs.list.at(index).name);
}

}  // namespace vendle
