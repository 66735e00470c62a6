// The control server's life and the commands it receives.
#include <cstdio>

#include <algorithm>

#include <QWidget>

#include "documents/ui/document_commands.h"
#include "editor/ui/editor_view.h"
#include "links/control_link.h"
#include "links/control_server.h"
#include "links/handover.h"
#include "links/ui/link_commands.h"
#include "platform/instance_lock.h"
#include "services/services.h"

namespace vendle {

std::unique_ptr<ControlServer> StartControlServer(Services& app, InstanceLock* lock) {
  // A command runs only when nothing else does: not inside a handler, a
  // requester or another command.
  auto server =
      std::make_unique<ControlServer>([&app] { return !app.dispatcher().busy() && !app.dispatcher().stopped(); },
                                      [&app](const QString& command) { app.post(Event::Command(command)); },
                                      [&app](const QString& line) { DebugLog(app, line); });
  QString error;
  const int port = app.settings().controlPort;
  const bool inRange = port >= 1 && port <= 65535;
  if (!inRange || !server->listen(static_cast<quint16>(port), &error)) {
    // The editor goes on without a control link; a second start is told so.
    if (lock) lock->record(std::nullopt);
    const QString why = inRange ? QStringLiteral("No control link on port %1: %2").arg(port).arg(error)
                                : QStringLiteral("No control link: \"Control Port\" = %1 is outside 1-65535").arg(port);
    DebugLog(app, why);
    std::fprintf(stderr, "vendle: %s\n", why.toLocal8Bit().constData());
    if (!inRange)
      app.requesters().message(QString::fromLatin1(kControlLinkTitle),
                               PortOutOfRangeText(port, app.folders().data + QStringLiteral("Vendle5.inf")));
    return nullptr;
  }
  if (lock) lock->record(server->port());
  return server;
}

// A hand-over brings the editor forward, even with an empty list.
void RaiseMainWindow(Services& app) {
  QWidget* w = app.mainWidget();
  if (!w) return;
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
  w->raise();
  w->activateWindow();
}

void HandleControlCommand(Services& app, const QString& rest) {
  const SubCommand sub = ParseSubCommand(rest);
  DebugLog(app, sub.trimmed);
  if (sub.kind != SubCommand::Kind::Goto) return;
  EditorView* ed = CurrentEditor(app);
  if (!ed) return;
  Sci s = ed->sci();
  s.send(QsciScintillaBase::SCI_GOTOLINE, static_cast<std::uintptr_t>(std::max<qint64>(0, sub.line - 1)));
  s.send(QsciScintillaBase::SCI_SCROLLCARET);
  ed->setFocus();
}

void ExecuteControlCommand(Services& app, const QString& text) {
  const ControlCommand c = ParseControlCommand(text);
  switch (c.kind) {
    case CommandKind::Load:
      DebugLog(app, QStringLiteral("Gotcha ") + c.rest.mid(1));
      RaiseMainWindow(app);
      OpenDocumentList(app, c.rest.trimmed(), true);
      break;
    case CommandKind::Paste:
      PasteIntoNewDocument(app);
      break;
    case CommandKind::Cmd:
      HandleControlCommand(app, c.rest);
      break;
    case CommandKind::Ignored:
      break;
  }
}

}  // namespace vendle
