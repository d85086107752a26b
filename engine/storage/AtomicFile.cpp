#include "engine/storage/AtomicFile.h"

#include <algorithm>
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
        const ssize_t result = ::write(fd, bytes.data() + written, chunk);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            problem = ErrnoText(errno);
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

int SyncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Makes the rename itself durable. Best effort: some file systems (and the web's in-memory one)
// cannot sync a folder, and by now the new file is complete either way.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        SyncFile(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                     const WriteFaults& faults) {
    if (path.filename().empty()) {
        error = "cannot write " + Quoted(path) + ": not a file name";
        return false;
    }
    // Same folder as the target, so that the final rename never crosses file systems.
    const std::filesystem::path folder = path.parent_path();
    const std::string tempName = path.string() + ".tmp-XXXXXX";
    std::vector<char> tempBuffer(tempName.begin(), tempName.end());
    tempBuffer.push_back('\0');
    const int fd = ::mkstemp(tempBuffer.data());
    if (fd < 0) {
        error =
            "cannot write " + Quoted(path) + ": cannot create a temporary file there: " + ErrnoText(errno);
        return false;
    }
    const std::filesystem::path tempPath(tempBuffer.data());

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
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(tempPath.c_str());
        error = "cannot write " + Quoted(path) + ": " + ErrnoText(code);
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(tempPath.c_str());
        error = "cannot replace " + Quoted(path) + ": " + ErrnoText(code);
        return false;
    }
    SyncFolder(folder);
    return true;
}

ReadResult TryReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadResult::NotFound;
        }
        error = "cannot read " + Quoted(path) + ": " + ErrnoText(errno);
        return ReadResult::Failed;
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
    if (!S_ISREG(info.st_mode)) {
        return fail("not a regular file");
    }
    std::string contents;
    try {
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
        return false;
    }
    return false;
}

} // namespace Engine
