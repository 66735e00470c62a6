// How long the user waits: from an action to the first idle moment of a
// process (its CPU time flat), and the longest wait of a key pressed
// meanwhile. Shared by the benchmarks that drive the running editor.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <Qsci/qsciscintillabase.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace vendle::bench {

// CPU time of this process in ms.
inline double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// CPU time of another process in ms (its CPU clock, not /proc's 10 ms
// ticks); -1 once it is gone.
inline double CpuMsOf(pid_t pid) {
  clockid_t clock;
  timespec t;
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The peak resident memory of this process (VmHWM) in MB.
inline double PeakMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  return -1;
}

// A process counts as idle once its CPU time grew by less than 2 ms in
// 200 ms; the time of its last busy moment is what the user waited.
constexpr double kQuietMs = 200;
constexpr double kBusyCpuMs = 1.0;  // per 10 ms sample

// Runs the event loop until this process is idle; returns the time of the
// last busy moment on `clock`. The loop's own "about to block" comes at
// every round, also while a zero-time timer (the control's idle work) is
// pending, so CPU time decides.
inline double RunToIdle(const QElapsedTimer& clock) {
  QEventLoop loop;
  QTimer sample;
  sample.setInterval(10);
  double lastCpu = CpuMs(), lastBusy = clock.nsecsElapsed() / 1e6, quietSince = lastBusy;
  QObject::connect(&sample, &QTimer::timeout, &loop, [&] {
    const double now = clock.nsecsElapsed() / 1e6, cpu = CpuMs();
    if (cpu - lastCpu > kBusyCpuMs) {
      lastBusy = now;
      quietSince = now;
    } else if (now - quietSince > kQuietMs) {
      loop.quit();
    }
    lastCpu = cpu;
  });
  sample.start();
  loop.exec();
  return lastBusy;
}

inline void RunToIdle() {
  QElapsedTimer clock;
  clock.start();
  RunToIdle(clock);
}

// The same from outside: watches `pid` from the moment `clock` gives until
// its CPU time stays flat; the time of its last busy moment, or -1 when it
// ended first or stayed busy past `limitMs`.
inline double WatchToIdle(pid_t pid, const QElapsedTimer& clock, double limitMs = 300000) {
  double lastCpu = CpuMsOf(pid), lastBusy = clock.nsecsElapsed() / 1e6, quietSince = lastBusy;
  for (;;) {
    QThread::msleep(10);
    const double now = clock.nsecsElapsed() / 1e6, cpu = CpuMsOf(pid);
    if (cpu < 0 || now > limitMs) return -1;
    if (cpu - lastCpu > kBusyCpuMs) {
      lastBusy = now;
      quietSince = now;
    } else if (now - quietSince > kQuietMs) {
      return lastBusy;
    }
    lastCpu = cpu;
  }
}

// Presses Right every `everyMs` from a second thread (once the last press
// was handled), as a user's keys come whatever the program is doing, and
// keeps the longest time a press waited to be handled. Given a plain
// QObject, the press costs nothing to handle, so it neither keeps the
// process from its idle nor adds to the wait: what is left is the wait of
// the event loop.
class KeyWaits : public QObject {
 public:
  explicit KeyWaits(QObject& target, int everyMs = 20) : target_(target) {
    clock_.start();
    target_.installEventFilter(this);
    presser_ = std::thread([this, everyMs] {
      while (!stop_.load()) {
        if (!pending_.load()) {
          postedNs_.store(clock_.nsecsElapsed());
          pending_.store(true);
          QCoreApplication::postEvent(&target_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
      }
    });
  }
  ~KeyWaits() override {
    stop();
    target_.removeEventFilter(this);
  }
  void stop() {
    stop_.store(true);
    if (presser_.joinable()) presser_.join();
  }
  // The longest wait, counting a press still waiting now.
  double longestMs() const {
    double longest = longest_;
    if (pending_.load()) longest = std::max(longest, (clock_.nsecsElapsed() - postedNs_.load()) / 1e6);
    return longest;
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && pending_.load()) {
      longest_ = std::max(longest_, (clock_.nsecsElapsed() - postedNs_.load()) / 1e6);
      pending_.store(false);
    }
    return false;
  }

 private:
  QObject& target_;
  QElapsedTimer clock_;
  std::thread presser_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> pending_{false};
  std::atomic<qint64> postedNs_{0};
  double longest_ = 0;
};

// The bare Scintilla component given `utf8` as the editor is (its undo
// history emptied), with its words in a style of their own as a lexer
// leaves them: Scintilla lays out and caches a line by its runs of one
// style, so a text in one style would cost more than any styled editor's.
inline void GiveBareText(QsciScintillaBase& ed, const QByteArray& utf8) {
  ed.SendScintilla(QsciScintillaBase::SCI_SETTEXT, utf8.constData());
  ed.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  QByteArray styles(utf8.size(), '\0');
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    styles[i] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ? 1 : 0;
  }
  ed.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0);
  ed.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, styles.size(), styles.constData());
}

}  // namespace vendle::bench
