// The publisher's level analytics, kept locally: each report is appended as one JSON line to a
// file in the data folder and handed to observers (the headless runner's trace listens here).
//
//   Analytics analytics(dataFolder.Path());
//   analytics.LevelStarted(3);    // {"event":"level_started","level":3,"time":12.5}
//
// The file is opened at the first report and kept open. Only a regular file is written: anything
// else under that name (a FIFO, a device, a folder) is refused at once, without blocking. The file
// never grows past its limit: when the next line would take it there, it is moved aside to
// "<name>.1" (replacing the one before) and a fresh file starts, so at most about twice the limit
// is kept. A file that cannot be written is reported once as a warning; the reports still reach
// observers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct AnalyticsReport {
    // "level_started", "level_completed" or "level_failed".
    std::string event;
    int level = 0;
    std::optional<int> score;
    // Unscaled seconds since the engine started (0 without an engine), so headless runs repeat.
    double time = 0.0;
};

// One JSON line, without the line break.
std::string ToJsonLine(const AnalyticsReport& report);

class Analytics {
public:
    using Observer = std::function<void(const AnalyticsReport&)>;
    using AfterWriteHook = std::function<void(const std::filesystem::path& written)>;
    using Clock = std::function<double()>;

    static constexpr const char* DefaultFileName = "Analytics.jsonl";
    // Bytes the file may hold before it is moved aside; the game's comes from its content.
    static constexpr std::uint64_t DefaultFileLimit = 1024 * 1024;

    explicit Analytics(std::filesystem::path folder, std::string fileName = DefaultFileName,
                       std::uint64_t fileLimit = DefaultFileLimit);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void LevelStarted(int levelNumber);
    void LevelCompleted(int levelNumber, std::optional<int> score = std::nullopt);
    void LevelFailed(int levelNumber);

    // Observers hear every report, in the order they were added; they run inside the guard.
    int AddObserver(Observer observer);
    void RemoveObserver(int id);

    // Runs after each successful append (the web build syncs browser storage here).
    void SetAfterWriteHook(AfterWriteHook hook) { afterWrite = std::move(hook); }
    // Replaces the clock of the "time" field (tests, tools).
    void SetClock(Clock value) { clock = std::move(value); }

    const std::filesystem::path& FilePath() const { return filePath; }
    // Where the file goes when it reaches its limit.
    std::filesystem::path PreviousFilePath() const;
    std::uint64_t FileLimit() const { return fileLimit; }
    // Whether an append has failed since this sink was made.
    bool HasWriteFailed() const { return writeFailed; }
    int ReportCount() const { return reportCount; }

private:
    void Report(const char* event, int levelNumber, std::optional<int> score);
    bool Append(const std::string& line);
    bool Open(std::string& problem);
    bool MoveAside(std::string& problem);
    void Close();
    void Fail(const std::string& problem);

    struct Entry {
        int id;
        Observer observer;
    };
    std::filesystem::path filePath;
    std::uint64_t fileLimit;
    std::vector<Entry> observers;
    AfterWriteHook afterWrite;
    Clock clock;
    int fd = -1;
    std::uint64_t fileSize = 0;
    // The file could not be opened as a regular file: no more tries, reports go to observers only.
    bool unusable = false;
    int nextObserverId = 1;
    int reportCount = 0;
    bool writeFailed = false;
};

} // namespace Engine
