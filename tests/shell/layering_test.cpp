// The layering of src/, read from what the compiler read: Ninja's record of
// the files each object of the build read (every include, however spelled,
// generated headers too; every header of src/ is also preprocessed alone, so
// each has a record of its own), and the symbols of the core library's
// objects. Each subsystem has two halves: its core (the folder) and its ui/
// folder.
// - The core knows no widgets: it reads no ui/ file and no Qt GUI, Widgets,
//   PrintSupport or QScintilla header, its objects use no symbol of those,
//   and its sources name no ui type.
// - The services (services/) are the interface every ui/ half calls the
//   application through: above every core and the toolkit layer, below
//   every ui/ half. They read no other ui/ file and no Qt GUI or Widgets
//   header, and no core reads them.
// - A ui/ half reaches another subsystem's ui/ half only through the few
//   headers that subsystem exports (named below); the shell's ui/ half is the
//   composition root: it may include any of them and gives none.
// - The graph of the halves has no cycle, nor has the include graph.
// - Every file but main.cpp belongs to a subsystem, and every include path
//   is written as it is meant: no "./", no "..".
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>

#include "platform/text_lines.h"

namespace vendle {
namespace {

// A path of src/ split into its subsystem, whether it is in a ui/ folder and
// its file name; a file at the top of src/ has no subsystem.
struct SourcePath {
  QString subsystem;
  bool ui = false;
  QString file;
};
SourcePath Split(const QString& relative) {
  const QStringList parts = QDir::cleanPath(relative).split(u'/');
  SourcePath p;
  p.file = parts.last();
  if (parts.size() >= 2) p.subsystem = parts[0];
  p.ui = parts.size() >= 3 && parts[1] == u"ui";
  return p;
}

bool IsServices(const QString& path) {
  return Split(path).subsystem == u"services";
}

bool IsMain(const QString& path) {
  return path == u"main.cpp";
}

// The module of a header outside the project that the core may not read, or
// an empty text.
QString ForbiddenModule(const QString& path) {
  for (const char* module : {"QtGui", "QtWidgets", "QtPrintSupport", "Qsci"})
    if (path.contains(u'/' + QLatin1String(module) + u'/')) return QLatin1String(module);
  return {};
}

// The class names of Qt GUI, Widgets and PrintSupport, as the installed
// headers give them (QScintilla's all begin with "Qsci").
const QSet<QString>& QtUiClassNames() {
  static const QSet<QString> names = [] {
    QSet<QString> out;
    const QString root = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    static const QRegularExpression className(QStringLiteral("^Q[A-Z]\\w*$"));
    for (const char* module : {"QtGui", "QtWidgets", "QtPrintSupport"})
      for (const QString& f : QDir(root + u'/' + QLatin1String(module)).entryList(QDir::Files))
        if (className.match(f).hasMatch()) out.insert(f);
    return out;
  }();
  return names;
}

struct Source {
  QString relative;  // below src/
  QString text;
};

// The types the ui/ and services/ headers define at namespace level (this
// code does not indent namespaces).
QSet<QString> ProjectUiTypes(const std::vector<Source>& sources) {
  static const QRegularExpression defined(
      QStringLiteral(R"(^(?:class|struct|enum class|enum)\s+(\w+)\s*(?:final\s*)?[:{])"),
      QRegularExpression::MultilineOption);
  QSet<QString> out;
  for (const Source& s : sources) {
    if (!Split(s.relative).ui && !IsServices(s.relative)) continue;
    for (auto it = defined.globalMatch(s.text); it.hasNext();) out.insert(it.next().captured(1));
  }
  return out;
}

std::vector<Source> ReadSources(const QString& root) {
  std::vector<Source> out;
  QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.inc")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    out.push_back({QDir(root).relativeFilePath(path), QString::fromUtf8(f.readAll())});
  }
  std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.relative < b.relative; });
  return out;
}

// The project's ui types in the real tree, for probes that name them.
const QSet<QString>& RealProjectUiTypes() {
  static const QSet<QString> names = ProjectUiTypes(ReadSources(QStringLiteral(VENDLE_SOURCE_DIR "/src")));
  return names;
}

// ---- What the compiler read.

// One compilation: a file of src/ (below src/) and the files it read.
// Project files are named below src/, every other file by its absolute path.
struct Unit {
  QString file;
  QStringList reads;
};

