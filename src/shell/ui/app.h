// The running program: its state, the toolkit with its numbered windows, the
// event dispatcher and the requesters. Start-up, the event loop and the
// shutdown are App's. It is the services every handler receives: the shell
// implements them, documents/ui the part about the documents' tabs.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

#include "services/services.h"

class QWidget;

namespace vendle {

class Toolkit;
class InstanceLock;
class SignalPipe;
class MainWindow;
class ControlServer;
class TabStrip;
struct LogChannel;

struct StartOptions {
  QString programFolder;  // the executable's folder
  QString programFileName = QStringLiteral("vendle");
  QStringList arguments;  // the files named on the command line
  QString workingFolder;  // relative arguments are taken from here
  KnownFolders knownFolders;
  QString lockPath;                                     // the single-instance lock file
  QString defaultsRoot = QStringLiteral(":/defaults");  // the default data files
  Requesters* requesters = nullptr;                     // not owned; null shows Qt dialogs
  bool handleSignals = false;                           // SIGTERM and SIGINT request the close of WindowId::Main
  bool showWindow = true;
};

class App final : public Services {
 public:
  explicit App(StartOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  enum class Start { Running, HandedOver, HandOverFailed };
  // Start-up, in its order. A second start hands its files to the running
  // instance and returns HandedOver (or HandOverFailed).
  Start startUp();
  // Runs the event loop until an exit request has set the quit flag.
  int exec();
  // The ordered shutdown after the loop.
  void shutDown();

  // The one switch over (window, event kind); see dispatch.cpp.
  void dispatch(const Event& e);

  AppState& state() override { return state_; }
  Toolkit& toolkit() override { return *toolkit_; }
  Dispatcher& dispatcher() override { return dispatcher_; }
  Requesters& requesters() override { return *requesters_; }
  const StartOptions& options() const { return options_; }

  MainWindow* mainWindow() const { return mainWindow_; }
  void setMainWindow(MainWindow* w) { mainWindow_ = w; }
  QWidget* mainWidget() const override;
  bool showsWindows() const override { return options_.showWindow; }

  // The tab bar's items; a plain list until the canvas attaches its own.
  TabStrip& tabStrip() override { return *tabStrip_; }
  void setTabStrip(std::unique_ptr<TabStrip> strip);

  ControlServer* controlServer() const { return controlServer_.get(); }
  // Null when this start holds no lock (a second start, or no lock file).
  InstanceLock* instanceLock() const { return lock_.get(); }
  void setControlServer(std::unique_ptr<ControlServer> s);

  // Where other threads' debug log lines wait for the GUI thread.
  const std::shared_ptr<LogChannel>& logChannel() const { return logChannel_; }

  // The names of the handlers the dispatch ran, newest last (bounded).
  void noteHandler(const char* name) override;
  const std::deque<QString>& handlerTrace() const { return trace_; }
  QString lastHandler() const { return trace_.empty() ? QString() : trace_.back(); }

  // The documents' tabs (documents/ui).
  CurrentDocument currentDocument() override;
  int makeSelectedDocumentCurrent() override;
  EditorView* editorOfDocument(int index) override;
  void saveDocumentView(int index) override;
  void switchDocumentTab(int to, int from) override;
  void focusCurrentEditor() override;
  void returnToEditor() override;

  // The main window's fields, menus and information window (main_window.cpp,
  // main_window_commands.cpp, main_menu.cpp, info_window.cpp).
  MainLayout currentMainLayout() override;
  void setStatusField(StatusField field, const QString& text) override;
  QString statusFieldText(StatusField field) override;
  void updateFileStatus(int control) override;
  qint64 markTime(int selector) override;
  void debugLog(const QString& line) override;
  void setItemText(int item, const QString& text) override;
  QString itemText(int item) override;
  void setItemChecked(int item, bool checked) override;
  bool itemChecked(int item) override;
  void setItemToolTip(int item, const QString& text) override;
  QString itemToolTip(int item) override;
  void buildMainMenu() override;
  void addRecentFile(const QString& entry) override;
  void showInfoText(const QString& text) override;
  void showFileInInfoWindow(const QString& path) override;
  QString infoWindowText() override;

 private:
  // The phases of startUp, in their order.
  QStringList readCommandLine();
  void takeInstanceAndFolders();
  void loadPreferences();
  void removeLeftoversOfEarlierWrites();
  Start handOver(const QStringList& files);
  void buildWindow();
  void startServices();
  void openFirstDocuments();
  void openChangeLogWhenNew();

  StartOptions options_;
  QString lockPath_;
  AppState state_;
  Dispatcher dispatcher_;
  std::unique_ptr<Toolkit> toolkit_;
  std::unique_ptr<Requesters> ownRequesters_;
  Requesters* requesters_ = nullptr;
  std::unique_ptr<InstanceLock> lock_;
  std::unique_ptr<SignalPipe> signals_;
  std::unique_ptr<ControlServer> controlServer_;
  std::unique_ptr<TabStrip> tabStrip_;
  MainWindow* mainWindow_ = nullptr;
  std::shared_ptr<LogChannel> logChannel_;
  std::deque<QString> trace_;
};

// The program's entry point and whole main body: start-up, loop, shutdown.
int RunApplication(int argc, char** argv);

}  // namespace vendle
