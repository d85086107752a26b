/*
 * Writes go through a temporary file in the target's folder: its bytes are written and flushed
 * before a rename puts it in place, and the folder is flushed last. Each step depends on the one
 * before it, so the first failure ends the write with a message naming the target. Reads open the
 * file without blocking, check the type of what was opened, then collect the contents in a local
 * buffer handed over only on success. System calls that a signal interrupts are mostly retried,
 * and no state is kept between calls.
 */
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Engine {

namespace {

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string ErrnoText(int code) {
    return std::generic_category().message(code);
}

// Loops because write() may take fewer bytes than asked. The fault limits trim each chunk so that
// a simulated failure falls on an exact byte: with 25 bytes and failAfterBytes 10, the first chunk
// is at most 10, and once 10 are written the next pass fails. With just 10 bytes the loop ends
// first and the write succeeds, as does an empty write.
bool WriteAll(int fd, std::string_view bytes, const WriteFaults& faults, std::string& problem) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        std::size_t chunk = bytes.size() - written;
        if (faults.failAfterBytes) {
            if (written >= *faults.failAfterBytes) {
                problem = "simulated write failure after " + std::to_string(written) + " bytes";
                return false;
            }
            chunk = std::min(chunk, *faults.failAfterBytes - written);
        }
        const bool stalled = faults.stallAfterBytes && written >= *faults.stallAfterBytes;
        if (faults.stallAfterBytes && !stalled) {
            chunk = std::min(chunk, *faults.stallAfterBytes - written);
        }
        // A simulated stall skips the real call and takes the same path as a write() that returns
        // 0.
        const ssize_t result = stalled ? 0 : ::write(fd, bytes.data() + written, chunk);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            problem = ErrnoText(errno);
            return false;
        }
        // No error and no progress: asking again would ask for ever.
        if (result == 0) {
            problem = "the disk took no more bytes after " + std::to_string(written);
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Returns the errno itself, not a bool, so that SyncFolder can tell an unsupported sync from a
// failed one.
int SyncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Whether a failed folder sync only means that this file system cannot sync folders (some cannot,
// the web's in-memory one among them), rather than that the disk failed.
#ifndef __EMSCRIPTEN__
bool FolderSyncUnsupported(int code) {
    return code == EINVAL || code == ENOTSUP || code == EOPNOTSUPP || code == EBADF;
}
#endif

} // namespace

int SyncFolder(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    // An in-memory file system: there is no disk to flush to, IDBFS persists on its own schedule.
    (void)folder;
    return 0;
#else
    int fd = -1;
    do {
        // An empty folder is what parent_path() gives for a bare file name, so it stands for the
        // current folder. O_DIRECTORY makes the open fail on anything that is not a folder.
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno;
    }
    int code = SyncFile(fd);
    ::close(fd);
    return FolderSyncUnsupported(code) ? 0 : code;
#endif
}

namespace {

bool IsTemporaryName(const std::string& name) {
    // Matches the names mkstemp makes from the pattern in WriteFileAtomic: in
    // "save.json.tmp-a1B2c3" the mark is at 9 and the size is 20, leaving 11, which is 5 for
    // ".tmp-" and 6 for the random part. A name with nothing before the mark is refused. Change
    // this together with that pattern.
    const std::size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark == 0 || name.size() - mark != 5 + 6) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark + 5), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                     const WriteFaults& faults) {
    // True for an empty path and for one that ends in a slash, such as "saves/".
    if (path.filename().empty()) {
        error = "cannot write " + Quoted(path) + ": not a file name";
        return false;
    }
    // Same folder as the target, so that the final rename never crosses file systems.
    const std::filesystem::path folder = path.parent_path();
    const std::string tempName = path.string() + ".tmp-XXXXXX";
    // mkstemp replaces the six X's in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> tempBuffer(tempName.begin(), tempName.end());
    tempBuffer.push_back('\0');
    const int fd = ::mkstemp(tempBuffer.data());
    if (fd < 0) {
        error =
            "cannot write " + Quoted(path) + ": cannot create a temporary file there: " + ErrnoText(errno);
        return false;
    }
    const std::filesystem::path tempPath(tempBuffer.data());

    // For failures while fd is still open. The steps from close() on clean up for themselves,
    // since calling this there would close the descriptor twice.
    auto fail = [&](const std::string& problem) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        error = "cannot write " + Quoted(path) + ": " + problem;
        return false;
    };

    std::string problem;
    if (!WriteAll(fd, bytes, faults, problem)) {
        return fail(problem);
    }
    if (faults.failSync) {
        return fail("simulated failure to flush to disk");
    }
    if (const int code = SyncFile(fd); code != 0) {
        return fail("cannot flush to disk: " + ErrnoText(code));
    }
    // Some file systems report a delayed write error only here, so the result counts. errno is
    // saved first because unlink may change it.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(tempPath.c_str());
        error = "cannot write " + Quoted(path) + ": " + ErrnoText(code);
        return false;
    }
    // Replaces an existing target in one step, so the name refers to the old file or the new one
    // throughout.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(tempPath.c_str());
        error = "cannot replace " + Quoted(path) + ": " + ErrnoText(code);
        return false;
    }
    // The new file is complete; without this the rename itself may not survive a power cut, and a
    // caller told of success would count on a save the disk may not keep.
    if (faults.failFolderSync) {
        error = "cannot make the replacement of " + Quoted(path) + " durable: simulated failure";
        return false;
    }
    // The temporary name is gone once the rename is done, so nothing is left to unlink here, and
    // the old contents cannot be brought back.
    if (const int code = SyncFolder(folder); code != 0) {
        error = "cannot make the replacement of " + Quoted(path) +
                " durable: cannot flush its folder: " + ErrnoText(code);
        return false;
    }
    return true;
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    // The error_code forms do not throw on file system errors: a folder that cannot be opened sets
    // ec, the loop is skipped and the result is 0.
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so that trouble with one entry skips that entry and does not end the
        // scan.
        std::error_code typeError;
        // symlink_status: never follow a link out of the folder, and never touch what is not a file.
        if (!std::filesystem::is_regular_file(it->symlink_status(typeError)) ||
            !IsTemporaryName(it->path().filename().string())) {
            continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) {
            ++removed;
        }
    }
    return removed;
}