// The units of a listing as `ninja -t deps` prints it, run in `buildDir`:
// the objects of src/ files and the preprocessed headers
// (tests/header_units/<header>.cpp). Other records are left out.
std::vector<Unit> UnitsOfDeps(const QString& listing, const QString& sourceDir, const QString& buildDir) {
  const QString src = QDir::cleanPath(sourceDir) + QStringLiteral("/src/");
  const QString units = QDir::cleanPath(buildDir) + QStringLiteral("/tests/header_units/");
  const auto name = [&](QStringView dep) {
    QString path = dep.trimmed().toString();
    if (!QDir::isAbsolutePath(path)) path = buildDir + u'/' + path;
    path = QDir::cleanPath(path);
    return path.startsWith(src) ? path.mid(src.size()) : path;
  };
  std::vector<Unit> out;
  bool open = false;  // a record of src/ is being read
  bool first = false;
  for (const QStringView line : LineTexts(listing)) {
    if (line.trimmed().isEmpty()) continue;
    if (!line.startsWith(u' ') && !line.startsWith(u'\t')) {
      open = line.contains(QStringLiteral(": #deps "));
      first = true;
      continue;
    }
    if (!open) continue;
    const QString dep = name(line);
    if (first) {
      first = false;
      if (dep.startsWith(units) && dep.endsWith(QStringLiteral(".cpp"))) {
        out.push_back({dep.mid(units.size()).chopped(4), {}});
      } else if (!QDir::isAbsolutePath(dep)) {
        out.push_back({dep, {}});
      } else {
        open = false;
      }
      continue;
    }
    if (dep != out.back().file) out.back().reads << dep;
  }
  return out;
}

// ---- The rules.

// Why a core unit may not read `path`, or an empty text. The services may
// read each other and the toolkit layer.
QString CoreReadViolation(const QString& path, bool fromServices = false) {
  if (!QDir::isAbsolutePath(path)) {
    const SourcePath p = Split(path);
    if (p.ui && !(fromServices && p.subsystem == u"platform")) return QStringLiteral("a ui/ file");
    return IsServices(path) && !fromServices ? QStringLiteral("the services") : QString();
  }
  const QString module = ForbiddenModule(path);
  return module.isEmpty() ? QString() : module + QStringLiteral(" header");
}

// The headers a subsystem's ui/ half gives the other halves. The toolkit
// layer (platform/ui) is open to every half.
const std::map<QString, QSet<QString>>& Exports() {
  static const std::map<QString, QSet<QString>> exports = {
      {QStringLiteral("editor"),
       {QStringLiteral("editor/ui/editor_view.h"), QStringLiteral("editor/ui/editor_commands.h"),
        QStringLiteral("editor/ui/text_access.h"), QStringLiteral("editor/ui/edit_guards.h"),
        QStringLiteral("editor/ui/editor_setup.h"), QStringLiteral("editor/ui/syntax_commands.h"),
        QStringLiteral("editor/ui/find_commands.h"), QStringLiteral("editor/ui/view_options.h"),
        QStringLiteral("editor/ui/bookmarks_folds.h")}},
      {QStringLiteral("documents"), {QStringLiteral("documents/ui/document_commands.h")}},
      {QStringLiteral("links"), {QStringLiteral("links/ui/link_commands.h")}},
      {QStringLiteral("settings"), {QStringLiteral("settings/ui/settings_commands.h")}},
      {QStringLiteral("tools"), {QStringLiteral("tools/ui/tool_commands.h")}},
  };
  return exports;
}

// Whether a ui/ file of `from` may include the project header `target`.
bool UiIncludeAllowed(const QString& from, const QString& target) {
  const SourcePath t = Split(target);
  if (!t.ui || t.subsystem == from) return true;
  if (t.subsystem == u"platform") return true;  // the toolkit layer under every ui/ half
  if (from == u"shell") return true;            // the composition root
  const auto e = Exports().find(t.subsystem);
  return e != Exports().end() && e->second.contains(target);
}

// The node of a file in the graph of the halves: "editor", "editor/ui", or
// "services" for the application services.
QString NodeOf(const QString& path) {
  const SourcePath p = Split(path);
  return p.ui ? p.subsystem + QStringLiteral("/ui") : p.subsystem;
}

// A source text without its include lines (what they bring in is read from
// the build), comments, string and character literals (each replaced by a
// blank), so that only code is searched.
QString CodeOf(const QString& text) {
  static const QRegularExpression noise(
      QStringLiteral(
          R"re((?m:^\s*#\s*include[^\n]*)|//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')re"),
      QRegularExpression::DotMatchesEverythingOption);
  return QString(text).replace(noise, QStringLiteral(" "));
}

