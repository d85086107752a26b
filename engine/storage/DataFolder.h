// The folder where the game keeps what it writes (preferences, saves): per user on the desktop,
// in browser storage on the web, and a throwaway folder in tests.
#pragma once

#include "engine/storage/AtomicFile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class DataFolder {
public:
    // Reads an environment variable; returns "" when it is unset.
    using EnvironmentLookup = std::function<std::string(std::string_view name)>;
    using AfterWriteHook = std::function<void(const std::filesystem::path& written)>;

    // Both ways to open a lasting folder create it if missing (flushing each new folder's parent to
    // the disk), lock it for this process and remove the temporary files that interrupted writes
    // left in it. The lock is an OS lock on InstanceLockFileName in the folder, held until this
    // object goes (the system drops it when the process ends, a crash included): a second running
    // copy of the game on the same folder gets a folder that is not ready, with InUse() set, and
    // neither writes there nor removes the first one's files in flight. The web has no such lock
    // (the page keeps a second tab out itself).
    // The platform's folder for product, created if missing:
    //   desktop: $XDG_DATA_HOME/<product>, or $HOME/.local/share/<product> when XDG_DATA_HOME is
    //            unset, empty or relative (relative values are ignored, as the XDG rules say);
    //   web:     /persistent/<product>. The web platform mounts IDBFS on /persistent and loads it
    //            before calling this (a folder made before the mount would be hidden by it), and
    //            sets an after-write hook that syncs IDBFS back to the browser.
    // environment replaces the process environment when given (tools, tests); the web ignores it.
    // On failure IsReady() is false and Error() says what went wrong.
    static DataFolder ForProduct(std::string_view product, const EnvironmentLookup& environment = {});
    // A folder chosen by the caller (a tool's --data option), created if missing.
    static DataFolder AtPath(const std::filesystem::path& folderPath);
    // A new empty folder under the system's temporary folder, removed with all it holds when this
    // object is destroyed. Tests use it so that they never touch the player's data.
    static DataFolder CreateTemporary(std::string_view prefix = "bagdash");

    // The desktop rule above, without touching the disk. Fails on a product name that is empty or is
    // not a single plain folder name, and when neither variable gives an absolute folder.
    static bool DesktopPath(std::string_view product, const EnvironmentLookup& environment,
                            std::filesystem::path& out, std::string& problem);
    // The web rule above, without touching the disk.
    static bool WebPath(std::string_view product, std::filesystem::path& out, std::string& problem);

    DataFolder(DataFolder&& other) noexcept;
    DataFolder& operator=(DataFolder&& other) noexcept;
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    ~DataFolder();

    static constexpr std::string_view InstanceLockFileName = "Instance.lock";

    bool IsReady() const { return ready; }
    // Another running process holds the folder's lock; Error() says which one.
    bool InUse() const { return inUse; }
    const std::string& Error() const { return error; }
    const std::filesystem::path& Path() const { return path; }
    bool IsTemporary() const { return temporary; }
    std::filesystem::path FilePath(std::string_view fileName) const { return path / fileName; }

    // Called after each successful write made through Writer().
    void SetAfterWriteHook(AfterWriteHook hook) { afterWrite = std::move(hook); }
    // WriteFileAtomic followed by the after-write hook; give it to the stores kept in this folder.
    // The writer holds its own copy of the hook, so it may outlive this object.
    FileWriter Writer() const;

private:
    DataFolder() = default;
    static DataFolder Failed(std::string message);
    static DataFolder Created(const std::filesystem::path& folderPath);
    void RemoveIfTemporary();
    void ReleaseLock();

    std::filesystem::path path;
    std::string error;
    bool ready = false;
    bool temporary = false;
    bool inUse = false;
    int lockFd = -1;
    AfterWriteHook afterWrite;
};

} // namespace Engine
