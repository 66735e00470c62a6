// What the user waits for: each operation measured as the user meets it, in
// the running program with its default settings ("Word Wrap" 1), from the
// action to the first idle moment (the process's CPU time flat), with the
// longest wait of a key pressed meanwhile. Each is given as a ratio to a
// floor measured in the same run, and beside it the text function alone:
// - start-up of the real program (not its first, which fills a new data
//   folder), watched from outside, against an empty Qt window started and
//   watched the same way;
// - "/load" of a 10 MB program through the control port of the real
//   program, watched from outside, against the bare Scintilla component
//   given the same text, its words styled, with the same size, font and wrap;
// - opening, Format indentation, Replace All (about 155 000 matches in
//   10 MB) and the variable report in the whole program (one fresh process
//   each, the document opened before the clock starts), against the bare
//   component given the text it must show afterwards, and against
//   splitting the text into lines for the report;
// - the ATTiny crunch of that program (Format indentation on an ATTiny
//   document numbered before the clock starts), against the line split;
// - key waits against those of an idle editor. The keys go to a receiver
//   that ignores them, so handling them keeps no process from its idle:
//   their wait is the wait of the event loop, which a key typed into the
//   editor meets first.
//
//   user_wait_bench [runs] [megabytes]   (default 3 runs of 10 MB; medians)
#include <unistd.h>

#include <Qsci/qsciscintillabase.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app_driver.h"
#include "bench_wait.h"
#include "corpus_programs.h"
#include "documents/program_file.h"
#include "documents/ui/document_commands.h"
#include "editor/syntax_tkn.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/find_window.h"
#include "editor/ui/syntax_commands.h"
#include "platform/text_lines.h"
#include "platform/ui/toolkit.h"
#include "settings/settings.h"
#include "tools/formatter.h"
#include "tools/variable_report.h"

using namespace vendle;
using namespace vendle::bench;
using namespace vendle::test;
using S = QsciScintillaBase;

namespace {

constexpr int kKeyEveryMs = 50;

struct Result {
  double waitMs = -1, keyMs = -1, peakMb = -1;
  int width = 0, height = 0;
  int fontSize = 0;  // the editor's default style: the floor lays out the same glyphs
  QString fontFamily;
};

void Print(const Result& r) {
  std::printf("RESULT %.3f %.3f %.3f %d %d %d %s\n", r.waitMs, r.keyMs, r.peakMb, r.width, r.height, r.fontSize,
              r.fontFamily.toUtf8().constData());
  std::fflush(stdout);
}

Result ParseResult(const QByteArray& out) {
  Result r;
  for (const QByteArray& line : out.split('\n')) {
    if (!line.startsWith("RESULT ")) continue;
    const QList<QByteArray> f = line.mid(7).split(' ');
    r = {f.value(0).toDouble(),
         f.value(1).toDouble(),
         f.value(2).toDouble(),
         f.value(3).toInt(),
         f.value(4).toInt(),
         f.value(5).toInt(),
         QString::fromUtf8(f.mid(6).join(' '))};
  }
  return r;
}

template <class W>
W* Control(App& app, ControlId id) {
  return qobject_cast<W*>(app.toolkit().control(+id));
}

// The whole program: opens `path` (untimed unless the action is "open"),
// waits for its idle, then times `action` to the next idle while keys are
// pressed.
int EditorChild(const QString& action, const QString& path) {
  AppDriver d;
  App& app = d.app();
  RunToIdle();
  Result r;
  QElapsedTimer clock;
  QObject keyTarget;
  std::unique_ptr<KeyWaits> keys;
  if (action == u"open") {
    keys = std::make_unique<KeyWaits>(keyTarget, kKeyEveryMs);
    clock.start();
    OpenDocument(app, path, false);
  } else {
    OpenDocument(app, path, false);
    RunToIdle();
    if (action == u"replace") {
      d.menu(Item::FindReplace);
      RunToIdle();
      Control<QCheckBox>(app, ControlId::ReplaceCheck)->click();
      Control<QComboBox>(app, ControlId::FindText)->setEditText(QStringLiteral("target%"));
      Control<QLineEdit>(app, ControlId::ReplaceText)->setText(QStringLiteral("count%"));
      RunToIdle();
    }
    if (action == u"crunch") {
      // An ATTiny document, numbered first (untimed): its next Format
      // indentation crunches it.
      const int attiny = FindSyntaxIndexFor(app, QStringLiteral("ATTiny"));
      const std::vector<int> menu = SyntaxMenuIndices(app.state().syntax.list);
      const auto at = std::find(menu.begin(), menu.end(), attiny);
      if (attiny < 0 || at == menu.end()) {
        std::fprintf(stderr, "no ATTiny syntax\n");
        return 1;
      }
      d.menu(static_cast<Item>(+Item::SyntaxFirst + static_cast<int>(at - menu.begin())));
      RunToIdle();
      d.menu(Item::FormatIndentation);
      RunToIdle();
    }
    keys = std::make_unique<KeyWaits>(keyTarget, kKeyEveryMs);
    clock.start();
    if (action == u"format" || action == u"crunch")
      d.menu(Item::FormatIndentation);
    else if (action == u"report")
      d.menu(Item::VariableReport);
    else if (action == u"replace")
      d.post(Event::Control(+ControlId::ReplaceAllButton, 0, +WindowId::FindReplace));
  }
  r.waitMs = RunToIdle(clock);
  keys->stop();
  r.keyMs = keys->longestMs();
  r.peakMb = PeakMb();
  if (EditorView* ed = CurrentEditor(app)) {
    r.width = ed->width();
    r.height = ed->height();
    const Sci s = ed->sci();
    const qsizetype length = s.send(S::SCI_STYLEGETFONT, S::STYLE_DEFAULT, 0);
    QByteArray family(length + 1, '\0');
    s.sendPtr(S::SCI_STYLEGETFONT, S::STYLE_DEFAULT, family.data());
    family.truncate(length);
    r.fontFamily = QString::fromUtf8(family);
    r.fontSize = static_cast<int>(s.send(S::SCI_STYLEGETSIZE, S::STYLE_DEFAULT));
  }
  if (action == u"replace" && d.requesters().asked().empty()) std::fprintf(stderr, "Replace All said nothing\n");
  Print(r);
  return 0;
}

// The UTF-8 bytes the editor would hold for a program file.
QByteArray EditorBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return DecodeProgramBytes(f.readAll()).utf8;
}

