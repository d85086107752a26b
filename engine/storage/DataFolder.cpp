/*
 * Finds or makes the folder the game keeps its data in and hands it out as a movable object that
 * owns it. The factories work out a path and pass it to one shared routine, which creates the
 * folder, flushes the new entries to disk, takes the lock and then clears leftover temporary
 * files; temporary folders skip that routine. Failures come back as an object carrying an error
 * message. Moving passes on the lock and the duty to delete a temporary folder, so one object at a
 * time cleans up.
 */
#include "engine/storage/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// One plain folder name, so that a product can never point outside the folder it is put in.
bool CheckProductName(std::string_view product, std::string& error) {
    if (product.empty()) {
        error = "the product name is empty";
        return false;
    }
    // The explicit length of 3 is needed because the set holds a zero byte, where a plain literal
    // would end after the two slashes. "my.game" passes, while "my/game" and ".." are refused.
    if (product == "." || product == ".." ||
        product.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        error = "the product name '" + std::string(product) + "' is not a plain folder name";
        return false;
    }
    return true;
}

// An unset variable reads as empty, which DesktopPath then passes over because an empty path is
// not absolute.
std::string ProcessEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::string(value) : std::string();
}

#ifndef __EMSCRIPTEN__
// Takes the folder's lock for this process and returns its descriptor. -1 with problem set when it
// cannot be had (busy: another process holds it); -1 without a problem where the file system has no
// locks at all, which leaves the folder as usable as it was before there was a lock.
int LockFolder(const std::filesystem::path& folder, bool& busy, std::string& problem) {
    const std::filesystem::path lockPath = folder / DataFolder::InstanceLockFileName;
    int fd = -1;
    do {
        // There is no O_TRUNC, since the file may hold the number of the process that has the
        // lock. O_CLOEXEC keeps programs started from the game from inheriting the descriptor, and
        // the lock with it. O_NOFOLLOW refuses a link under this name, and O_NONBLOCK keeps a FIFO
        // from hanging the open.
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        problem = "cannot open its lock file '" + lockPath.string() + "': " + std::generic_category().message(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "its lock file '" + lockPath.string() + "' is not a regular file";
        return -1;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting. The lock belongs to this opening
    // of the file, so a second DataFolder on the same folder is refused even within one process.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EINTR) {
            continue;
        }
        if (code == EWOULDBLOCK) {
            busy = true;
            char text[32] = {};
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            std::string holder;
            // Takes the leading digits only: "4242\n" gives "4242". An empty file, or a failed
            // read, leaves holder empty and the message goes without a process number.
            for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) {
                holder += text[i];
            }
            problem = "it is in use by another running copy of the game" +
                      (holder.empty() ? std::string() : " (process " + holder + ")") +
                      "; close that one first, or give this one another data folder";
        } else if (code != ENOLCK && code != ENOTSUP && code != EOPNOTSUPP && code != ENOSYS && code != EINVAL) {
            // The codes excluded above mean that locks are not available here; problem then stays
            // empty and Created carries on without a lock.
            problem = "cannot lock it: " + std::generic_category().message(code);
        }
        ::close(fd);
        return -1;
    }
    // Who holds it, for the message the next copy prints.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Failing to record the number is ignored: it serves only the message, and the lock is already
    // held.
    if (::ftruncate(fd, 0) == 0) {
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    }
    // Stays open on purpose, as the lock lasts only while the descriptor does; ReleaseLock closes
    // it.
    return fd;
}
#endif

} // namespace

bool DataFolder::DesktopPath(std::string_view product, const EnvironmentLookup& environment,
                             std::filesystem::path& out, std::string& problem) {
    if (!CheckProductName(product, problem)) {
        return false;
    }
    // An empty lookup falls back to the process environment. The reference keeps the chosen
    // function alive until the end of this method.
    const EnvironmentLookup& lookup = environment ? environment : EnvironmentLookup(ProcessEnvironment);
    const std::filesystem::path dataHome(lookup("XDG_DATA_HOME"));
    // A relative value is passed over, not resolved against the current folder. For the product
    // "game", XDG_DATA_HOME "/srv/data" gives "/srv/data/game"; with "data" there and HOME
    // "/home/user" the result is "/home/user/.local/share/game".
    if (dataHome.is_absolute()) {
        out = dataHome / product;
        return true;
    }
    const std::filesystem::path home(lookup("HOME"));
    if (home.is_absolute()) {
        out = home / ".local" / "share" / product;
        return true;
    }
    problem = "cannot find the data folder: neither XDG_DATA_HOME nor HOME names an absolute folder";
    return false;
}

bool DataFolder::WebPath(std::string_view product, std::filesystem::path& out, std::string& problem) {
    if (!CheckProductName(product, problem)) {
        return false;
    }
    out = std::filesystem::path("/persistent") / product;
    return true;
}

DataFolder DataFolder::ForProduct(std::string_view product, const EnvironmentLookup& environment) {
    std::filesystem::path folder;
    std::string problem;
#ifdef __EMSCRIPTEN__
    (void)environment;
    const bool found = WebPath(product, folder, problem);
#else
    const bool found = DesktopPath(product, environment, folder, problem);
#endif
    if (!found) {
        return Failed(problem);
    }
    return Created(folder);
}

DataFolder DataFolder::AtPath(const std::filesystem::path& folderPath) {
    if (folderPath.empty()) {
        return Failed("the data folder path is empty");
    }
    // The path is used as given, without the plain-name check, so it may be nested or relative.
    return Created(folderPath);
}