ReadResult TryReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    int fd = -1;
    // Non-blocking, so that a FIFO or a device put where a file should be cannot hang the open; the
    // type check below then refuses it.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        // Only a missing file returns without a message; ReadFile adds its own for that case.
        if (code == ENOENT) {
            return ReadResult::NotFound;
        }
        error = "cannot read " + Quoted(path) + ": " + ErrnoText(code);
        return code == EACCES || code == EPERM ? ReadResult::Denied : ReadResult::Failed;
    }
    auto fail = [&](const std::string& problem) {
        ::close(fd);
        error = "cannot read " + Quoted(path) + ": " + problem;
        return ReadResult::Failed;
    };

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return fail(ErrnoText(errno));
    }
    // Asked of the open descriptor, not the path, so the answer holds for the very file read below
    // even if the name is replaced meanwhile.
    if (!S_ISREG(info.st_mode)) {
        return fail("not a regular file");
    }
    // Non-blocking mode was wanted for the open alone; the reads that follow use ordinary blocking
    // mode.
    if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return fail(ErrnoText(errno));
    }
    std::string contents;
    try {
        // The size only saves reallocations. The loop reads until the end of the file, so one that
        // grew or shrank since fstat is still read as it is.
        contents.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t result = ::read(fd, buffer, sizeof buffer);
            if (result < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return fail(ErrnoText(errno));
            }
            if (result == 0) {
                break;
            }
            contents.append(buffer, static_cast<std::size_t>(result));
        }
    } catch (const std::exception&) {
        // Reached when reserve or append cannot get the memory; the caller gets a Failed result,
        // not an exception.
        return fail("too large to read into memory");
    }
    ::close(fd);
    bytes = std::move(contents);
    return ReadResult::Ok;
}

bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    switch (TryReadFile(path, bytes, error)) {
    case ReadResult::Ok:
        return true;
    case ReadResult::NotFound:
        error = "cannot read " + Quoted(path) + ": no such file";
        return false;
    case ReadResult::Failed:
    case ReadResult::Denied:
        return false;
    }
    return false;
}

} // namespace Engine
