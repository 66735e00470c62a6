// Include merge, crunch and uncrunch of the selected document: each opens
// its result in a new tab beside the source, which stays as it is.
#pragma once

namespace vendle {

class Services;

// Item::Merge: "<name>_Merged.<ext>" with the included files' texts, then a
// message with the number of files merged.
void MergeIncludes(Services& app);
// Item::Crunch: "<name>_c.<ext>", and the cross-reference file "<name>_c.lst".
void CrunchDocument(Services& app);
// Item::UnCrunch: "<name>_uc.<ext>".
void UnCrunchDocument(Services& app);

}  // namespace vendle
