/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback in the event loop. The handler writes the
 * signal number as one byte to the pipe's write end, held in a global. A socket notifier on the
 * read end hands each byte to the callback, and the destructor restores the saved handlers before
 * closing the pipe.
 */
#include "platform/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace vendle {
namespace {
// Write end for the handler; at -1 the handler drops the signal.
int g_writeFd = -1;

void OnSignal(int sig) {
  const unsigned char b = static_cast<unsigned char>(sig);
  if (g_writeFd >= 0) {
    [[maybe_unused]] ssize_t n = ::write(g_writeFd, &b, 1);
  }
}
}  // namespace

struct SignalPipe::Impl {
  int fds[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  std::function<void(int)> onSignal;
  struct sigaction oldTerm {}, oldInt {}, oldHup {};
};

SignalPipe::SignalPipe(std::function<void(int)> onSignal) : impl_(std::make_unique<Impl>()) {
  impl_->onSignal = std::move(onSignal);
  // If the pipe cannot be made, no handler is installed, and the destructor does nothing because
  // fds[1] stays -1.
  if (::pipe2(impl_->fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_writeFd = impl_->fds[1];
  impl_->notifier = std::make_unique<QSocketNotifier>(impl_->fds[0], QSocketNotifier::Read);
  QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, [impl = impl_.get()] {
    unsigned char b = 0;
    // Drains every pending byte, as several signals may come before one notification; the
    // non-blocking pipe makes read fail once empty, ending the loop.
    while (::read(impl->fds[0], &b, 1) == 1)
      if (impl->onSignal) impl->onSignal(b);
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, &impl_->oldTerm);
  ::sigaction(SIGINT, &sa, &impl_->oldInt);
  // A closed terminal must not end the editor before its text is safe; one
  // started to outlive its terminal (nohup) keeps ignoring the hang-up.
  ::sigaction(SIGHUP, nullptr, &impl_->oldHup);
  if (impl_->oldHup.sa_handler != SIG_IGN) ::sigaction(SIGHUP, &sa, nullptr);
}

SignalPipe::~SignalPipe() {
  if (impl_->fds[1] < 0) return;
  ::sigaction(SIGTERM, &impl_->oldTerm, nullptr);
  ::sigaction(SIGINT, &impl_->oldInt, nullptr);
  ::sigaction(SIGHUP, &impl_->oldHup, nullptr);
  g_writeFd = -1;
  impl_->notifier.reset();
  ::close(impl_->fds[0]);
  ::close(impl_->fds[1]);
}

}  // namespace vendle