// The first ui type a core file's code names as a type (declared, referred
// to, pointed to, by value, as a template argument or a scope), with a
// little of its context; an enumerator or member of the same name is not
// a type.
QString UiTypeIn(const QString& text, const QSet<QString>& projectUiTypes) {
  static const QRegularExpression word(QStringLiteral(R"(\b[A-Za-z_]\w*\b)"));
  static const QRegularExpression asType(QStringLiteral(R"(^(?:\s*(?:const\b|[&*<>;,)]|::)|\s+[A-Za-z_]))"));
  const QString code = CodeOf(text);
  for (auto it = word.globalMatch(code); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString w = m.captured(0);
    if (!QtUiClassNames().contains(w) && !w.startsWith(QStringLiteral("Qsci")) && !projectUiTypes.contains(w)) continue;
    const qsizetype at = m.capturedStart(0);
    if (at >= 2 && QStringView(code).mid(at - 2, 2) == u"::") continue;
    if (at >= 1 && (code[at - 1] == u'.' || code[at - 1] == u'>')) continue;
    const QStringView after = QStringView(code).mid(m.capturedEnd(0), 40);
    if (!asType.match(after).hasMatch()) continue;
    const qsizetype from = std::max<qsizetype>(0, at - 20);
    return code.mid(from, m.capturedEnd(0) - from + 8).simplified();
  }
  return {};
}

// A ui name in one line of `nm -C -A` over the core library, or an empty text.
QString UiNameInSymbol(const QString& line, const QSet<QString>& projectUiTypes) {
  static const QRegularExpression word(QStringLiteral(R"((?:\bvendle::)?\b[A-Za-z_]\w*\b)"));
  for (auto it = word.globalMatch(line); it.hasNext();) {
    const QString w = it.next().captured(0);
    if (QtUiClassNames().contains(w) || w.startsWith(QStringLiteral("Qsci"))) return w;
    if (w.startsWith(QStringLiteral("vendle::")) && projectUiTypes.contains(w.mid(8))) return w;
  }
  return {};
}

