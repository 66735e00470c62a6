/*
 * While dismissing, each public requester returns its cancelled answer at once. Otherwise it holds
 * the dispatcher, if one is set, for as long as its do-method runs, so the hold ends once the
 * requester is answered. fitted cuts a message to its room and hands the uncut text to the
 * whole-text view.
 */
#include "platform/ui/requesters.h"

#include <memory>

#include "platform/dispatcher.h"

namespace vendle {
namespace {
std::unique_ptr<Dispatcher::Hold> HoldOf(Dispatcher* d) {
  // With no dispatcher, nothing is held.
  return d ? std::make_unique<Dispatcher::Hold>(*d) : nullptr;
}
}  // namespace

void Requesters::message(const QString& title, const QString& text) {
  if (dismissing_) return;
  // The hold lives until the function returns, past the end of doMessage.
  auto hold = HoldOf(dispatcher_);
  doMessage(title, text);
}
Answer Requesters::ask(const QString& title, const QString& text, Buttons buttons) {
  // The answer a cancel would give: No when there is no Cancel button, and Ok when Ok is the only
  // button.
  if (dismissing_) return buttons == Buttons::YesNo ? Answer::No : buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  auto hold = HoldOf(dispatcher_);
  return doAsk(title, text, buttons);
}
std::optional<QString> Requesters::input(const QString& title, const QString& prompt, const QString& initial) {
  if (dismissing_) return std::nullopt;
  auto hold = HoldOf(dispatcher_);
  return doInput(title, prompt, initial);
}
std::optional<QString> Requesters::openFile(const FileRequest& r) {
  if (dismissing_) return std::nullopt;
  auto hold = HoldOf(dispatcher_);
  return doOpenFile(r);
}
std::optional<QString> Requesters::saveFile(const FileRequest& r) {
  if (dismissing_) return std::nullopt;
  auto hold = HoldOf(dispatcher_);
  return doSaveFile(r);
}
std::optional<QString> Requesters::folder(const QString& title, const QString& initial) {
  if (dismissing_) return std::nullopt;
  auto hold = HoldOf(dispatcher_);
  return doFolder(title, initial);
}
std::optional<std::uint32_t> Requesters::colour(std::uint32_t initialBgr) {
  if (dismissing_) return std::nullopt;
  auto hold = HoldOf(dispatcher_);
  return doColour(initialBgr);
}
std::optional<std::uint32_t> Requesters::colour(std::uint32_t initialBgr, const RequesterPlace& place) {
  if (dismissing_) return std::nullopt;
  auto hold = HoldOf(dispatcher_);
  return doColourAt(initialBgr, place);
}
std::optional<FontChoice> Requesters::font(const FontChoice& initial) {
  if (dismissing_) return std::nullopt;
  auto hold = HoldOf(dispatcher_);
  return doFont(initial);
}
std::optional<PageSet> Requesters::print(QPrinter& printer) {
  if (dismissing_) return std::nullopt;
  auto hold = HoldOf(dispatcher_);
  return doPrint(printer);
}

QString Requesters::fitted(const QString& text, MessageRoom room) const {
  FittedMessage fit = FitMessage(text, room);
  // Only a cut text reaches the view, and only when a view is set; the box always gets the fitted
  // text.
  if (fit.cut && wholeTextView_) wholeTextView_(text);
  return fit.text;
}

}  // namespace vendle