// The floor: the bare Scintilla component (QsciScintillaBase, which the
// editor is made of) of the editor's size and font, with the same wrap.
// "open" times giving it `path`'s text; "settext" gives it `path` first and
// times replacing its text with `next`'s, as a whole-text rewrite must;
// "idle" times nothing (the key waits of an idle editor).
int BareChild(const QString& action, const QString& path, const QString& next, int width, int height, int fontSize,
              const QString& fontFamily) {
  int argc = 1;
  char name[] = "bare";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QsciScintillaBase ed;
  ed.resize(width, height);
  ed.SendScintilla(S::SCI_SETCODEPAGE, S::SC_CP_UTF8);
  ed.SendScintilla(S::SCI_SETWRAPMODE, S::SC_WRAP_WORD);
  if (fontSize > 0) {
    ed.SendScintilla(S::SCI_STYLESETFONT, S::STYLE_DEFAULT, fontFamily.toUtf8().constData());
    ed.SendScintilla(S::SCI_STYLESETSIZE, S::STYLE_DEFAULT, fontSize);
    ed.SendScintilla(S::SCI_STYLECLEARALL);
  }
  ed.show();
  RunToIdle();
  const auto give = [&](const QString& file) { GiveBareText(ed, EditorBytes(file)); };
  if (action != u"open") {
    give(path);
    RunToIdle();
  }
  Result r;
  QObject keyTarget;
  KeyWaits keys(keyTarget, kKeyEveryMs);
  QElapsedTimer clock;
  clock.start();
  if (action == u"open")
    give(path);
  else if (action == u"settext")
    give(next);
  r.waitMs = RunToIdle(clock);
  if (action == u"idle") {
    // Keys meet an idle editor for as long as a short operation lasts.
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
  }
  keys.stop();
  r.keyMs = keys.longestMs();
  r.peakMb = PeakMb();
  r.width = width;
  r.height = height;
  Print(r);
  return 0;
}

// The floor of a start-up: an empty Qt window that idles.
int EmptyWindowChild() {
  int argc = 1;
  char name[] = "empty";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QWidget w;
  w.resize(1100, 900);
  w.show();
  return app.exec();
}

QProcessEnvironment Offscreen(const QString& runtimeDir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", runtimeDir);
  return env;
}

void Stop(QProcess& p) {
  p.terminate();
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished();
  }
}

