/*
 * Carries out the main window's own commands. StatusRefreshTick passes the current editor's
 * control to UpdateFileStatus, and App::updateFileStatus writes that editor's line count, text
 * length and modified flag into the file-state field. markTime takes marks from one Stopwatch
 * shared by the whole process and shows the elapsed text. addRecentFile updates the recent list in
 * the settings and relabels the menu items. ShowAboutBox builds one message from the app state.
 */
#include "shell/ui/main_window_commands.h"

#include <QStringList>

#include "documents/ui/document_commands.h"
#include "editor/ui/editor_view.h"
#include "platform/clock.h"
#include "platform/ui/toolkit.h"
#include "shell/menu_model.h"
#include "shell/status_text.h"
#include "shell/ui/app.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/main_window.h"

namespace vendle {
namespace {

// Like the running clock, the two stopwatch slots are the process's.
Stopwatch& TheStopwatch() {
  // A function-local static, built on the first call and then shared by every caller for the rest
  // of the process, reading RunningMilliseconds.
  static Stopwatch watch(RunningMilliseconds);
  return watch;
}

// Names the compiler from its predefined macros, with general words for any other compiler, then
// adds the Qt version the code was compiled against.
QString BuildToolLine() {
#if defined(__clang__)
  const QString compiler = QStringLiteral("Clang ") + QString::fromLatin1(__clang_version__);
#elif defined(__GNUC__)
  const QString compiler = QStringLiteral("GCC ") + QString::fromLatin1(__VERSION__);
#else
  const QString compiler = QStringLiteral("a C++20 compiler");
#endif
  return QStringLiteral("Built with ") + compiler + QStringLiteral(" and Qt ") + QString::fromLatin1(QT_VERSION_STR);
}

}  // namespace

void App::updateFileStatus(int control) {
  EditorView* ed = EditorOf(toolkit(), control);
  // A control that is not an editor leaves the field as it was.
  if (!ed) return;
  const Sci s = ed->sci();
  const bool modified = s.modified();
  // Scintilla gives the text length in bytes, not characters.
  const qint64 length = s.send(QsciScintillaBase::SCI_GETTEXTLENGTH);
  const qint64 lines = s.lineCount();
  setStatusField(StatusField::FileState, FormatFileStatus(lines, length, modified));
}

void StatusRefreshTick(App& app) {
  if (EditorView* ed = CurrentEditor(app)) UpdateFileStatus(app, ed->control());
}

qint64 App::markTime(int selector) {
  const Stopwatch::Mark m = TheStopwatch().mark(selector);
  // The elapsed text is written only when this mark gives one and the main window exists; the time
  // is returned either way.
  if (m.elapsedText && toolkit().windowExists(+WindowId::Main)) setStatusField(StatusField::Elapsed, *m.elapsedText);
  return m.now;
}

void App::addRecentFile(const QString& entry) {
  QStringList& recent = settings().recentFiles;
  // AddRecent returns a new list, which replaces the one held in the settings.
  recent = AddRecent(recent, entry);
  const QStringList labels = RecentItemLabels(recent);
  // Label k goes to item RecentFirst+k, so three labels fill RecentFirst through RecentFirst+2;
  // items past the list are not touched.
  for (int k = 0; k < labels.size(); ++k) setItemText(+Item::RecentFirst + k, labels[k]);
}

void ShowAboutBox(App& app) {
  const AppState& st = app.state();
  const Folders& f = st.folders;
  // The lines break at LF and CR alike; the requester shows both as breaks.
  const QString text = QStringLiteral("Version: ") + st.versionText + QStringLiteral("  OS Ver: ") + st.osVersionText +
                       u'\n' + QStringLiteral("Build date: ") + st.settings.buildDate + u'\r' + BuildToolLine() +
                       u'\r' + QStringLiteral("Program folder: ") + f.program + QStringLiteral("\rData folder: ") +
                       f.data + u'\r' + QStringLiteral("File folder: ") + f.file + QStringLiteral("\rBackup folder: ") +
                       st.settings.backupFolder + u'\r' +
                       QStringLiteral("Questions and reports: see the README that came with Vendle.");
  app.requesters().message(f.programFileName, text);
}

}  // namespace vendle