DataFolder DataFolder::CreateTemporary(std::string_view prefix) {
    std::string problem;
    if (!CheckProductName(prefix, problem)) {
        return Failed("cannot create a temporary data folder: " + problem);
    }
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        return Failed("cannot create a temporary data folder: no temporary folder: " + ec.message());
    }
    const std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // Makes the folder and picks its unique name in one step, writing the name over the X's in
    // buffer. Being new, the folder has no leftovers to clear, and no lock is taken on it.
    if (::mkdtemp(buffer.data()) == nullptr) {
        return Failed("cannot create a temporary data folder in '" + base.string() +
                      "': " + std::generic_category().message(errno));
    }
    DataFolder folder;
    folder.path = buffer.data();
    folder.ready = true;
    // Makes the destructor, or an assignment over this object, delete the folder with everything
    // in it.
    folder.temporary = true;
    return folder;
}

DataFolder DataFolder::Failed(std::string message) {
    DataFolder folder;
    folder.error = std::move(message);
    return folder;
}

DataFolder DataFolder::Created(const std::filesystem::path& folderPath) {
    std::error_code ec;
    // The folders about to be made, outermost first: each one's parent must reach the disk too, or
    // a power cut can take the new folder and every save in it.
    std::vector<std::filesystem::path> made;
    // Walks up until a folder exists. For "/data/a/b" with only "/data" present, made becomes
    // "/data/a", "/data/a/b". This has to run before create_directories, after which nothing would
    // be missing.
    for (std::filesystem::path p = folderPath; !p.empty() && !std::filesystem::exists(p, ec);
         p = p.parent_path()) {
        made.insert(made.begin(), p);
        // The parent of a root is the root itself, so without this stop a root that does not exist
        // would loop for ever.
        if (p == p.parent_path()) {
            break;
        }
    }
    std::filesystem::create_directories(folderPath, ec);
    if (ec) {
        return Failed("cannot create the data folder '" + folderPath.string() + "': " + ec.message());
    }
    if (!std::filesystem::is_directory(folderPath, ec)) {
        return Failed("cannot use the data folder '" + folderPath.string() + "': it is not a folder");
    }
    for (const std::filesystem::path& created : made) {
        // A single relative name such as "saves" has no parent path; its entry is in the current
        // folder.
        const std::filesystem::path parent = created.has_parent_path() ? created.parent_path() : ".";
        if (const int code = SyncFolder(parent); code != 0) {
            return Failed("cannot create the data folder '" + folderPath.string() + "': cannot flush '" +
                          parent.string() + "' to disk: " + std::generic_category().message(code));
        }
    }
    DataFolder folder;
#ifndef __EMSCRIPTEN__
    bool busy = false;
    std::string problem;
    folder.lockFd = LockFolder(folderPath, busy, problem);
    // The message decides, not the descriptor: -1 with no message means a file system without
    // locks, and the folder is still used.
    if (!problem.empty()) {
        DataFolder refused = Failed("cannot use the data folder '" + folderPath.string() + "': " + problem);
        // Lets a caller tell a folder held by another copy from one that cannot be used at all.
        refused.inUse = busy;
        return refused;
    }
#endif
    // Temporary files of writes that a crash interrupted are of no use to anyone; with the lock
    // held, none of them belongs to a write still going on.
    RemoveStaleTemporaryFiles(folderPath);
    folder.path = folderPath;
    folder.ready = true;
    return folder;
}

DataFolder::DataFolder(DataFolder&& other) noexcept
    : path(std::move(other.path)), error(std::move(other.error)), ready(std::exchange(other.ready, false)),
      temporary(std::exchange(other.temporary, false)), inUse(std::exchange(other.inUse, false)),
      lockFd(std::exchange(other.lockFd, -1)), afterWrite(std::move(other.afterWrite)) {
    // A moved-from path has an unspecified value, so it is emptied explicitly. With the flags and
    // the descriptor reset above, destroying the source neither deletes the folder nor drops the
    // lock.
    other.path.clear();
}

DataFolder& DataFolder::operator=(DataFolder&& other) noexcept {
    // Without this check, assigning an object to itself would delete its own temporary folder and
    // release its lock.
    if (this != &other) {
        // What this object held must go before its members are overwritten, or the old folder and
        // descriptor would be left with no owner.
        RemoveIfTemporary();
        ReleaseLock();
        path = std::move(other.path);
        error = std::move(other.error);
        ready = std::exchange(other.ready, false);
        temporary = std::exchange(other.temporary, false);
        inUse = std::exchange(other.inUse, false);
        lockFd = std::exchange(other.lockFd, -1);
        afterWrite = std::move(other.afterWrite);
        other.path.clear();
    }
    return *this;
}

DataFolder::~DataFolder() {
    RemoveIfTemporary();
    ReleaseLock();
}

void DataFolder::ReleaseLock() {
    if (lockFd >= 0) {
        // Closing the last descriptor of the open file drops its lock.
        ::close(lockFd);
        lockFd = -1;
    }
}

void DataFolder::RemoveIfTemporary() {
    if (temporary && !path.empty()) {
        std::error_code ec;
        // Errors are dropped, since this runs in the destructor and in a noexcept assignment,
        // where there is nobody to report to.
        std::filesystem::remove_all(path, ec);
    }
    temporary = false;
}

FileWriter DataFolder::Writer() const {
    return
        [hook = afterWrite](const std::filesystem::path& file, std::string_view bytes, std::string& problem) {
            if (!WriteFileAtomic(file, bytes, problem)) {
                return false;
            }
            if (hook) {
                hook(file);
            }
            return true;
        };
}

} // namespace Engine
