/*
 * Sends level reports through Analytics and checks both ways out: the JSON lines appended to a
 * file and the observers called for each report. Each test works in its own temporary folder and
 * reads the file back, or looks at the captured log when writing must fail. A failed write must
 * not keep a report from the observers, nor a throwing observer keep it from the others. Clock,
 * hook and observers are set before the first report they should affect.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Clears the folder before and after each test but does not create it: Analytics makes the folders
// it needs, and tests that put something there first create it themselves.
class AnalyticsTest : public testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test processes that run at the same time out of
        // each other's files.
        folder = fs::temp_directory_path() /
                 ("bagdash-analytics-" + std::to_string(::getpid()) + "-" + std::string(info->name()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<nlohmann::json> ReadLines(const fs::path& file) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // A broken line makes parse throw, which fails the test. A missing file gives an empty
            // list.
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
};

} // namespace

TEST_F(AnalyticsTest, ReportsAreAppendedAsJsonLinesInOrder) {
    double now = 1.25;
    {
        // The block ends the first sink, so that the second one finds a file already there.
        Analytics analytics(folder / "data");
        analytics.SetClock([&] { return now; });
        analytics.LevelStarted(3);
        now = 40.5;
        analytics.LevelCompleted(3, 120);
        EXPECT_EQ(analytics.FilePath(), folder / "data" / Analytics::DefaultFileName);
    }
    Analytics later(folder / "data");
    later.SetClock([&] { return 2.0; });
    later.LevelFailed(4);

    // The second sink is still alive here, so its line must have reached the file without waiting
    // for the destructor.
    const auto lines = ReadLines(folder / "data" / Analytics::DefaultFileName);
    ASSERT_EQ(lines.size(), 3u) << "a new sink appends to what is there";
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"level_started","level":3,"time":1.25})"));
    EXPECT_EQ(lines[1],
              nlohmann::json::parse(R"({"event":"level_completed","level":3,"score":120,"time":40.5})"));
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"event":"level_failed","level":4,"time":2.0})"));
    EXPECT_FALSE(later.HasWriteFailed());
}

TEST_F(AnalyticsTest, TheLineKeepsItsFieldOrder) {
    AnalyticsReport report{"level_started", 3, std::nullopt, 12.5};
    // Compared as text, because parsed objects are equal whatever the order of their fields. A
    // report without a score has no score field, rather than a null one.
    EXPECT_EQ(ToJsonLine(report), R"({"event":"level_started","level":3,"time":12.5})");
}

TEST_F(AnalyticsTest, TimeIsTheEnginesUnscaledTimeByDefault) {
    Engine::Engine engine;
    // Scaled time stands still at 0, so only the unscaled clock can reach 0.5 + 0.25 = 0.75.
    engine.GetTime().timeScale = 0.f;
    engine.Tick(0.5f);
    engine.Tick(0.25f);
    std::vector<AnalyticsReport> heard;
    Analytics analytics(folder);
    analytics.AddObserver([&](const AnalyticsReport& r) { heard.push_back(r); });
    analytics.LevelStarted(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0].time, 0.75);
}

TEST_F(AnalyticsTest, ObserversHearEveryReportAndABrokenOneDoesNotStopTheRest) {
    LogCapture log;
    Analytics analytics(folder);
    std::vector<std::string> heard;
    analytics.AddObserver([&](const AnalyticsReport& r) { heard.push_back("a " + r.event); });
    // Sits between the two good observers, so the second one is reached only if the exception is
    // caught for each observer separately.
    const int broken =
        analytics.AddObserver([](const AnalyticsReport&) { throw std::runtime_error("trace full"); });
    const int b = analytics.AddObserver([&](const AnalyticsReport& r) {
        heard.push_back("b " + std::to_string(r.level) + (r.score ? " " + std::to_string(*r.score) : ""));
    });
    analytics.LevelStarted(2);
    analytics.LevelCompleted(2, 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"a level_started", "b 2", "a level_completed", "b 2 7"}));
    // One for each of the two reports: an observer that throws is logged and stays registered.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);

    analytics.RemoveObserver(broken);
    analytics.RemoveObserver(b);
    heard.clear();
    analytics.LevelFailed(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a level_failed"}));
    // Counts the reports made, not the deliveries to observers.
    EXPECT_EQ(analytics.ReportCount(), 3);
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsReportedOnceAndReportsStillReachObservers) {
    fs::create_directories(folder);
    const fs::path notAFolder = folder / "plain-file";
    // A plain file where the folder should be fails for every user, while permission bits would
    // not stop root. The temporary stream is closed at the end of the statement, before the sink
    // looks at the path.
    std::ofstream(notAFolder) << "x";

    LogCapture log;
    Analytics analytics(notAFolder);
    int heard = 0;
    analytics.AddObserver([&](const AnalyticsReport&) { ++heard; });
    analytics.LevelStarted(1);
    analytics.LevelFailed(1);
    analytics.LevelStarted(1);
    EXPECT_EQ(heard, 3);
    EXPECT_TRUE(analytics.HasWriteFailed());
    // Three reports could not be written, but only the first failure is logged.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Analytics: cannot write"));
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

TEST_F(AnalyticsTest, TheAfterWriteHookRunsForEachAppend) {
    Analytics analytics(folder);
    std::vector<fs::path> written;
    analytics.SetAfterWriteHook([&](const fs::path& p) { written.push_back(p); });
    analytics.LevelStarted(1);
    analytics.LevelCompleted(1);
    EXPECT_EQ(written, (std::vector<fs::path>{analytics.FilePath(), analytics.FilePath()}));
}

// Anything but a regular file under the file's name is refused at once, reported once, and never
// blocks the report: a FIFO with nobody reading (opening it for writing would wait for a reader),
// one with a reader (the lines would go to whoever reads), a folder.
TEST_F(AnalyticsTest, OnlyARegularFileIsWrittenAndNothingElseBlocksTheReport) {
    struct Case {
        const char* label;
        bool fifo;
        bool reader;
    };
    for (const Case& c : {Case{"a FIFO with a reader", true, true}, Case{"a folder", false, false},
                          Case{"a FIFO nobody reads", true, false}}) {
        // Each round needs the same path for another kind of entry, so what the last round left
        // has to go.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path path = folder / Analytics::DefaultFileName;
        int reader = -1;
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << c.label;
            if (c.reader) {
                // Without O_NONBLOCK, opening the FIFO for reading would itself wait for a writer
                // and hang the test.
                reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
                ASSERT_GE(reader, 0) << c.label;
            }
        } else {
            fs::create_directories(path);
        }
        LogCapture log;
        Analytics analytics(folder);
        int heard = 0;
        analytics.AddObserver([&](const AnalyticsReport&) { ++heard; });
        analytics.LevelStarted(1);
        analytics.LevelFailed(1);
        EXPECT_EQ(heard, 2) << c.label;
        EXPECT_TRUE(analytics.HasWriteFailed()) << c.label;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.label;
        // The wording is required only for the FIFO with a reader; the other two need one warning,
        // whatever it says.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a regular file") || !c.reader) << c.label;
        if (reader >= 0) {
            char buffer[256];
            // With no data in the FIFO, read gives 0 when no writer has it open and -1 when one
            // does. Only a positive count means that a line got through.
            EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << c.label << ": a line went into the FIFO";
            ::close(reader);
        }
    }
}

// Open from the first report on, rather than opened again for each one.
TEST_F(AnalyticsTest, TheFileStaysOpenBetweenReports) {
    // Counts this process's open descriptors whose link under /proc/self/fd is the given file.
    // Errors go into codes because a descriptor may be gone before its link is read; it then gives
    // an empty path, which matches nothing.
    auto openCopies = [](const fs::path& file) {
        int count = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
            std::error_code linkError;
            count += fs::read_symlink(entry.path(), linkError) == file ? 1 : 0;
        }
        return count;
    };
    fs::create_directories(folder);
    {
        Analytics analytics(folder);
        analytics.LevelStarted(1);
        EXPECT_EQ(openCopies(analytics.FilePath()), 1);
        analytics.LevelCompleted(1);
        EXPECT_EQ(openCopies(analytics.FilePath()), 1);
    }
    EXPECT_EQ(openCopies(folder / Analytics::DefaultFileName), 0) << "closed with the sink";
}

// The file never passes its limit: the full one is moved aside, whatever was there before it
// included, and the newest reports are always in the file.
TEST_F(AnalyticsTest, TheFileIsMovedAsideBeforeItPassesItsLimit) {
    fs::create_directories(folder);
    // A line here takes under 50 bytes, so four fit and a fifth does not: 30 reports move the file
    // aside several times.
    const std::uint64_t limit = 200;
    // A file left by an earlier run, already past the limit.
    std::ofstream(folder / Analytics::DefaultFileName) << std::string(300, 'x') << '\n';
    Analytics analytics(folder, Analytics::DefaultFileName, limit);
    analytics.SetClock([] { return 1.0; });
    for (int level = 1; level <= 30; ++level) {
        analytics.LevelStarted(level);
        // Checked after every report, so going over the limit even for a moment between two moves
        // would show.
        EXPECT_LE(fs::file_size(analytics.FilePath()), limit) << "after level " << level;
    }
    ASSERT_TRUE(fs::exists(analytics.PreviousFilePath()));
    // The 301 bytes left by the earlier run have been replaced by a later move. Were they still
    // here, this would fail, and so would parsing them below.
    EXPECT_LE(fs::file_size(analytics.PreviousFilePath()), limit);
    const auto current = ReadLines(analytics.FilePath());
    const auto previous = ReadLines(analytics.PreviousFilePath());
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back()["level"], 30);
    // The two files hold the newest reports, in order, without a gap.
    std::vector<int> levels;
    // The file moved aside holds the older reports, so it is read first.
    for (const auto* lines : {&previous, &current}) {
        for (const auto& line : *lines) {
            levels.push_back(line["level"].get<int>());
        }
    }
    // Only the steps are checked, not the first level: two files of four lines hold at most eight
    // of the 30 reports, and the older ones are gone.
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i], levels[i - 1] + 1);
    }
    EXPECT_FALSE(analytics.HasWriteFailed());
}