// Depth-first search for cycles in `graph`; each is said with one edge that
// closes it.
void FindCycles(std::map<QString, std::map<QString, QString>>& graph, const QString& what, QStringList& problems) {
  std::map<QString, int> state;  // 1 on the path, 2 done
  QStringList path;
  std::function<void(const QString&)> visit = [&](const QString& node) {
    state[node] = 1;
    path << node;
    for (const auto& [next, why] : graph[node]) {
      if (state[next] == 1) {
        QStringList cycle = path.mid(path.indexOf(next));
        cycle << next;
        problems << what + cycle.join(QStringLiteral(" -> ")) + QStringLiteral(" (closed by ") + why + u')';
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.removeLast();
    state[node] = 2;
  };
  std::vector<QString> nodes;
  for (const auto& [node, edges] : graph) nodes.push_back(node);
  for (const QString& node : nodes)
    if (state[node] == 0) visit(node);
}

// What the build read and made, and the sources' texts.
struct BuildFacts {
  std::vector<Unit> units;
  QStringList coreSymbols;      // lines of `nm -C -A` over the core library
  std::vector<Source> sources;  // for the spelling and ui-type rules
};

// The problems of a build; empty when the layering holds.
QStringList LayeringProblems(const BuildFacts& facts) {
  QStringList problems;
  QSet<QString> projectUiTypes = RealProjectUiTypes();
  projectUiTypes.unite(ProjectUiTypes(facts.sources));

  // The project files each unit read, and the file itself.
  std::map<QString, QSet<QString>> closure;
  for (const Unit& u : facts.units) {
    QSet<QString>& c = closure[u.file];
    c.insert(u.file);
    for (const QString& r : u.reads)
      if (!QDir::isAbsolutePath(r)) c.insert(r);
  }
  const auto reaches = [&](const QString& from, const QString& to) {
    const auto c = closure.find(from);
    return c != closure.end() && c->second.contains(to);
  };

  QSet<QString> homeless;
  std::map<QString, std::map<QString, QString>> graph;  // node -> node -> an include that makes the edge
  for (const Unit& u : facts.units) {
    if (IsMain(u.file)) continue;  // main.cpp links everything
    const SourcePath p = Split(u.file);
    if (p.subsystem.isEmpty()) homeless.insert(u.file);
    if (!p.ui) {
      const bool services = IsServices(u.file);
      QSet<QString> said;  // the first header of each kind is enough
      for (const QString& r : u.reads)
        if (const QString why = CoreReadViolation(r, services); !why.isEmpty() && !said.contains(why)) {
          said.insert(why);
          problems << u.file + QStringLiteral(" reads ") + r +
                          (services ? QStringLiteral(": the services read ") : QStringLiteral(": a core file reads ")) +
                          why;
        }
      if (p.subsystem.isEmpty()) continue;
    }
    // The files it includes itself: those no other file it read leads to
    // (an include also reached through another is checked there).
    const QSet<QString>& mine = closure[u.file];
    for (const QString& x : mine) {
      if (x == u.file) continue;
      bool through = false;
      for (const QString& y : mine)
        if (y != x && y != u.file && reaches(y, x)) {
          through = true;
          break;
        }
      if (through) continue;
      const QString where = u.file + QStringLiteral(" includes ") + x;
      if (Split(x).subsystem.isEmpty()) homeless.insert(x);
      if (p.ui && !UiIncludeAllowed(p.subsystem, x))
        problems << where + QStringLiteral(": another subsystem's ui internals, not a header it gives");
      const QString from = NodeOf(u.file), to = NodeOf(x);
      if (from != to && !Split(x).subsystem.isEmpty()) graph[from].emplace(to, where);
    }
  }
  for (const QString& f : homeless)
    problems << f + QStringLiteral(": a file at the top of src/ belongs to no subsystem");
  FindCycles(graph, QStringLiteral("a cycle of the halves: "), problems);

  // Files that read each other, as one group each.
  QSet<QString> grouped;
  for (const auto& [file, c] : closure) {
    if (grouped.contains(file)) continue;
    QStringList group{file};
    for (const QString& other : c)
      if (other != file && reaches(other, file)) group << other;
    if (group.size() < 2) continue;
    group.sort();
    for (const QString& g : group) grouped.insert(g);
    problems << QStringLiteral("include cycle: ") + group.join(QStringLiteral(" <-> "));
  }

  for (const Source& s : facts.sources) {
    const SourcePath p = Split(s.relative);
    if (IsMain(s.relative)) continue;
    if (!p.ui && !IsServices(s.relative))
      if (const QString type = UiTypeIn(s.text, projectUiTypes); !type.isEmpty())
        problems << s.relative + QStringLiteral(": a core file names a ui type in \"") + type + u'"';
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    int number = 0;
    for (const QStringView line : LineTexts(s.text)) {
      ++number;
      const QString target = include.match(line).captured(1);
      if (target.startsWith(u"./") || target.contains(u"/./") || target.contains(u"..") || target.contains(u"//"))
        problems << s.relative + u':' + QString::number(number) + QStringLiteral(" includes ") + target +
                        QStringLiteral(": a path not written as it is meant (./, .. or //)");
    }
  }

  for (const QString& line : facts.coreSymbols)
    if (const QString name = UiNameInSymbol(line, projectUiTypes); !name.isEmpty())
      problems << QStringLiteral("the core library uses the ui name ") + name + QStringLiteral(": ") + line;
  return problems;
}

// ---- The real build.

// The output of a program run in `dir`, or a failure saying why not.
::testing::AssertionResult RunProgram(const QString& program, const QStringList& args, const QString& dir,
                                      QString* out) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(program, args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return ::testing::AssertionFailure() << program.toStdString() << " " << args.join(u' ').toStdString() << " in "
                                         << dir.toStdString() << " failed: " << p.errorString().toStdString() << "\n"
                                         << p.readAllStandardError().toStdString();
  *out = QString::fromUtf8(p.readAllStandardOutput());
  return ::testing::AssertionSuccess();
}

TEST(Layering, TheBuildKeepsTheCoreAndUiRules) {
  const QString source = QFileInfo(QStringLiteral(VENDLE_SOURCE_DIR)).canonicalFilePath();
  const QString build = QFileInfo(QStringLiteral(VENDLE_BINARY_DIR)).canonicalFilePath();
  BuildFacts facts;
  facts.sources = ReadSources(source + QStringLiteral("/src"));
  ASSERT_GT(facts.sources.size(), 100u) << "the sources were not found";
  QString listing;
  ASSERT_TRUE(RunProgram(QStringLiteral(VENDLE_NINJA), {QStringLiteral("-t"), QStringLiteral("deps")}, build, &listing))
      << "the layering is read from Ninja's dependency log of the build folder";
  facts.units = UnitsOfDeps(listing, source, build);
  // Every file needs its record: a missing one would leave its includes unread.
  QSet<QString> recorded;
  for (const Unit& u : facts.units) recorded.insert(u.file);
  QStringList missing;
  for (const Source& s : facts.sources)
    if (!recorded.contains(s.relative)) missing << s.relative;
  ASSERT_TRUE(missing.isEmpty()) << "no record of what these files read in " << build.toStdString()
                                 << "'s dependency log; build the whole tree (cmake --build) first:\n"
                                 << missing.join(u'\n').toStdString();
  QString symbols;
  ASSERT_TRUE(RunProgram(QStringLiteral("nm"),
                         {QStringLiteral("-C"), QStringLiteral("-A"), QStringLiteral(VENDLE_CORE_LIBRARY)}, build,
                         &symbols));
  facts.coreSymbols = symbols.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GT(facts.coreSymbols.size(), 1000) << "the core library has no symbols";

  QStringList problems = LayeringProblems(facts);
  // An export that names no header any more is stale: the list only shrinks.
  for (const auto& [subsystem, headers] : Exports())
    for (const QString& h : headers)
      if (!recorded.contains(h)) problems << QStringLiteral("a stale export: ") + h;
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// ---- Probes: made-up builds fed to the same rules.

constexpr char kSource[] = "/p";
constexpr char kBuild[] = "/p/build";

// One record of a made-up build: a file of src/ and what it read. A read
// "Qt:QtGui/qcolor.h" is a Qt header, "gen:x.h" a file of the build folder,
// any other a file of src/.
struct Record {
  const char* file;
  std::vector<const char*> reads;
};

// The listing `ninja -t deps` would print for `records`, paths spelled as
// the compiler gives them (relative to the build folder where they are).
QString Listing(const std::vector<Record>& records) {
  const QString qt = QLibraryInfo::path(QLibraryInfo::HeadersPath);
  QString out;
  for (const Record& r : records) {
    const QString file = QString::fromLatin1(r.file);
    const bool header = !file.endsWith(QStringLiteral(".cpp"));
    QStringList deps;
    if (header) {
      out += QStringLiteral("tests/CMakeFiles/vendle_header_units.dir/header_units/") + file +
             QStringLiteral(".cpp.o: #deps %1, deps mtime 1 (VALID)\n").arg(r.reads.size() + 2);
      deps << QStringLiteral("tests/header_units/") + file + QStringLiteral(".cpp");
    } else {
      out += QStringLiteral("CMakeFiles/vendle_core.dir/src/") + file +
             QStringLiteral(".o: #deps %1, deps mtime 1 (VALID)\n").arg(r.reads.size() + 1);
    }
    deps << QStringLiteral("../src/") + file;
    for (const char* read : r.reads) {
      const QString s = QString::fromLatin1(read);
      if (s.startsWith(u"Qt:"))
        deps << qt + u'/' + s.mid(3);
      else if (s.startsWith(u"gen:"))
        deps << QStringLiteral("generated/") + s.mid(4);
      else
        deps << QStringLiteral("../src/") + s;
    }
    for (const QString& d : deps) out += QStringLiteral("    ") + d + u'\n';
    out += u'\n';
  }
  return out;
}

struct Probe {
  const char* what;
  std::vector<Record> build;
  std::vector<std::pair<const char*, const char*>> sources;  // file, text
  std::vector<const char*> symbols;                          // lines of nm -C -A
  const char* caughtBy;                                      // a part of the problem; null: none
};

QStringList ProblemsOf(const Probe& p) {
  BuildFacts facts;
  facts.units = UnitsOfDeps(Listing(p.build), QString::fromLatin1(kSource), QString::fromLatin1(kBuild));
  for (const auto& [file, text] : p.sources)
    facts.sources.push_back({QString::fromLatin1(file), QString::fromUtf8(text)});
  for (const char* s : p.symbols) facts.coreSymbols << QString::fromLatin1(s);
  return LayeringProblems(facts);
}

void ExpectCaught(const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    const QStringList problems = ProblemsOf(p);
    const QString all = problems.join(u'\n');
    if (!p.caughtBy) {
      EXPECT_TRUE(problems.isEmpty()) << p.what << ":\n" << all.toStdString();
    } else {
      EXPECT_TRUE(all.contains(QLatin1String(p.caughtBy))) << p.what << ": expected \"" << p.caughtBy << "\", got:\n"
                                                           << all.toStdString();
    }
  }
}

constexpr char kUiRead[] = "a core file reads a ui/ file";
constexpr char kInternals[] = "another subsystem's ui internals";
constexpr char kUiType[] = "a core file names a ui type";
constexpr char kSpelling[] = "a path not written as it is meant";

// The rule-breaking builds that an include-line reader let pass, and what
// catches each now.
TEST(Layering, ProbesOfWhatTheCompilerReadsAreCaught) {
  ExpectCaught({
      {"an include through a macro",
       {{"editor/lexer.cpp", {"editor/lexer.h", "Qt:QtWidgets/QWidget", "Qt:QtWidgets/qwidget.h"}}},
       {{"editor/lexer.cpp", "#define WIDGET <QWidget>\n#include WIDGET\n"}},
       {},
       "editor/lexer.cpp reads "},
      {"an angle-bracket include that closes a cycle",
       {{"editor/ui/a.h", {"editor/ui/b.h"}}, {"editor/ui/b.h", {"editor/ui/a.h"}}},
       {{"editor/ui/a.h", "#include <editor/ui/b.h>\n"}, {"editor/ui/b.h", "#include <editor/ui/a.h>\n"}},
       {},
       "include cycle: editor/ui/a.h <-> editor/ui/b.h"},
      {"an angle-bracket include of another half's internals",
       {{"editor/ui/find_window.cpp", {"documents/ui/documents.h"}}},
       {{"editor/ui/find_window.cpp", "#include <documents/ui/documents.h>\n"}},
       {},
       kInternals},
      {"a header at the top of src/",
       {{"editor/lexer.cpp", {"vendle_all.h", "Qt:QtGui/qcolor.h"}}, {"vendle_all.h", {"Qt:QtGui/qcolor.h"}}},
       {{"editor/lexer.cpp", "#include \"vendle_all.h\"\n"}, {"vendle_all.h", "#include <QColor>\n"}},
       {},
       "vendle_all.h: a file at the top of src/ belongs to no subsystem"},
      {"a .inc file that brings Qt Widgets into the core",
       {{"editor/lexer.cpp", {"editor/lexer_tables.inc", "Qt:QtWidgets/qlabel.h"}},
        {"editor/lexer_tables.inc", {"Qt:QtWidgets/qlabel.h"}}},
       {{"editor/lexer.cpp", "#include \"editor/lexer_tables.inc\"\n"}},
       {},
       "editor/lexer_tables.inc reads "},
      {"a .inc file of another half's ui internals",
       {{"editor/ui/find_window.cpp", {"documents/ui/documents.inc"}}},
       {},
       {},
       kInternals},
      {"a generated header that gains <QtGui/...>",
       {{"platform/version.cpp", {"gen:build_stamp.h", "Qt:QtGui/QColor", "Qt:QtGui/qcolor.h"}}},
       {{"platform/version.cpp", "#include \"build_stamp.h\"\n"}},
       {},
       "platform/version.cpp reads /"},
      {"<QtPrintSupport/...> in the core",
       {{"tools/print_layout.cpp", {"Qt:QtPrintSupport/QPrinter", "Qt:QtPrintSupport/qprinter.h"}}},
       {{"tools/print_layout.cpp", "#include <QtPrintSupport/QPrinter>\n"}},
       {},
       "a core file reads QtPrintSupport header"},
      {"class QLabel; in a core header",
       {{"tools/print_layout.h", {}}},
       {{"tools/print_layout.h", "class QLabel;\nvoid Show(QLabel* label);\n"}},
       {},
       kUiType},
      {"QsciScintilla& in a core header",
       {{"tools/print_layout.h", {}}},
       {{"tools/print_layout.h", "class QsciScintilla;\nvoid Print(QsciScintilla& editor);\n"}},
       {},
       kUiType},
      {"struct App; ... App const& in a core header",
       {{"tools/print_layout.h", {}}},
       {{"tools/print_layout.h", "namespace vendle {\nstruct App;\nvoid Print(App const& app);\n}\n"}},
       {},
       kUiType},
      {"a core object that calls Qt Widgets",
       {},
       {},
       {"libvendle_core.a:print_layout.cpp.o:                 U QLabel::setText(QString const&)"},
       "the core library uses the ui name QLabel"},
      {"a core object that defines a function of the ui",
       {},
       {},
       {"libvendle_core.a:print_layout.cpp.o:0000000000000000 T vendle::Print(vendle::App const&)"},
       "the core library uses the ui name vendle::App"},
      {"a core object that uses QScintilla",
       {},
       {},
       {"libvendle_core.a:lexer.cpp.o:                 U QsciScintillaBase::SendScintilla(unsigned int, unsigned "
        "long, long) const"},
       "the core library uses the ui name QsciScintillaBase"},
      {"core code of Qt Core alone, enumerators and comments that share ui names",
       {{"editor/lexer.cpp", {"editor/lexer.h", "platform/ids.h", "Qt:QtCore/qstring.h", "gen:build_stamp.h"}},
        {"editor/lexer.h", {"Qt:QtCore/qstring.h"}}},
       {{"platform/ids.h", "enum class ControlId : int {\n  StatusBar = 60,\n};\n"},
        {"editor/lexer.cpp",
         "// The App& of a command and a QWidget* are not taken here.\n"
         "int x = +ControlId::StatusBar; const char* t = \"QLabel* l\";\n"}},
       {"libvendle_core.a:lexer.cpp.o:                 U QString::fromUtf8(QByteArrayView)"},
       nullptr},
  });
}

// The rules the include-line reader caught, as builds.
TEST(Layering, ProbesOfTheIncludeRulesAreCaught) {
  ExpectCaught({
      {"<QWidget>",
       {{"editor/lexer.cpp", {"Qt:QtWidgets/QWidget", "Qt:QtWidgets/qwidget.h"}}},
       {},
       {},
       "QtWidgets header"},
      {"<QtWidgets>", {{"editor/lexer.cpp", {"Qt:QtWidgets/QtWidgets"}}}, {}, {}, "QtWidgets header"},
      {"<qpainter.h>", {{"editor/lexer.cpp", {"Qt:QtGui/qpainter.h"}}}, {}, {}, "QtGui header"},
      {"<QColor>", {{"editor/lexer.cpp", {"Qt:QtGui/QColor", "Qt:QtGui/qcolor.h"}}}, {}, {}, "QtGui header"},
      {"a ui/ file in the core", {{"editor/lexer.cpp", {"editor/ui/editor_view.h"}}}, {}, {}, kUiRead},
      {"app.h in the core", {{"documents/tab_bar.cpp", {"shell/ui/app.h"}}}, {}, {}, kUiRead},
      {"QScintilla in the core", {{"editor/lexer.cpp", {"Qt:Qsci/qsciscintillabase.h"}}}, {}, {}, "Qsci header"},
      {"Qt Core in the core",
       {{"editor/lexer.cpp", {"Qt:QtCore/QString", "Qt:QtCore/qbytearray.h", "platform/text_lines.h"}}},
       {},
       {},
       nullptr},
      {"another half's internals",
       {{"editor/ui/bookmarks_folds.cpp", {"documents/ui/documents.h"}}},
       {},
       {},
       kInternals},
      {"the shell's internals", {{"editor/ui/bookmarks_folds.cpp", {"shell/ui/main_menu.h"}}}, {}, {}, kInternals},
      {"another half's export",
       {{"editor/ui/bookmarks_folds.cpp", {"documents/ui/document_commands.h"}}},
       {},
       {},
       nullptr},
      {"the services",
       {{"editor/ui/bookmarks_folds.cpp", {"services/services.h", "services/app_state.h"}}},
       {},
       {},
       nullptr},
      {"the shell's App in another half", {{"tools/ui/sub_list.cpp", {"shell/ui/app.h"}}}, {}, {}, kInternals},
      {"the services in the core",
       {{"tools/formatter.cpp", {"services/services.h"}}},
       {},
       {},
       "a core file reads the services"},
      {"a ui/ file in the services",
       {{"services/services.h", {"editor/ui/editor_view.h"}}},
       {},
       {},
       "the services read a ui/ file"},
      {"the toolkit layer in the services",
       {{"services/services.h", {"platform/ui/requesters.h", "platform/requesters.h"}}},
       {},
       {},
       nullptr},
      {"Qt Widgets in the services",
       {{"services/services.h", {"Qt:QtWidgets/QWidget"}}},
       {},
       {},
       "the services read QtWidgets header"},
      {"the services naming the ui's types by declaration",
       {{"services/services.h", {"services/app_state.h", "platform/dispatcher.h"}}},
       {{"services/services.h", "class QWidget;\nclass EditorView;\nvirtual QWidget* mainWidget() const = 0;\n"}},
       {},
       nullptr},
      {"Services& in a core header",
       {},
       {{"tools/formatter.h", "namespace vendle {\nclass Services;\nvoid Indent(Services& app);\n}\n"}},
       {},
       kUiType},
      {"the toolkit and the own half",
       {{"editor/ui/bookmarks_folds.cpp", {"platform/ui/sci.h", "editor/ui/editor_view.h"}}},
       {},
       {},
       nullptr},
      {"the composition root", {{"shell/ui/main_window.cpp", {"editor/ui/editor_setup.h"}}}, {}, {}, nullptr},
      {"the editor's internals", {{"documents/ui/documents.cpp", {"editor/ui/editing_support.h"}}}, {}, {}, kInternals},
      {"the documents' internals", {{"links/ui/run_document.cpp", {"documents/ui/documents.h"}}}, {}, {}, kInternals},
      {"an export that reads its own internals",
       {{"tools/ui/cleanup_commands.cpp", {"editor/ui/text_access.h", "editor/ui/editing_support.h"}},
        {"editor/ui/text_access.h", {"editor/ui/editing_support.h"}}},
       {},
       {},
       nullptr},
      {"an export reached, an internal beside it",
       {{"tools/ui/cleanup_commands.cpp", {"editor/ui/text_access.h", "editor/ui/change_marks.h"}},
        {"editor/ui/text_access.h", {}}},
       {},
       {},
       kInternals},
      // A path spelled another way is the same path: the record names the file.
      {"./ before a path",
       {{"editor/ui/find_window.cpp", {"documents/ui/documents.h"}}},
       {{"editor/ui/find_window.cpp", "#include \"./documents/ui/documents.h\"\n"}},
       {},
       kSpelling},
      {".. in a path",
       {{"editor/ui/find_window.cpp", {"documents/ui/documents.h"}}},
       {{"editor/ui/find_window.cpp", "#include \"editor/../documents/ui/documents.h\"\n"}},
       {},
       kInternals},
      {"// in a path",
       {{"editor/lexer.cpp", {"editor/ui/editor_view.h"}}},
       {{"editor/lexer.cpp", "#include \"editor//ui/editor_view.h\"\n"}},
       {},
       kUiRead},
      // A core header that declares a function of the ui itself.
      {"class App; in a core header",
       {},
       {{"editor/lexer.h", "namespace vendle {\nclass App;\nvoid ShowLexerState(App& app);\n}\n"}},
       {},
       kUiType},
      {"EditorView* in a core header",
       {},
       {{"tools/formatter.h", "void Indent(EditorView* editor); // the ui's\n"}},
       {},
       kUiType},
      {"App& in a comment",
       {},
       {{"tools/formatter.h", "// Apps and editors: the App& of a command is not taken here.\nint x;\n"}},
       {},
       nullptr},
  });
}

// Two includes of exported headers, each allowed alone, that make the
// halves depend on each other.
TEST(Layering, ACycleOfTheHalvesIsCaught) {
  const QStringList problems = ProblemsOf({"",
                                           {{"documents/ui/a.cpp", {"editor/ui/editor_commands.h"}},
                                            {"editor/ui/b.cpp", {"documents/ui/document_commands.h"}}}});
  ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
  EXPECT_TRUE(problems[0].startsWith(QStringLiteral("a cycle of the halves: "))) << problems[0].toStdString();
  // The services are below every half: using them and implementing them is no cycle.
  EXPECT_TRUE(ProblemsOf({"",
                          {{"editor/ui/b.cpp", {"services/services.h"}},
                           {"documents/ui/a.cpp", {"services/services.h"}},
                           {"shell/ui/main_window.cpp", {"editor/ui/editor_commands.h"}}}})
                  .isEmpty());
}

TEST(Layering, AnIncludeCycleOfUiFilesIsCaught) {
  const QStringList problems = ProblemsOf({"",
                                           {{"editor/ui/a.h", {"editor/ui/b.h", "editor/ui/c.h"}},
                                            {"editor/ui/b.h", {"editor/ui/c.h", "editor/ui/a.h"}},
                                            {"editor/ui/c.h", {"editor/ui/a.h", "editor/ui/b.h"}}}});
  ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
  EXPECT_TRUE(problems[0].startsWith(QStringLiteral("include cycle: "))) << problems[0].toStdString();
}

// Ninja's listing as it stands: records of other folders are left out, and
// paths are taken relative to the build folder.
TEST(Layering, TheDependencyListingIsRead) {
  const QString listing = QStringLiteral(
      "CMakeFiles/vendle_core.dir/src/editor/lexer.cpp.o: #deps 3, deps mtime 7 (VALID)\n"
      "    ../src/editor/lexer.cpp\n"
      "    /p/src/editor/lexer.h\n"
      "    /usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h\n"
      "\n"
      "tests/CMakeFiles/test_editor.dir/editor/lexer_test.cpp.o: #deps 2, deps mtime 7 (STALE)\n"
      "    ../tests/editor/lexer_test.cpp\n"
      "    ../src/editor/ui/editor_view.h\n"
      "\n"
      "tests/CMakeFiles/vendle_header_units.dir/header_units/editor/lexer.h.cpp.o: #deps 3, deps mtime 7 (VALID)\n"
      "    tests/header_units/editor/lexer.h.cpp\n"
      "    ../src/editor/lexer.h\n"
      "    generated/build_stamp.h\n");
  const std::vector<Unit> units = UnitsOfDeps(listing, QStringLiteral("/p"), QStringLiteral("/p/build"));
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].file, "editor/lexer.cpp");
  EXPECT_EQ(units[0].reads, QStringList({"editor/lexer.h", "/usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h"}));
  EXPECT_EQ(units[1].file, "editor/lexer.h");
  EXPECT_EQ(units[1].reads, QStringList({"/p/build/generated/build_stamp.h"}));
}

}  // namespace
}  // namespace vendle
