// Running programs, the companion hand-over, the control link's commands
// and the help pages.
#pragma once

#include <QString>
#include <memory>

#include "settings/settings.h"

namespace vendle {

class ControlServer;
class InstanceLock;
class Services;
struct Event;

void Deploy(Services& app);                         // Item::DeployKey (F2, toolbar) and Item::Deploy
void RunExternalProgram(Services& app, int index);  // Item::ExternalFirst to Item::ExternalLast
void RunRavoltProgram(Services& app, int index);    // Item::RavoltFirst to Item::RavoltLast
void RunDefaultExternalProgram(Services& app);      // Item::RunDefaultExternal, F6
// The control server of a start, listening on "Control Port"; null when it
// cannot listen (the editor goes on without). `lock` records its port for a
// second start; null when this start holds no lock.
std::unique_ptr<ControlServer> StartControlServer(Services& app, InstanceLock* lock);
void ExecuteControlCommand(Services& app, const QString& command);  // event 65537

void ShowHelpPage(Services& app,
                  int item);  // Item::SyntaxHelp, Item::VendleHelp, Item::AsciiTable, Item::KeyboardShortcuts
void SyntaxHelpAtCaret(Services& app, bool detailed);  // Item::SyntaxHelpAtCaret, Item::DetailedSyntaxHelp
void OpenExternalReference(Services& app, int slot);   // Item::ExtRefFirst to Item::ExtRefLast
void SyntaxHelpLineTick(Services& app);                // TimerId::SyntaxHelpLine
void HelpWindowEvent(Services& app, const Event& e);   // WindowId::HelpViewer
void WebWindowEvent(Services& app, const Event& e);    // WindowId::WebPage
// The settings window's "Test": shows, titled "External program", what
// `typed` (the page's fields as typed) would start for the current document.
// Nothing is written or saved.
void PreviewExternalProgram(Services& app, const ExternalProgramEntry& typed);
// The help viewer's address and its text as shown; "" when it is closed.
QString HelpViewerSource(Services& app);
QString HelpViewerText(Services& app);

// "/cmd" sub-commands: "goto" n moves the current editor's caret to line n.
void HandleControlCommand(Services& app, const QString& rest);
}  // namespace vendle
