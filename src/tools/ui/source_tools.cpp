/*
 * Runs the Program menu's source tools on the selected document. RunSourceTool turns a menu item
 * number into one of the tool commands, most of which live in other files. FormatIndentation
 * rewrites the whole text as one undo step, with the view kept by a KeptView taken before the
 * rewrite and restored after it. For ATTiny documents it toggles that syntax's numbering instead.
 * ShowVariableReport builds the report from the editor's text and shows it in the info text
 * window.
 */
#include "tools/ui/source_tools.h"
#include "tools/ui/line_labels_command.h"

#include <QElapsedTimer>

#include "documents/ui/document_commands.h"
#include "editor/ui/edit_guards.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/syntax_commands.h"
#include "editor/ui/text_access.h"
#include "services/services.h"
#include "tools/cleanup.h"
#include "tools/formatter.h"
#include "tools/ui/attiny_commands.h"
#include "tools/ui/cleanup_commands.h"
#include "tools/ui/merge_crunch_commands.h"
#include "tools/ui/rewrite_view.h"
#include "tools/ui/tool_commands.h"
#include "tools/variable_report.h"

namespace vendle {

using S = QsciScintillaBase;

void RunSourceTool(Services& app, int item) {
  // The int is cast to Item as it stands; any value without a case below does nothing.
  switch (static_cast<Item>(item)) {
    case Item::FormatIndentation:
      FormatIndentation(app);
      break;
    case Item::VariableReport:
      ShowVariableReport(app);
      break;
    case Item::RemoveLineNumbers:
      RemoveLineNumbers(app);
      break;
    case Item::Merge:
      MergeIncludes(app);
      break;
    case Item::Crunch:
      CrunchDocument(app);
      break;
    case Item::UnCrunch:
      UnCrunchDocument(app);
      break;
    case Item::RemoveIndents:
      RemoveIndents(app);
      break;
    case Item::RemoveBlankLines:
      RemoveBlankLines(app);
      break;
    case Item::RemoveComments:
      RemoveComments(app);
      break;
    case Item::ConvertCComments:
      ConvertCStyleComments(app);
      break;
    case Item::WrapComments:
      WrapComments(app);
      break;
    case Item::RemoveNonAscii:
      RemoveNonAsciiCharacters(app);
      break;
    default:
      break;
  }
}

void FormatIndentation(Services& app) {
  const int index = MakeSelectedDocumentCurrent(app);
  EditorView* ed = EditorOfDocument(app, index);
  if (!ed) return;
  const Settings& st = app.settings();
  // An ATTiny document never reaches the formatter, and no wait cursor or timing is set up for it.
  if (app.state().docs.list.at(index).syntax == u"ATTiny") {
    ToggleAtTinyNumbering(app);
    return;
  }
  FormatOptions options;
  options.indentLabels = st.indentLabels;
  options.indentComments = st.indentComments;
  options.tabSize = st.tabSize;
  options.useSpaces = st.useSpacesForTabs != 0;
  options.lineEnd = EditorLineEnd(ed);  // the document keeps its kind

  const WaitCursor wait;
  const TimedCommand timed(app);
  Sci s = ed->sci();
  // Built before the text is replaced, so it records the old text's folds, caret line and top
  // line. Its destructor at the end of the function removes the fold markers it added.
  const KeptView view(*ed);

  QString text = GetEditorText(ed);
  // Only the setting value 1 turns this on.
  if (st.removeSmartQuotes == 1) text = AsciiText(text);
  int shortened = 0;
  // The count of shortened lines comes back through the pointer and reaches the status bar below
  // only when above zero.
  const QString formatted = FormatIndentationText(text, options, &shortened);
  {
    // The rewrite and the case normalising undo as one step.
    ProgrammaticEdit quiet(*ed);
    // The block closes the undo step before the declared names are applied and the view is
    // restored, so those are not part of it.
    UndoStep step(s);
    SetEditorText(ed, formatted, false);
    NormaliseIdentifierCase(app);
  }
  if (st.highlightUserVars == 1) ApplyDeclaredNames(app, formatted);
  // The caret goes back to the line number it had before the rewrite, clamped to the new text's
  // length.
  view.restore(view.caretLine());
  UpdateFileStatus(app, ed->control());
  if (shortened > 0)
    SetStatusField(app, StatusField::Path, LinesKeptShortText(shortened, QStringLiteral("indented less")));
}

void ShowVariableReport(Services& app) {
  QElapsedTimer clock;
  // Started before the document is made current, so the report's "Time taken" line also counts
  // that step and the reading of the text.
  clock.start();
  const int index = MakeSelectedDocumentCurrent(app);
  EditorView* ed = EditorOfDocument(app, index);
  if (!ed) return;
  const WaitCursor wait;
  ReportOptions options;
  options.wordCharacters = app.settings().validWordCharacters;
  options.keywords = DocumentKeywords(app, index);
  // The lambda holds `clock` by reference. This is valid because the report is built and shown
  // before this function returns.
  options.elapsedMs = [&clock] { return clock.elapsed(); };
  ShowInfoText(app, VariableReportText(GetEditorText(ed), options));
}

}  // namespace vendle