Result RunChild(const QStringList& args, const QString& runtimeDir) {
  QProcess p;
  p.setProcessEnvironment(Offscreen(runtimeDir));
  p.start(QCoreApplication::applicationFilePath(), args);
  if (!p.waitForFinished(300000)) Stop(p);
  const Result r = ParseResult(p.readAllStandardOutput());
  if (r.waitMs < 0) std::fprintf(stderr, "%s: %s\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
  return r;
}

// A program folder of the real editor: portable, its control port set.
struct RealProgram {
  QString folder;
  quint16 port = 0;
};

RealProgram MakeRealProgram(const QString& root) {
  RealProgram p{root + QStringLiteral("/prog/"), FreePort()};
  QDir().mkpath(p.folder + "Data");
  QFile::remove(p.folder + "vendle");
  QFile::copy(VENDLE_EXECUTABLE, p.folder + "vendle");
  QFile(p.folder + "vendle").setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
  QFile(p.folder + "portable.inf").open(QIODevice::WriteOnly);
  QFile inf(p.folder + "Data/Vendle5.inf");
  inf.open(QIODevice::WriteOnly);
  inf.write(
      QString("\xEF\xBB\xBF\r\n[Misc Preferences]\r\nConfirm before Exit = 0\r\n[Network]\r\nControl Port = %1\r\n")
          .arg(p.port)
          .toUtf8());
  return p;
}

// Start-up of `program` watched from outside: from the start to the first
// idle moment.
double StartToIdleMs(QProcess& p, const QString& program, const QStringList& args) {
  QElapsedTimer clock;
  clock.start();
  p.start(program, args);
  if (!p.waitForStarted(10000)) return -1;
  return WatchToIdle(static_cast<pid_t>(p.processId()), clock);
}

struct Outside {
  double startMs = -1, emptyStartMs = -1, loadMs = -1;
};

// The real program from outside: its start-up, then "/load" of `path`
// through its control port to the first idle.
Outside MeasureRealProgram(const QString& root, const QString& path) {
  Outside o;
  const RealProgram prog = MakeRealProgram(root);
  {
    QProcess empty;
    empty.setProcessEnvironment(Offscreen(root));
    o.emptyStartMs = StartToIdleMs(empty, QCoreApplication::applicationFilePath(), {"--empty"});
    Stop(empty);
  }
  // The first start fills a new data folder; the start a user meets every
  // day is the next one.
  {
    QProcess first;
    first.setProcessEnvironment(Offscreen(root));
    first.setWorkingDirectory(root);
    StartToIdleMs(first, prog.folder + "vendle", {});
    Stop(first);
  }
  QProcess p;
  p.setProcessEnvironment(Offscreen(root));
  p.setWorkingDirectory(root);
  o.startMs = StartToIdleMs(p, prog.folder + "vendle", {});
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, prog.port);
  if (s.waitForConnected(5000)) {
    QElapsedTimer clock;
    clock.start();
    s.write(("/load " + path + "\r").toUtf8());
    s.waitForBytesWritten(5000);
    o.loadMs = WatchToIdle(static_cast<pid_t>(p.processId()), clock);
  }
  Stop(p);
  return o;
}

