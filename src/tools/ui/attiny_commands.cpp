// The ATTiny numbering on the current document's editor.
#include "tools/ui/attiny_commands.h"

#include "documents/ui/document_commands.h"
#include "editor/ui/editor_view.h"
#include "editor/ui/text_access.h"
#include "platform/text_lines.h"
#include "services/services.h"
#include "tools/attiny_numbering.h"

namespace vendle {

using S = QsciScintillaBase;

void ToggleAtTinyNumbering(Services& app) {
  DocumentRecord* doc = app.state().docs.list.current();
  EditorView* ed = CurrentEditor(app);
  if (!doc || !ed) return;
  const SyntaxData& syntax = app.state().syntax;
  const AtTinyDialect dialect = AtTinyDialect::From(syntax.atTinyKeywords, syntax.atTinyAbbreviations);
  const AtTinyForm form = doc->atTinyNumbered ? AtTinyForm::Crunched : AtTinyForm::Numbered;
  AtTinyMissingTarget missing;
  const QString converted =
      ConvertAtTinyProgram(GetEditorText(ed), form, app.settings().lineNumberStep, dialect, &missing);
  // Renumbered, a jump to no line could become a jump to a real one.
  if (missing.line > 0) {
    SetStatusField(app, StatusField::Path,
                   QStringLiteral("Numbering not done: line %1 jumps to line %2, which the program does not have.")
                       .arg(missing.line)
                       .arg(missing.target));
    return;
  }
  doc->atTinyNumbered = form == AtTinyForm::Numbered ? 1 : 0;
  const QString text = WithLineEnds(converted, EditorLineEnd(ed));

  // Every line keeps its place, so the caret stays on its line.
  Sci s = ed->sci();
  const Sci::Pos caretLine = s.lineFromPosition(s.currentPos());
  const Sci::Pos firstVisible = s.send(S::SCI_GETFIRSTVISIBLELINE);
  SetEditorText(ed, text, false);
  s.send(S::SCI_GOTOPOS, s.positionFromLine(std::min(caretLine, s.lineCount() - 1)));
  s.send(S::SCI_SETFIRSTVISIBLELINE, firstVisible);
  UpdateFileStatus(app, doc->editor);
}

}  // namespace vendle
