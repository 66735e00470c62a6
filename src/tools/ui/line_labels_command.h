// Line numbers to labels on the running editor.
#pragma once

namespace vendle {

class Services;

// Item::RemoveLineNumbers: the selected document converted into a new tab
// "<name>_NoLN.<ext>"; the source stays as it is.
void RemoveLineNumbers(Services& app);

}  // namespace vendle
