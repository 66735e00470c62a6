// The exit request, the ordered shutdown and the periodic backup.
#pragma once

namespace vendle {

class App;

// Item::Exit and the close request of WindowId::Main: asks, records the open files,
// closes every document; cancelling anywhere keeps the program running.
void ExitRequest(App& app);
// The shutdown after the loop has ended.
void ShutDownSequence(App& app);
// TimerId::Backup: backs up the modified documents that are due.
void BackupTick(App& app);
// A hang-up (the terminal or the display gone): every modified document is
// written to the backup folder before anything else, and noted for the next
// start, since no question may be answered any more.
void BackUpForHangUp(App& app);
// At the start: says where the text of the last hang-up went, once.
void TellHangUpBackups(App& app);

}  // namespace vendle
