/*
 * Checks the log filter against a hand-written table, then the random generator's repeatability
 * and bounds. The logger is shared by the whole process, so the first test saves its filter and
 * puts it back, or later tests would run with the last case's setting.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <set>

using namespace Engine;

// The settings number the levels Error 0, Assert 1, Warning 2, Log 3, Exception 4; a message passes
// when its number is at most the filter's, and exceptions always pass, so the shipped filter
// (Exception) hides nothing.
TEST(Log, AFilterLetsLevelsNumberedUpToItThroughAndExceptionsAlways) {
    const LogLevel all[] = {LogLevel::Log, LogLevel::Warning, LogLevel::Assert, LogLevel::Error,
                            LogLevel::Exception};
    struct Case {
        LogLevel filter;
        std::set<LogLevel> passes;
    };
    // For the Warning filter (2), Error 0, Assert 1 and Warning 2 pass by number, Log 3 does not,
    // and Exception 4 passes by its exemption.
    const Case cases[] = {
        {LogLevel::Exception,
         {LogLevel::Log, LogLevel::Warning, LogLevel::Assert, LogLevel::Error, LogLevel::Exception}},
        {LogLevel::Log,
         {LogLevel::Log, LogLevel::Warning, LogLevel::Assert, LogLevel::Error, LogLevel::Exception}},
        {LogLevel::Warning, {LogLevel::Warning, LogLevel::Assert, LogLevel::Error, LogLevel::Exception}},
        {LogLevel::Assert, {LogLevel::Assert, LogLevel::Error, LogLevel::Exception}},
        {LogLevel::Error, {LogLevel::Error, LogLevel::Exception}},
    };
    Logger& logger = Logger::Get();
    LogLevel saved = logger.Filter();
    for (const Case& c : cases) {
        logger.SetFilter(c.filter);
        for (LogLevel level : all) {
            EXPECT_EQ(logger.IsAllowed(level), c.passes.count(level) == 1)
                << LogLevelName(c.filter) << " / " << LogLevelName(level);
        }
    }
    logger.SetFilter(saved);
    LogLevel parsed;
    EXPECT_TRUE(ParseLogLevel("Warning", parsed));
    EXPECT_EQ(parsed, LogLevel::Warning);
    // An unknown name is reported through the return value.
    EXPECT_FALSE(ParseLogLevel("Verbose", parsed));
}

TEST(Random, SameSeedSameSequenceAndRangesKeepTheirBounds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // Single draws may coincide between seeds, so one difference in a hundred is enough.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);

    Random r(7);
    std::set<int> ints;
    bool sawMin = false, sawMax = false;
    // Enough draws for 2, 3 and 4 all to turn up. The integer range leaves out its upper bound,
    // while the float range may reach it.
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        ints.insert(v);
        float f = r.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        float u = r.Value();
        sawMin |= u == 0.f;
        sawMax |= u == 1.f;
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(r.Range(3, 3), 3);
    // An empty or reversed integer range gives back its first argument.
    EXPECT_EQ(r.Range(5, 1), 5);
    EXPECT_FLOAT_EQ(r.Range(2.f, 2.f), 2.f);
    (void)sawMin;
    (void)sawMax;
}
