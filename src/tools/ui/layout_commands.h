// The Design menu: the GUI layout designer's five commands on the selected
// tab's document. The text rules are in tools/layout_design.h; these select,
// replace and create tabs.
#pragma once

namespace vendle {

class Services;

void NewLayoutDesign(Services& app);         // Item::NewLayoutDesign
void IncorporateLayoutCode(Services& app);   // Item::IncorporateLayoutCode
void RefreshLayoutCode(Services& app);       // Item::RefreshLayoutCode
void ReplaceLayoutVariables(Services& app);  // Item::ReplaceVariablesWithNumbers
void ExtractUserCode(Services& app);         // Item::ExtractYourCode

}  // namespace vendle
