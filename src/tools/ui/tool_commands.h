// The source tools, exports and printing.
#pragma once

#include <QString>

namespace vendle {

class Services;
class EditorView;
struct Event;

void RunSourceTool(Services& app, int item);  // Program menu Item::RemoveLineNumbers to Item::VariableReport
void RunExport(Services& app, int item);      // Item::SaveAsRtf to Item::FormatAsColourHtml
void PrintCurrentDocument(Services& app);     // Item::Print
// Prints `editor`'s text with the header name `documentName` (the tab name).
void PrintDocument(Services& app, EditorView& editor, const QString& documentName);
void FindSubFunction(Services& app);                     // Item::FindSubFunction
void SubListWindowEvent(Services& app, const Event& e);  // WindowId::SubList
void InitPrintOptions(Services& app);                    // start-up: the print options' fixed start values
void SetPrintMargins(Services& app);                     // start-up: the four margins from the settings

}  // namespace vendle
