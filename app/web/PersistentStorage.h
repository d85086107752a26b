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
// For a start that gave up waiting for IndexedDB: from now on nothing is copied to IndexedDB or
// localStorage. The folder IndexedDB fills when it does answer is not the game's any more (see
// WebGame), so a late answer changes nothing the game uses, and nothing the game does in this
// session can reach the save stored there.
void Detach();
// Copies /persistent to IndexedDB. A sync asked for while one runs is folded into one more after it.
void Sync();

// Copies file, just written, into localStorage at once. When that fails (storage full or refused)
// the older copy there is removed, so that it never overrides the newer one in IndexedDB.
void Mirror(const std::filesystem::path& file);
// At start-up, once the folder is read and before anything opens file: puts back into file the copy
// Mirror kept of keptFor (the same path, except for a session without IndexedDB, which reads the
// saved preferences into a folder of its own); it is never older than the folder's. Returns true
// when there was one.
bool RestoreMirror(const std::filesystem::path& file, const std::filesystem::path& keptFor);

} // namespace WebApp::PersistentStorage
