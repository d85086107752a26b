/*
 * Checks how amounts of money and points are turned into text, stored and announced. The first
 * tests are value tables, each number paired with the exact text it must give. The currency tests
 * boot an engine, hang a listener on one CurrencyData and compare three things after a change: the
 * value returned, the value stored and the change reported. A change made with a position goes to
 * a flight holder instead of the plain listeners. The score tests watch the event bus in the same
 * way, and the last one boots twice to see what was kept.
 */
#include "engine/core/Log.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/CurrencySystem.h"
#include "game/economy/DoubleExtentions.h"
#include "game/economy/ExtentionHelpers.h"
#include "game/economy/ScoreSystem.h"
#include "tests/game/framework/FrameworkFixture.h"

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using BrindleGames::Currency::CurrencyData;
using BrindleGames::Scores::ScoreSystem;
using BrindleGames::Utilities::Extentions::ExtentionHelpers;
using BrindleGames::Utilities::Extentions::DoubleExtentions::AbbrivateNum;

struct AbbreviationCase {
    double num;
    const char* text;
};

class AbbreviationTest : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(AbbreviationTest, FollowsTheFourCharacterRule) {
    EXPECT_EQ(AbbrivateNum(GetParam().num), GetParam().text);
}

// Three digits are kept, so 12340 gives 12.3k. The suffix is chosen before rounding: 999999 is
// 999.999 thousands and shows as 1000k, not 1.00m. 999.6 is below 1000, so it takes no suffix and
// rounds to a grouped 1,000. 1e300 is 1000 to the power 100, which takes the hundredth suffix,
// index 99: five named ones, then pair 94, which is 3 * 26 + 16, or dq.
INSTANTIATE_TEST_SUITE_P(Table, AbbreviationTest,
                         ::testing::Values(AbbreviationCase{999, "999"}, AbbreviationCase{1000, "1.00k"},
                                           AbbreviationCase{1500, "1.50k"}, AbbreviationCase{12340, "12.3k"},
                                           AbbreviationCase{123456, "123k"},
                                           AbbreviationCase{999999, "1000k"},
                                           AbbreviationCase{1234567, "1.23m"},
                                           AbbreviationCase{2.5e9, "2.50b"}, AbbreviationCase{1e6, "1.00m"},
                                           AbbreviationCase{999.6, "1,000"}, AbbreviationCase{-5, "-5"},
                                           AbbreviationCase{1e300, "1.00dq"}));

TEST(AbbreviationTable, HoldsTheNamedSuffixesThenEveryLetterPair) {
    const auto& table = ExtentionHelpers::CURRENCY_ABBREVATIONS();
    // Five named suffixes and 26 * 26 letter pairs make 681. The first letter moves on every 26
    // entries, so ba stands at 5 + 26 = 31. A suffix added or dropped at the front would shift
    // every pair after it.
    ASSERT_EQ(table.size(), 681u);
    EXPECT_EQ(table[0], "k");
    EXPECT_EQ(table[4], "q");
    EXPECT_EQ(table[5], "aa");
    EXPECT_EQ(table[31], "ba");
    EXPECT_EQ(table[101], "ds");
    EXPECT_EQ(table[680], "zz");
}

struct DisplayCase {
    bool abbreviate;
    bool group;
    const char* specialFormat;
    double amount;
    const char* text;
};

class DisplayRuleTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayRuleTest, ShowsTheAmountAsAuthored) {
    const DisplayCase& c = GetParam();
    CurrencyData coin;
    coin.willAbbrivate = c.abbreviate;
    coin.willFormat = c.group;
    coin.specialFormat = c.specialFormat;
    EXPECT_EQ(coin.DisplayText(c.amount), c.text);
}

// Abbreviation wins when both flags are set, as 1500 gives 1.50k and not 1,500. A format of blanks
// counts as no format, so 0.4 simply rounds to 0. Doubled braces stand for literal ones: in the
// last case the outer two pairs become { and }, and the innermost placeholder becomes 12.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayRuleTest,
                         ::testing::Values(DisplayCase{true, true, "x{0}", 1500, "x1.50k"},
                                           DisplayCase{true, true, "", 0, "0"},
                                           DisplayCase{false, true, "", 1234567, "1,234,567"},
                                           DisplayCase{false, false, "", 1234567, "1234567"},
                                           DisplayCase{false, false, "", 0, "0"},
                                           DisplayCase{false, false, "  ", 0.4, "0"},
                                           DisplayCase{false, true, "{{{0:N0}}} coins", 12, "{12} coins"}));

TEST(DisplayRule, IgnoresTheMachineLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Any locale with a comma decimal point will do; where none is installed the check still holds.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
        // A null result means the locale is not installed and the current one is unchanged, so the
        // next name is tried.
        if (std::setlocale(LC_ALL, name)) {
            break;
        }
    }
    CurrencyData coin;
    EXPECT_EQ(coin.DisplayText(1500), "1.50k");
    coin.willAbbrivate = false;
    EXPECT_EQ(coin.DisplayText(1234567.4), "1,234,567");
    // The locale belongs to the whole process and would leak into later tests. The checks above
    // are EXPECTs, which carry on after a failure, so this line is still reached.
    std::setlocale(LC_ALL, previous.c_str());
}

