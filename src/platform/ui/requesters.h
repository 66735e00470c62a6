// Every requester the program shows (message, Yes/No, Yes/No/Cancel, input,
// open and save file, folder, colour, font, print) goes through this one
// interface. The Qt implementation shows dialogs; tests use
// ScriptedRequesters, which answers from a script and never blocks.
// While a requester is up the dispatcher holds, so timers, drops and
// control-link commands wait until it is answered.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/message_fit.h"
#include "platform/requesters.h"

class QPrinter;

namespace vendle {

class Dispatcher;

class Requesters {
 public:
  virtual ~Requesters() = default;

  void setDispatcher(Dispatcher* d) { dispatcher_ = d; }
  // Where the whole text of a message cut to fit its box is shown.
  void setWholeTextView(std::function<void(const QString& text)> view) { wholeTextView_ = std::move(view); }

  // A close request from outside (SIGTERM) while requesters stand: they are
  // closed as cancelled, and every further one is answered at once the
  // same way until `stopDismissing`, so the close can run.
  void dismissStanding() {
    dismissing_ = true;
    doDismissStanding();
  }
  void stopDismissing() { dismissing_ = false; }
  bool dismissing() const { return dismissing_; }

  void message(const QString& title, const QString& text);
  Answer ask(const QString& title, const QString& text, Buttons buttons);
  std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial);
  std::optional<QString> openFile(const FileRequest& r);
  std::optional<QString> saveFile(const FileRequest& r);
  std::optional<QString> folder(const QString& title, const QString& initial);
  std::optional<std::uint32_t> colour(std::uint32_t initialBgr);  // 0x00BBGGRR
  std::optional<std::uint32_t> colour(std::uint32_t initialBgr, const RequesterPlace& place);
  std::optional<FontChoice> font(const FontChoice& initial);
  // Sets up `printer` (a QPrinter; the requester shows the platform's
  // print dialog on it): the job prints on that printer, with every choice
  // made there, and the page set it returns. Nothing when cancelled.
  std::optional<PageSet> print(QPrinter& printer);

 protected:
  virtual void doMessage(const QString& title, const QString& text) = 0;
  virtual Answer doAsk(const QString& title, const QString& text, Buttons buttons) = 0;
  virtual std::optional<QString> doInput(const QString& title, const QString& prompt, const QString& initial) = 0;
  virtual std::optional<QString> doOpenFile(const FileRequest& r) = 0;
  virtual std::optional<QString> doSaveFile(const FileRequest& r) = 0;
  virtual std::optional<QString> doFolder(const QString& title, const QString& initial) = 0;
  virtual std::optional<std::uint32_t> doColour(std::uint32_t initialBgr) = 0;
  virtual std::optional<std::uint32_t> doColourAt(std::uint32_t initialBgr, const RequesterPlace&) {
    return doColour(initialBgr);
  }
  virtual std::optional<FontChoice> doFont(const FontChoice& initial) = 0;
  virtual std::optional<PageSet> doPrint(QPrinter& printer) = 0;
  virtual void doDismissStanding() {}

  // `text` as a box with `room` shows it; a text that had to be cut is
  // shown whole through the view first.
  QString fitted(const QString& text, MessageRoom room) const;

 private:
  Dispatcher* dispatcher_ = nullptr;
  std::function<void(const QString&)> wholeTextView_;
  bool dismissing_ = false;
};

}  // namespace vendle
