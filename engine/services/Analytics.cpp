#include "engine/services/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Engine {

// The ordered type keeps the keys in the order they are set here. A missing score leaves its key
// out, and a time of 12.3456 becomes 12.346.
std::string ToJsonLine(const AnalyticsReport& report) {
    nlohmann::ordered_json line;
    line["event"] = report.event;
    line["level"] = report.level;
    if (report.score) {
        line["score"] = *report.score;
    }
    // Milliseconds are plenty and keep the lines short and stable.
    line["time"] = std::round(report.time * 1000.0) / 1000.0;
    return line.dump();
}

Analytics::Analytics(std::filesystem::path folder, std::string fileName, std::uint64_t limit)
    : filePath(std::move(folder) / std::move(fileName)), fileLimit(limit) {}

Analytics::~Analytics() { Close(); }

std::filesystem::path Analytics::PreviousFilePath() const {
    std::filesystem::path previous = filePath;
    previous += ".1";
    return previous;
}

void Analytics::LevelStarted(int levelNumber) {
    Report("level_started", levelNumber, std::nullopt);
}

void Analytics::LevelCompleted(int levelNumber, std::optional<int> score) {
    Report("level_completed", levelNumber, score);
}

void Analytics::LevelFailed(int levelNumber) {
    Report("level_failed", levelNumber, std::nullopt);
}

int Analytics::AddObserver(Observer observer) {
    const int id = nextObserverId++;
    observers.push_back({id, std::move(observer)});
    return id;
}

void Analytics::RemoveObserver(int id) {
    std::erase_if(observers, [id](const Entry& e) { return e.id == id; });
}

void Analytics::Report(const char* event, int levelNumber, std::optional<int> score) {
    AnalyticsReport report;
    report.event = event;
    report.level = levelNumber;
    report.score = score;
    if (clock) {
        Guard("analytics clock", [&] { report.time = clock(); });
    } else if (Engine* engine = Engine::CurrentOrNull()) {
        report.time = engine->GetTime().unscaledTime;
    }
    // Counted before the append, so the count includes reports that never reach the disk.
    ++reportCount;
    Append(ToJsonLine(report));
    // A copy, so that an observer may add or remove observers.
    std::vector<Entry> current = observers;
    for (const Entry& e : current) {
        Guard("analytics observer", [&] { e.observer(report); });
    }
}

namespace {

std::string ErrnoText(int code) {
    return std::generic_category().message(code);
}

// The whole line or nothing said to be written; a write that makes no progress is a failure, not
// a reason to try for ever.
bool WriteAll(int fd, const std::string& bytes, std::string& problem) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            problem = ErrnoText(errno);
            return false;
        }
        if (result == 0) {
            problem = "the file takes no more bytes";
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

} // namespace

// As the data files are read: non-blocking, so that a FIFO or a device put where the file should
// be cannot hang the game, and refused unless it is a regular file.
bool Analytics::Open(std::string& problem) {
    std::error_code ec;
    std::filesystem::create_directories(filePath.parent_path(), ec);
    int opened = -1;
    do {
        opened = ::open(filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        problem = ErrnoText(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(opened, &info) != 0) {
        problem = ErrnoText(errno);
        ::close(opened);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        ::close(opened);
        return false;
    }
    if (const int flags = ::fcntl(opened, F_GETFL); flags < 0 || ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        problem = ErrnoText(errno);
        ::close(opened);
        return false;
    }
    fd = opened;
    fileSize = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void Analytics::Close() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// The full file becomes the previous one and a fresh file starts. When it cannot be moved, the
// reports in it are dropped instead: the limit holds either way.
bool Analytics::MoveAside(std::string& problem) {
    const std::filesystem::path previous = PreviousFilePath();
    if (::rename(filePath.c_str(), previous.c_str()) == 0) {
        Close();
        return Open(problem);
    }
    if (::ftruncate(fd, 0) != 0) {
        problem = "cannot make room: " + ErrnoText(errno);
        return false;
    }
    fileSize = 0;
    return true;
}

void Analytics::Fail(const std::string& problem) {
    if (!writeFailed) {
        writeFailed = true;
        Debug::LogWarning("Analytics: cannot write to " + filePath.string() + ": " + problem +
                          "; level reports are not kept on disk");
    }
}

bool Analytics::Append(const std::string& line) {
    if (unusable) {
        return false;
    }
    std::string problem;
    if (fd < 0 && !Open(problem)) {
        unusable = true;
        Fail(problem);
        return false;
    }
    const std::string bytes = line + '\n';
    if (fileSize > 0 && fileSize + bytes.size() > fileLimit && !MoveAside(problem)) {
        Fail(problem);
        if (fd < 0) {
            unusable = true;
        }
        return false;
    }
    if (!WriteAll(fd, bytes, problem)) {
        // No half line for the next one to follow.
        if (::ftruncate(fd, static_cast<off_t>(fileSize)) != 0) {
            problem += " (and the part written stays)";
        }
        Fail(problem);
        return false;
    }
    fileSize += bytes.size();
    if (afterWrite) {
        Guard("analytics after-write hook", [&] { afterWrite(filePath); });
    }
    return true;
}

} // namespace Engine
