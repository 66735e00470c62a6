// The clean-up commands of the Program menu on the selected document; each
// is one undo step and brings the view back at the same document line.
#pragma once

namespace vendle {

class Services;

void RemoveIndents(Services& app);             // Item::RemoveIndents, the whole document
void RemoveBlankLines(Services& app);          // Item::RemoveBlankLines, the whole document
void RemoveComments(Services& app);            // Item::RemoveComments, the whole document
void ConvertCStyleComments(Services& app);     // Item::ConvertCComments, the selected lines or all
void WrapComments(Services& app);              // Item::WrapComments, the selected lines or all
void RemoveNonAsciiCharacters(Services& app);  // Item::RemoveNonAscii, the selection or all

}  // namespace vendle
