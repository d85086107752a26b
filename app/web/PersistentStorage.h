// The browser storage behind the data folder: IndexedDB mounted at /persistent through IDBFS,
// read into memory once at start-up and written back after every file the game saves. Without
// IndexedDB (a private window, storage turned off) the folder still works, but forgets on reload.
#pragma once

namespace WebApp::PersistentStorage {

enum class LoadState { Loading, Ready, Unavailable };

// Mounts /persistent and starts reading it back; call once, before anything touches the folder.
void Mount();
LoadState State();
// Copies /persistent to IndexedDB. A sync asked for while one runs is folded into one more after it.
void Sync();

} // namespace WebApp::PersistentStorage
