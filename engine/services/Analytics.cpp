/*
 * Turns each level event into a report, appends it to a file as a JSON line and then passes it to
 * the observers. The three public level methods differ only in event name and score; Report does
 * the work for all of them. The file is opened and closed for every line, so nothing is held open
 * between reports.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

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

Analytics::Analytics(std::filesystem::path folder, std::string fileName)
    : filePath(std::move(folder) / std::move(fileName)) {}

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

bool Analytics::Append(const std::string& line) {
    std::error_code ec;
    // The error is ignored here because a missing folder makes the open below fail, and that is
    // handled.
    std::filesystem::create_directories(filePath.parent_path(), ec);
    // C files rather than streams, so that the web build carries no stream and locale library.
    std::FILE* out = std::fopen(filePath.c_str(), "ab");
    bool written = out && std::fwrite(line.data(), 1, line.size(), out) == line.size() &&
                   std::fputc('\n', out) != EOF && std::fflush(out) == 0;
    // Closed even after a failed write; an error on closing counts as a failure too.
    if (out && std::fclose(out) != 0) {
        written = false;
    }
    if (!written) {
        // Only the first failure warns, but each later report still tries to write.
        if (!writeFailed) {
            writeFailed = true;
            Debug::LogWarning("Analytics: cannot write to " + filePath.string() +
                              "; level reports are not kept on disk");
        }
        return false;
    }
    // The file is already flushed and closed here, so the hook finds the whole line in it.
    if (afterWrite) {
        Guard("analytics after-write hook", [&] { afterWrite(filePath); });
    }
    return true;
}

} // namespace Engine