// A 10 MB program of real idioms with about `matches` uses of "target%".
QByteArray ReplaceProgram(qsizetype bytes, int matches) {
  const QByteArray plain = "  value = value + 1 ' add one\r\n";
  const QByteArray hit = "  target% = target% + 1 ' t\r\n";
  const qsizetype lines = bytes / plain.size();
  const double every = double(lines) / (matches / 2);
  QByteArray text;
  text.reserve(bytes + 64);
  double nextHit = 0;
  for (qsizetype i = 0; i < lines; ++i) {
    if (i >= nextHit) {
      text += hit;
      nextHit += every;
    } else {
      text += plain;
    }
  }
  return text;
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double TimedMs(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && QByteArray(argv[1]) == "--editor") {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return EditorChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (argc >= 9 && QByteArray(argv[1]) == "--bare")
    return BareChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                     atoi(argv[5]), atoi(argv[6]), atoi(argv[7]), QString::fromLocal8Bit(argv[8]));
  if (argc >= 2 && QByteArray(argv[1]) == "--empty") return EmptyWindowChild();

  QCoreApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
  const int mb = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
  const QByteArray program = CorpusProgram(qsizetype(mb) << 20);
  if (program.isEmpty()) {
    std::fprintf(stderr, "no corpus at %s\n", qPrintable(CorpusFolder()));
    return 1;
  }
  QTemporaryDir dir;
  const QString root = dir.path();
  const QString big = root + "/big.bas", formatted = root + "/formatted.bas";
  const QString many = root + "/many.bas", replaced = root + "/replaced.bas";
  const int matches = 155000 * mb / 10;
  const QByteArray manyBytes = ReplaceProgram(qsizetype(mb) << 20, matches);
  if (!Write(big, program)) {
    std::fprintf(stderr, "cannot write the programs in %s\n", qPrintable(root));
    return 1;
  }
  const QString text = QString::fromUtf8(EditorBytes(big));
  const FormatOptions fo;
  const QString formattedText = FormatIndentationText(text, fo);
  QByteArray replacedBytes = manyBytes;
  replacedBytes.replace("target%", "count%");
  if (!Write(formatted, formattedText.toUtf8()) || !Write(many, manyBytes) || !Write(replaced, replacedBytes)) {
    std::fprintf(stderr, "cannot write the programs in %s\n", qPrintable(root));
    return 1;
  }

  std::map<std::string, std::vector<double>> v;
  const auto add = [&](const char* key, double value) { v[key].push_back(value); };
  for (int run = 0; run < runs; ++run) {
    const Outside o = MeasureRealProgram(root, big);
    add("start", o.startMs);
    add("start floor", o.emptyStartMs);
    add("load", o.loadMs);

    const Result idle = RunChild({"--editor", "idle", big}, root);
    const QStringList size{QString::number(idle.width), QString::number(idle.height), QString::number(idle.fontSize),
                           idle.fontFamily};
    const Result bareIdle = RunChild(QStringList{"--bare", "idle", big, big} + size, root);
    const Result bareOpen = RunChild(QStringList{"--bare", "open", big, big} + size, root);
    const Result bareFormat = RunChild(QStringList{"--bare", "settext", big, formatted} + size, root);
    const Result bareReplace = RunChild(QStringList{"--bare", "settext", many, replaced} + size, root);
    add("load floor", bareOpen.waitMs);
    add("peak floor", bareOpen.peakMb);
    // The floor of a key's wait is its wait in the bare component doing the
    // same (an idle one for the report, which it has no part of).
    for (const auto& [action, file, floor] :
         {std::tuple{"open", big, bareOpen}, std::tuple{"format", big, bareFormat},
          std::tuple{"replace", many, bareReplace}, std::tuple{"report", big, bareIdle},
          std::tuple{"crunch", big, bareIdle}}) {
      const Result e = RunChild({"--editor", action, file}, root);
      const std::string k = action;
      add(k.c_str(), e.waitMs);
      add((k + " key").c_str(), e.keyMs);
      add((k + " key floor").c_str(), floor.keyMs);
      if (k != "report" && k != "crunch") add((k + " floor").c_str(), floor.waitMs);
      if (k == "open") add("peak", e.peakMb);
    }

    ReportOptions ro{Settings().validWordCharacters, QString(), [] { return qint64(0); }};
    volatile qsizetype sink = 0;
    add("split", TimedMs([&] { sink = sink + SplitLines(text).size(); }));
    add("format text", TimedMs([&] { sink = sink + FormatIndentationText(text, fo).size(); }));
    add("report text", TimedMs([&] { sink = sink + VariableReportText(text, ro).size(); }));
    add("replace text", TimedMs([&] {
          QByteArray copy = manyBytes;
          sink = sink + copy.replace("target%", "count%").size();
        }));
  }
  // The floor of the report and the crunch is splitting their text into lines.
  v["report floor"] = v["split"];
  v["crunch floor"] = v["split"];

  const auto m = [&](const char* key) { return Median(v[key]); };
  const auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
  std::printf("%d MB corpus program (%lld bytes), Replace All: %d MB with %lld matches; %d runs, medians\n", mb,
              static_cast<long long>(program.size()), mb, static_cast<long long>(manyBytes.count("target%")), runs);
  std::printf("%-34s %10s %10s %7s %12s %10s %7s\n", "operation (action to first idle)", "wait ms", "floor ms", "ratio",
              "key wait ms", "floor ms", "ratio");
  std::printf("%-34s %10.0f %10.0f %7.1f %12s %10s %7s\n", "start-up, from outside", m("start"), m("start floor"),
              ratio(m("start"), m("start floor")), "-", "-", "-");
  std::printf("%-34s %10.0f %10.0f %7.1f %12s %10s %7s\n", "\"/load\", from outside", m("load"), m("load floor"),
              ratio(m("load"), m("load floor")), "-", "-", "-");
  const struct {
    const char* key;
    const char* label;
  } rows[] = {{"open", "open"},
              {"format", "Format indentation"},
              {"replace", "Replace All"},
              {"report", "Display Variable report"},
              {"crunch", "ATTiny crunch (Format)"}};
  for (const auto& row : rows) {
    const std::string k = row.key;
    const double wait = m(k.c_str()), floor = m((k + " floor").c_str());
    const double key = m((k + " key").c_str()), keyFloor = m((k + " key floor").c_str());
    std::printf("%-34s %10.0f %10.0f %7.1f %12.0f %10.1f %7.1f\n", row.label, wait, floor, ratio(wait, floor), key,
                keyFloor, ratio(key, keyFloor));
  }
  std::printf("%-34s %7.0f MB %7.0f MB %7.1f\n", "peak memory after open", m("peak"), m("peak floor"),
              ratio(m("peak"), m("peak floor")));
  std::printf("text functions alone: split %.0f ms, format %.0f ms, report %.0f ms, replace %.0f ms\n", m("split"),
              m("format text"), m("report text"), m("replace text"));
  return 0;
}