class CurrencyTest : public FrameworkTest::ServiceFixture {
protected:
    void SetUp() override {
        Boot();
        // The key forms part of the name the amount is stored under, so it is set before the first
        // read or write.
        coin.key = "Coin";
        token = coin.OnVisibleCurrencyUpdate.Add([this](double delta, bool flag) {
            deltas.push_back(delta);
            flags.push_back(flag);
        });
    }
    CurrencyData coin;
    int token = 0;
    std::vector<double> deltas;
    std::vector<bool> flags;
};

TEST_F(CurrencyTest, AFreshInstallReadsZeroAndStoresUnderTheCurrencyKey) {
    EXPECT_EQ(coin.Currency(), 0.0);
    coin.SetCurrency(7, false);
    // Amounts are floored at zero, so a fallback of -1 cannot be mistaken for a stored amount.
    EXPECT_EQ(Save().Get<double>("Brindle.Currency.Coin", -1), 7.0);
}

TEST_F(CurrencyTest, ANegativeAmountStoresZeroAndReportsTheChangeAsStored) {
    coin.SetCurrency(10, false);
    // Setting the 10 was itself reported, so the lists are emptied to leave only the change under
    // test.
    deltas.clear();
    flags.clear();
    // From 10, a request for -5 stores 0, so the change reported is -10 and not the -15 asked for.
    EXPECT_EQ(coin.SetCurrency(-5, true), 0.0);
    EXPECT_EQ(coin.Currency(), 0.0);
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_EQ(deltas[0], -10.0) << "a listener adding up the changes must land on what is stored";
    EXPECT_TRUE(flags[0]);
    double flown = 0;
    coin.SetCurrency(10, false);
    coin.HoldFlow(this, [&](double delta, Engine::Vec2, std::function<void()>) { flown = delta; });
    // The flight form has the same floor: from 10 to -30 the holder is told -10, not -40.
    coin.SetCurrency(-30, Engine::Vec2(0.f), {});
    EXPECT_EQ(flown, -10.0);
    // The holder's callback refers to a local variable, so it is released before that variable
    // goes out of scope.
    coin.ReleaseFlow(this);
}

// An amount that is not a number or is infinite is refused, whichever way it comes: nothing is
// stored, nobody is told, and an error says so.
TEST_F(CurrencyTest, AmountsThatAreNotNumbersAreRefused) {
    coin.SetCurrency(10, false);
    deltas.clear();
    bool flown = false;
    coin.HoldFlow(this, [&](double, Engine::Vec3, std::function<void()>) { flown = true; });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // Held as a function so that the amount can be reset and the log capture started before
        // the change runs.
        std::function<double()> change;
    };
    // Minus infinity must be refused too, not floored at zero as -5 is. Adding infinity to 10
    // would give an infinite total, so the add form is covered as well.
    const Case cases[] = {
        {"NaN", [&] { return coin.SetCurrency(nan, false); }},
        {"infinity", [&] { return coin.SetCurrency(inf, false); }},
        {"minus infinity", [&] { return coin.SetCurrency(-inf, true); }},
        {"added infinity", [&] { return coin.AddCurrency(inf, false); }},
        {"flown NaN", [&] { return coin.SetCurrency(nan, Engine::Vec2(0.f), {}); }},
    };
    for (const Case& c : cases) {
        coin.SetCurrency(10, false);
        deltas.clear();
        flown = false;
        Engine::LogCapture log;
        // A refused change returns the amount still stored, here the 10 set at the top of the
        // loop.
        EXPECT_EQ(c.change(), 10.0) << c.name;
        EXPECT_EQ(coin.Currency(), 10.0) << c.name;
        EXPECT_TRUE(deltas.empty()) << c.name;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "refused")) << c.name;
        EXPECT_FALSE(flown) << c.name;
    }
    coin.ReleaseFlow(this);
}

TEST_F(CurrencyTest, AddReportsTheGainAndReturnsTheTotal) {
    EXPECT_EQ(coin.AddCurrency(250, false), 250.0);
    EXPECT_EQ(deltas, std::vector<double>{250.0});
    coin.OnVisibleCurrencyUpdate.Remove(token);
    EXPECT_FALSE(coin.OnVisibleCurrencyUpdate.HasSubscribers());
    EXPECT_EQ(coin.AddCurrency(1, false), 251.0);
    EXPECT_EQ(deltas.size(), 1u);
}

