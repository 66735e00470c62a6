// Find, replace, find-all and the syntax hints.
#pragma once

#include <QString>

namespace vendle {

class Services;
struct Event;

void ShowFindReplace(Services& app);                  // Item::FindReplace
void QuickFind(Services& app);                        // Item::QuickFind
void FindNext(Services& app);                         // Item::FindNext, only while WindowId::FindReplace is open
void FindWindowEvent(Services& app, const Event& e);  // WindowId::FindReplace and WindowId::FindAll
void ShowSyntaxHintAtCaret(Services& app);            // Item::SyntaxHintAtCaret
// WindowId::SyntaxHints with the hints for `word`, or with every GUI element line.
void ShowSyntaxHint(Services& app, const QString& word, bool listAll);
void HintWindowEvent(Services& app, const Event& e);  // WindowId::SyntaxHints

}  // namespace vendle
