// The browser storage behind the data folder: IndexedDB mounted at /persistent through IDBFS,
// read into memory once at start-up and written back after every file the game saves. Without
// IndexedDB (a private window, storage turned off) the folder still works, but forgets on reload.
//
// IndexedDB writes finish some time later, and a tab closed right after a save may never finish
// them. The preferences (which hold the save's backup) are therefore also kept in localStorage,
// which is written before the call returns: a save made on pagehide survives the tab closing, and
// the next start finds the backup newer than the file and takes it.
#pragma once

#include <filesystem>

namespace WebApp::PersistentStorage {

enum class LoadState { Loading, Ready, Unavailable };

// Mounts /persistent and starts reading it back; call once, before anything touches the folder.
void Mount();
LoadState State();
// Copies /persistent to IndexedDB. A sync asked for while one runs is folded into one more after it.
void Sync();

// Copies file, just written, into localStorage at once. When that fails (storage full or refused)
// the older copy there is removed, so that it never overrides the newer one in IndexedDB.
void Mirror(const std::filesystem::path& file);
// At start-up, once the folder is read and before anything opens file: puts back the copy Mirror
// kept, which is never older than the folder's. Returns true when there was one.
bool RestoreMirror(const std::filesystem::path& file);

} // namespace WebApp::PersistentStorage
