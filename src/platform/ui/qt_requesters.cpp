#include "platform/ui/qt_requesters.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace vendle {
namespace {
// A Qt label does not break at a lone CR.
QString ForDisplay(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// The rows and columns a message box has on `parent`'s screen.
MessageRoom RoomOnScreen(const QWidget* parent) {
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const QFontMetrics fm(QApplication::font("QMessageBox"));
  // The frame, the margins and the buttons take about this much height.
  constexpr int kAroundText = 200;
  // Besides the text: the icon and the margins.
  constexpr int kBesideText = 120;
  // A message box wraps its text at half the screen, at most 500 pixels,
  // and widens for a long word up to its hard limit; words wrap short of the
  // full width.
  const int wrapWidth = std::min(free.width() / 2, 500) - kBesideText;
  const int hardWidth = (free.width() <= 1024 ? free.width() : std::min(free.width() - 480, 1000)) - kBesideText;
  const int charWidth = std::max(1, fm.averageCharWidth());
  return {std::max(2, (free.height() - kAroundText) / std::max(1, fm.lineSpacing())),
          std::max(10, wrapWidth * 4 / 5 / charWidth), std::max(10, hardWidth * 4 / 5 / charWidth)};
}

QString FilterOf(const FileRequest& r, QString* selected) {
  const QStringList filters = ConvertPatternList(r.patterns);
  if (selected && r.patternIndex >= 0 && r.patternIndex < filters.size()) *selected = filters[r.patternIndex];
  return filters.join(QStringLiteral(";;"));
}

// The window a dialog belongs to has the keyboard again once it closes, at
// the control that had it: without a window manager nothing else gives it back.
class Owner {
 public:
  explicit Owner(QWidget* window) : window_(window) {}
  ~Owner() {
    if (window_ && window_->isVisible()) window_->activateWindow();
  }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  QWidget* get() const { return window_; }

 private:
  QPointer<QWidget> window_;
};
}  // namespace

// A message box whose every part a screen reader names: its icon is a
// label too, named by the kind of message.
static int RunMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, ForDisplay(text), buttons, parent);
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    label->setAccessibleName(icon == QMessageBox::Question ? QStringLiteral("Question") : QStringLiteral("Information"));
  return box.exec();
}

void QtRequesters::doMessage(const QString& title, const QString& text) {
  const Owner owner(parent_());
  RunMessageBox(owner.get(), QMessageBox::Information, title, fitted(text, RoomOnScreen(owner.get())),
                QMessageBox::Ok);
}

Answer QtRequesters::doAsk(const QString& title, const QString& text, Buttons buttons) {
  QMessageBox::StandardButtons b = QMessageBox::Yes | QMessageBox::No;
  if (buttons == Buttons::YesNoCancel) b |= QMessageBox::Cancel;
  if (buttons == Buttons::Ok) b = QMessageBox::Ok;
  const Owner owner(parent_());
  const auto r = RunMessageBox(owner.get(), QMessageBox::Question, title, fitted(text, RoomOnScreen(owner.get())), b);
  switch (r) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }
}

std::optional<QString> QtRequesters::doInput(const QString& title, const QString& prompt, const QString& initial) {
  bool ok = false;
  const Owner owner(parent_());
  const QString s = QInputDialog::getText(owner.get(), title, ForDisplay(prompt), QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return s;
}

std::optional<QString> QtRequesters::doOpenFile(const FileRequest& r) {
  QString selected;
  const QString filter = FilterOf(r, &selected);
  const Owner owner(parent_());
  const QString s = QFileDialog::getOpenFileName(owner.get(), r.title, r.initialPath, filter, &selected);
  if (s.isEmpty()) return std::nullopt;
  return s;
}

std::optional<QString> QtRequesters::doSaveFile(const FileRequest& r) {
  QString selected;
  const QString filter = FilterOf(r, &selected);
  // The program asks its own overwrite question.
  const Owner owner(parent_());
  const QString s = QFileDialog::getSaveFileName(owner.get(), r.title, r.initialPath, filter, &selected,
                                                 QFileDialog::DontConfirmOverwrite);
  if (s.isEmpty()) return std::nullopt;
  return s;
}

std::optional<QString> QtRequesters::doFolder(const QString& title, const QString& initial) {
  const Owner owner(parent_());
  const QString s = QFileDialog::getExistingDirectory(owner.get(), title, initial);
  if (s.isEmpty()) return std::nullopt;
  return s;
}

namespace {
QColor FromBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
std::optional<std::uint32_t> ToBgr(const QColor& c) {
  if (!c.isValid()) return std::nullopt;
  return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}
}  // namespace

std::optional<std::uint32_t> QtRequesters::doColour(std::uint32_t bgr) {
  const Owner owner(parent_());
  return ToBgr(QColorDialog::getColor(FromBgr(bgr), owner.get()));
}

std::optional<std::uint32_t> QtRequesters::doColourAt(std::uint32_t bgr, const RequesterPlace& place) {
  QWidget* window = windowOf_ ? windowOf_(place.window) : nullptr;
  const Owner owner(window ? window : parent_());
  QColorDialog dialog(FromBgr(bgr), owner.get());
  dialog.move(place.x, place.y);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ToBgr(dialog.selectedColor());
}

std::optional<FontChoice> QtRequesters::doFont(const FontChoice& initial) {
  bool ok = false;
  const Owner owner(parent_());
  const QFont f = QFontDialog::getFont(&ok, QFont(initial.name, initial.size), owner.get());
  if (!ok) return std::nullopt;
  return FontChoice{f.family(), f.pointSize()};
}

std::optional<PageSet> RunPrintDialog(QPrinter& printer, QWidget* parent,
                                      const std::function<void(QPrintDialog&)>& whileShown) {
  QPrintDialog dialog(&printer, parent);
  if (whileShown) QTimer::singleShot(0, &dialog, [&] { whileShown(dialog); });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Its entries are All, Odd and Even pages, in this order.
  const auto* set = dialog.findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
  switch (set ? set->currentIndex() : 0) {
    case 1: return PageSet::Odd;
    case 2: return PageSet::Even;
    default: return PageSet::All;
  }
}

std::optional<PageSet> QtRequesters::doPrint(QPrinter& printer) {
  const Owner owner(parent_());
  return RunPrintDialog(printer, owner.get());
}

void QtRequesters::doDismissStanding() {
  // Every open dialog returns as cancelled once control is back in its loop.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) d->reject();
}

}  // namespace vendle
