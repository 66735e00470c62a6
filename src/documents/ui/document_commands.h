// The document commands: new, open, save, close and the lists of documents
// to open. Every command works on the application's documents.
#pragma once

#include <QString>
#include <optional>

#include "documents/recent_entry.h"

#include "services/services.h"

namespace vendle {

class Services;
class EditorView;
struct Event;

// What a save did. A close, a close-all and the exit go on only after
// Saved or NothingToSave.
enum class SaveResult { Saved, NothingToSave, NotSaved };

// Item::New and the tab bar's "+": a new untitled document; its index or -1.
int NewDocument(Services& app);
void CloneDocument(Services& app);                      // Item::Clone
void OpenWithRequester(Services& app, bool fromStore);  // Item::Open, Item::OpenFromStore
void OpenRecent(Services& app, int index);              // Item::RecentFirst to Item::RecentLast
SaveResult SaveCurrentDocument(Services& app);          // Item::Save
// Saves the current document. `reset`: empty the undo history and set the
// save point; `markers`: write the in-text markers when that is on. From the
// menu, a cancelled name requester of an untitled document writes
// "untitled.bas" in the file folder; anywhere else it is "not saved".
enum class SaveFrom { Menu, Close, Run };
SaveResult SaveDocument(Services& app, bool reset, bool markers, SaveFrom from = SaveFrom::Close);
// Opens a file as a document; "" asks with the requester (in the store
// folder when `fromStore`).
void OpenDocument(Services& app, const QString& path, bool fromStore);
void SaveSnapshot(Services& app);                  // Item::Snapshot
void SaveAllDocuments(Services& app);              // Item::SaveAll
void SaveDocumentAs(Services& app, bool inStore);  // Item::SaveAs, Item::SaveAsInStore
void SaveSelectionAs(Services& app);               // Item::SaveSelectionAs
void SaveNewFileIntro(Services& app);              // Item::SaveNewFileIntro
void RevertToSaved(Services& app);                 // Item::RevertToSaved
void CloseCurrentDocument(Services& app);          // Item::Close
void CloseAllDocuments(Services& app);             // Item::CloseAll

// Opening a file into a tab: every open (Open, Open Recent, the lists of
// start-up, drops and "/load") goes through OpenFileInTab, which shows no
// message; its caller shows the one message the result calls for.
inline constexpr const char* kTooManyTabs = "Too many tabs open.";
enum class OpenOutcome { Opened, AlreadyOpen, Refused };
enum class OpenRefusal { None, TooManyTabs, Missing, Folder, Unreadable };
struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Refused;
  OpenRefusal refusal = OpenRefusal::None;
  int index = -1;  // the document opened or selected
  QString reason;  // why it was refused, for the caller's message
};
struct OpenRequest {
  QString path;
  std::optional<RecentFileEntry> entry;  // caret, view, folds, bookmarks and fallback syntax
  bool missingAsEmpty = false;           // no file there: an empty document under the path
  bool replaceUnusedFirstTab = false;    // an unused first tab gives its place
  bool recordReplacedTab = false;        // ... and is closed with its recent entry
  bool fromList = false;                 // old "armite" names mended, no save time
};
// A path already open selects its tab (and is read again when it changed on
// disk and the document has no unsaved changes).
OpenResult OpenFileInTab(Services& app, const OpenRequest& request);

// Opens an LF-separated list of files (or recent entries) as documents:
// the command line, drops, the control link's "/load". With
// `reportFailures`, one message lists what could not be opened and why.
void OpenDocumentList(Services& app, const QString& lfList, bool reportFailures = false);
// The documents open at the last exit ("Open Files").
void OpenPreviousFiles(Services& app);
// Records the open documents for the next start.
void RecordOpenFiles(Services& app);
// Once the start has opened its documents: later changes are told from
// these; true when the documents on disk differ from the stored list (the
// settings' list then names them).
bool BeginRecordingOpenFiles(Services& app);
// After a file was opened, closed or saved under a new name: the open-files
// list of the settings made to follow, true when it changed.
bool TakeOpenFilesChange(Services& app);
// Closes every document for the exit, asking about modified ones from the
// last tab to the first; false when the user cancelled (nothing is closed).
bool CloseAllForExit(Services& app);
// Shows the tab after (step 1) or before (step -1) the current one, round
// the ends (Item::NextTab, Item::PreviousTab).
void SelectNeighbourTab(Services& app, int step);
// Mouse events of the tab bar (ControlId::TabBar).
void TabBarEvent(Services& app, const Event& e);
// The control link's "/paste": a new tab with the clipboard text.
void PasteIntoNewDocument(Services& app);

// Tabs.
// Creates a document and its tab for `path` and shows it; -1 when no editor
// is free ("Too many tabs open.") or the path is empty.
int CreateDocumentTab(Services& app, const QString& path);
// Shows the document at `index` (making it current).
int ActivateDocumentTab(Services& app, int index);
// Records a named document in the recent list, removes it, shows a neighbour.
void CloseDocumentTab(Services& app, int index);

// The documents' part of the services: the shell's implementation answers
// through these.
namespace document_tabs {
CurrentDocument Current(Services& app);
int MakeSelectedCurrent(Services& app);
EditorView* EditorAt(Services& app, int index);
void SaveView(Services& app, int index);
void Switch(Services& app, int to, int from);
void FocusEditor(Services& app);
void ActivateEditor(Services& app);
}  // namespace document_tabs

}  // namespace vendle
