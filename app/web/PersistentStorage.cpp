/*
 * Keeps the mounted folder and single files in browser storage through small JavaScript functions
 * that share one state object, Module.bagdashStorage. Mount creates it and starts an asynchronous
 * read, State reports how that went, and Sync does nothing until it has succeeded. Mirror and
 * RestoreMirror use localStorage and finish before they return, whatever IndexedDB is doing.
 * Detach sets a flag that Sync and Mirror obey; RestoreMirror does not look at it.
 */
#include "app/web/PersistentStorage.h"

#include <emscripten.h>

namespace WebApp::PersistentStorage {

namespace {

// clang-format off
EM_JS(void, BagDashStorageMount, (), {
    var s = Module.bagdashStorage = { loaded: false, ok: false, syncing: false, again: false, syncs: 0, error: "" };
    if (window.bagdash) window.bagdash.storage = s;
    try { FS.mkdir("/persistent"); } catch (e) {}
    try {
        FS.mount(IDBFS, {}, "/persistent");
    } catch (e) {
        // A failed mount counts as loaded but not ok, so State gives Unavailable instead of
        // Loading for ever.
        s.loaded = true; s.error = String(e);
        return;
    }
    s.sync = function() {
        s.syncing = true;
        // False copies memory to IndexedDB; the call with true further down reads the other way.
        FS.syncfs(false, function(err) {
            s.syncing = false;
            s.syncs += 1;
            if (err) { s.error = String(err); console.warn("persistent storage: " + err); }
            // Three requests made during one run set the same flag, so a single further run covers
            // them all.
            if (s.again) { s.again = false; s.sync(); }
        });
    };
    FS.syncfs(true, function(err) {
        s.loaded = true;
        s.ok = !err;
        if (err) { s.error = String(err); console.warn("persistent storage unavailable: " + err); }
        if (s.detached) console.warn("persistent storage answered after the game started without it; left as it is");
    });
});
EM_JS(void, BagDashStorageDetach, (), {
    var s = Module.bagdashStorage;
    if (s) s.detached = true;
});
EM_JS(int, BagDashStorageState, (), {
    var s = Module.bagdashStorage;
    if (!s || !s.loaded) return 0;
    return s.ok ? 1 : 2;
});
// An answer that comes after Detach still sets ok, so the detached test is what holds the copy
// back.
EM_JS(void, BagDashStorageSync, (), {
    var s = Module.bagdashStorage;
    if (!s || !s.ok || s.detached) return;
    if (s.syncing) { s.again = true; return; }
    s.sync();
});
// One key per file: the file's path in the folder, under the game's prefix.
EM_JS(void, BagDashStorageMirror, (const char* pathText), {
    var path = UTF8ToString(pathText);
    var key = "bagdash:" + path;
    var s = Module.bagdashStorage;
    if (s && s.detached) return;
    try {
        // Both calls can throw, on an unreadable file or a full store, and either way the old copy
        // is removed below.
        localStorage.setItem(key, FS.readFile(path, { encoding: "utf8" }));
        return;
    } catch (e) {
        console.warn("persistent storage: cannot keep " + path + " in localStorage: " + e);
    }
    try { localStorage.removeItem(key); } catch (e) {}
});
// Only null means that no copy was kept; an empty text is still written back. Returns 1 only once
// the write has succeeded.
EM_JS(int, BagDashStorageRestoreMirror, (const char* pathText, const char* keptForText), {
    var path = UTF8ToString(pathText);
    var text = null;
    try { text = localStorage.getItem("bagdash:" + UTF8ToString(keptForText)); } catch (e) { return 0; }
    if (text === null) return 0;
    try {
        FS.writeFile(path, text);
        return 1;
    } catch (e) {
        console.warn("persistent storage: cannot restore " + path + " from localStorage: " + e);
        return 0;
    }
});
// clang-format on

} // namespace

void Mount() {
    BagDashStorageMount();
}

LoadState State() {
    switch (BagDashStorageState()) {
    case 0:
        return LoadState::Loading;
    case 1:
        return LoadState::Ready;
    default:
        return LoadState::Unavailable;
    }
}

void Detach() {
    BagDashStorageDetach();
}

void Sync() {
    BagDashStorageSync();
}

void Mirror(const std::filesystem::path& file) {
    BagDashStorageMirror(file.string().c_str());
}

bool RestoreMirror(const std::filesystem::path& file, const std::filesystem::path& keptFor) {
    return BagDashStorageRestoreMirror(file.string().c_str(), keptFor.string().c_str()) != 0;
}

} // namespace WebApp::PersistentStorage
