/*
 * Builds what running a program needs from the current document: a description from the selected
 * tab's record and editor, the editor's text, a save through the documents' own save, and the
 * companion's ASCII conversion.
 */
#include "links/ui/run_document.h"

#include "documents/document_list.h"
#include "documents/ui/document_commands.h"
#include "editor/ascii_convert.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "services/services.h"

namespace vendle {

// A negative index means no document is open; `modified` stays false when the document has no
// editor.
std::optional<RunDocument> CurrentDocumentForRun(Services& app) {
  const int index = MakeSelectedDocumentCurrent(app);
  if (index < 0) return std::nullopt;
  const DocumentRecord& d = app.state().docs.list.at(index);
  RunDocument r;
  r.path = d.path;
  r.name = d.name;
  r.untitled = d.untitled();
  r.encoding = d.encoding;
  if (EditorView* ed = EditorOfDocument(app, index)) r.modified = ed->sci().modified();
  return r;
}

QString CurrentDocumentText(Services& app) {
  return GetEditorText(CurrentEditor(app));
}

// Any nonzero "Highlight changes" setting counts as on.
bool SaveDocumentForRun(Services& app, bool withMarkers) {
  // Only a written file counts: "nothing to save" would leave an old file to run.
  return SaveDocument(app, app.settings().highlightChanges != 0, withMarkers, SaveFrom::Run) == SaveResult::Saved;
}

QString ConvertTextForHandOver(Services&, const QString& text) {
  return ConvertToAscii(text);
}

}  // namespace vendle