TEST_F(CurrencyTest, TheFlightFormTellsOnlyTheFlightHolder) {
    bool completed = false;
    // With no flight holder nobody calls the completion callback, so a caller cannot count on it
    // being run.
    coin.AddCurrency(40, Engine::Vec2(3, 4), [&] { completed = true; });
    EXPECT_EQ(coin.Currency(), 40.0) << "with no holder the change is silent but stored";
    EXPECT_FALSE(completed);

    double flownDelta = 0;
    Engine::Vec3 from(0);
    coin.OnCurrencyUpdateFlow = [&](double delta, Engine::Vec3 senderPos, std::function<void()> onComplete) {
        flownDelta = delta;
        from = senderPos;
        // Completion is in the holder's hands; this one ends its flight at once, so the flag is
        // already set when AddCurrency returns.
        onComplete();
    };
    EXPECT_EQ(coin.AddCurrency(10, Engine::Vec2(3, 4), [&] { completed = true; }), 50.0);
    EXPECT_EQ(flownDelta, 10.0);
    // A 2D sender position reaches the holder as a 3D one with z at 0.
    EXPECT_EQ(from, Engine::Vec3(3, 4, 0));
    EXPECT_TRUE(completed);
    // A point of a 3D level reaches the flight whole: she stands far down the track.
    EXPECT_EQ(coin.AddCurrency(5, Engine::Vec3(1, 2, 60), {}), 55.0);
    EXPECT_EQ(from, Engine::Vec3(1, 2, 60));
    EXPECT_TRUE(deltas.empty()) << "the plain listeners hear of it when the icons arrive";
}

TEST_F(CurrencyTest, AThrowingListenerDoesNotSilenceTheOthers) {
    Engine::LogCapture capture;
    // Added between the fixture's listener and the counting one, so the test covers a listener on
    // either side of the throw.
    coin.OnVisibleCurrencyUpdate.Add([](double, bool) { throw std::runtime_error("panel gone"); });
    int later = 0;
    coin.OnVisibleCurrencyUpdate.Add([&](double, bool) { ++later; });
    coin.AddCurrency(1, false);
    EXPECT_EQ(deltas.size(), 1u);
    EXPECT_EQ(later, 1);
}

TEST_F(CurrencyTest, TheSystemFindsCurrenciesByExactKey) {
    auto& system =
        engine->CreateObject("CurrencySystem").AddComponent<BrindleGames::Currency::CurrencySystem>();
    system.currencyAssets = {&coin};
    EXPECT_EQ(system.GetCurrency("Coin"), &coin);
    EXPECT_EQ(system.GetCurrency("coin"), nullptr);
    EXPECT_EQ(system.GetCurrency("Gem"), nullptr);
}

class ScoreTest : public FrameworkTest::ServiceFixture {
protected:
    struct Recorder {
        std::vector<BrindleGames::Scores::Scores> added;
        int resets = 0;
        void OnAdded(const BrindleGames::Scores::ScoreAddedEvent& e) { added.push_back(e.Scores()); }
        void OnReset(const BrindleGames::Scores::ScoreResetEvent&) { ++resets; }
    };
    void SetUp() override {
        Boot(); // a boot starts the bus afresh, so the test's handlers come after it
        BrindleGames::EventSystem::EventManager::RegisterHandler<&Recorder::OnAdded>(&recorder);
        BrindleGames::EventSystem::EventManager::RegisterHandler<&Recorder::OnReset>(&recorder);
    }
    // The handlers were registered with a pointer to the recorder, which dies with the fixture, so
    // they are taken off first.
    void TearDown() override {
        BrindleGames::EventSystem::EventManager::UnregisterHandler<&Recorder::OnAdded>(&recorder);
        BrindleGames::EventSystem::EventManager::UnregisterHandler<&Recorder::OnReset>(&recorder);
    }
    // Looked up on each call rather than kept, because a test may shut down and boot again.
    ScoreSystem& Scores() { return *BrindleGames::Brindle::GetSystem<ScoreSystem>(); }
    Recorder recorder;
};

TEST_F(ScoreTest, AdditionsSnapshotAllFourValuesAndNeverGoBelowZero) {
    Scores().Add(5);
    Scores().Add(-8);
    using S = BrindleGames::Scores::Scores;
    // The values read as running score, score before the addition, final and best. 5 - 8 would be
    // -3 and is floored at 0, while the best stays at 5.
    EXPECT_EQ(recorder.added, (std::vector<S>{S(5, 0, 5, 5), S(0, 5, 0, 5)}));
    EXPECT_FALSE(Scores().HasNewBestScore());
}

TEST_F(ScoreTest, ResetClearsTheBestToo) {
    Scores().Add(9);
    Scores().Reset();
    EXPECT_EQ(recorder.resets, 1);
    EXPECT_EQ(Scores().Snapshot(), BrindleGames::Scores::Scores(0, 0, 0, 0));
}

TEST_F(ScoreTest, FinalAndBestSurviveARestartButTheRunningScoreDoesNot) {
    Scores().Add(12);
    // Brings the final score to 12 - 4 = 8 and leaves the best at 12, so the two can be told apart
    // after the restart.
    Scores().Add(-4);
    Save().SaveAll();
    Save().Write();
    Shutdown();
    Boot();
    EXPECT_EQ(Scores().Snapshot(), BrindleGames::Scores::Scores(0, 0, 8, 12));
}

} // namespace
