#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameModules.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/panel/CurrencyPanelHandler.h"
#include "game/economy/panel/WinCoins.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/EconomyEvents.h"
#include "tests/game/framework/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace BrindleGames::Currency;
using namespace BrindleGames;

class PanelTest : public FrameworkTest::ServiceFixture {
protected:
    void SetUp() override {
        Boot();
        BrindleGames::InstallGameModules(*engine);
        coin.key = "Coin";
        coin.willAbbrivate = false;
        coin.icon = "ui/CoinIcon";
        Engine::SceneObject& canvas = engine->CreateObject("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        Engine::SceneObject& root = engine->CreateObject("Panel", &canvas.GetTransform());
        root.SetActive(false);
        root.AddComponent<Engine::RectTransform>();
        Engine::SceneObject& icon = engine->CreateObject("Icon", &root.GetTransform());
        icon.AddComponent<Engine::RectTransform>();
        Engine::SceneObject& amount = engine->CreateObject("Amount", &root.GetTransform());
        amount.AddComponent<Engine::RectTransform>();
        panel = &root.AddComponent<CurrencyPanelHandler>();
        panel->currencyData = &coin;
        panel->currencyImage = &icon.AddComponent<Engine::Image>();
        panel->currencyText = &amount.AddComponent<Engine::Text>();
        coin.SetCurrency(1500, false);
        root.SetActive(true);
    }
    void TearDown() override { Shutdown(); }
    std::string Shown() const { return panel->currencyText->GetText(); }
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += 0.02f) {
            engine->Tick(0.02f);
        }
    }
    // The flying icons, on screen or not.
    int Icons() const {
        int n = 0;
        for (const Engine::Image* image : engine->FindAllOfType<Engine::Image>(true)) {
            n += image->GetSceneObject().Name() == "CurrencyIcon" ? 1 : 0;
        }
        return n;
    }
    // A second panel of the same currency on the same canvas.
    CurrencyPanelHandler& SecondPanel() {
        Engine::SceneObject& other =
            engine->CreateObject("OtherPanel", panel->GetSceneObject().GetTransform().Parent());
        other.SetActive(false);
        other.AddComponent<Engine::RectTransform>();
        Engine::SceneObject& icon = engine->CreateObject("Icon", &other.GetTransform());
        icon.AddComponent<Engine::RectTransform>();
        auto& second = other.AddComponent<CurrencyPanelHandler>();
        second.currencyData = &coin;
        second.currencyImage = &icon.AddComponent<Engine::Image>();
        other.SetActive(true);
        return second;
    }

    CurrencyData coin;
    CurrencyPanelHandler* panel = nullptr;
};

TEST_F(PanelTest, ShowsTheStoredAmountAndCountsToAChangeInOneSecond) {
    EXPECT_EQ(Shown(), "1,500");
    EXPECT_EQ(panel->currencyImage->sprite, "ui/CoinIcon");
    coin.AddCurrency(100, false);
    Seconds(0.5f);
    EXPECT_TRUE(panel->IsCounting());
    // Halfway through, the text must be neither the old amount nor the new one, which rules out a
    // jump at either end.
    EXPECT_NE(Shown(), "1,500");
    EXPECT_NE(Shown(), "1,600");
    // 0.5 + 0.6 = 1.1 s, just past the one second a count takes.
    Seconds(0.6f);
    EXPECT_FALSE(panel->IsCounting());
    EXPECT_EQ(Shown(), "1,600");
    EXPECT_DOUBLE_EQ(panel->ShownCurrency(), 1600);
}

TEST_F(PanelTest, ASecondChangeLandsTheFirstAndCountsAfreshFromThere) {
    coin.AddCurrency(100, false);
    Seconds(0.3f);
    coin.AddCurrency(50, false);
    // The first count had run for 0.3 s. The new change finishes it on the spot at 1600, and the
    // next count runs from there to 1650.
    EXPECT_DOUBLE_EQ(panel->ShownCurrency(), 1600);
    Seconds(0.9f);
    EXPECT_TRUE(panel->IsCounting()); // the second count has its own full second
    Seconds(0.2f);
    EXPECT_EQ(Shown(), "1,650");
}

TEST_F(PanelTest, InstantOrInactiveChangesShowAtOnce) {
    coin.AddCurrency(10, true);
    EXPECT_EQ(Shown(), "1,510");
    Engine::SceneObject& canvas = panel->GetSceneObject().GetTransform().Parent()->GetSceneObject();
    canvas.SetActive(false);
    // A change told to a panel that is not on screen is written at once, with no count to run.
    coin.SetCurrencyWithheld(1515).Release();
    panel->OnVisibleCurrencyUpdate(5, false);
    EXPECT_FALSE(panel->IsCounting());
    EXPECT_EQ(Shown(), "1,515");
    // One made while it was away is read back from the store when it returns.
    coin.AddCurrency(100, false);
    EXPECT_EQ(Shown(), "1,515");
    canvas.SetActive(true);
    EXPECT_FALSE(panel->IsCounting());
    EXPECT_EQ(Shown(), "1,615");
}

// Whatever the change, the panel never shows less than nothing, and once the counts and flights are
// over it shows what is stored.
TEST_F(PanelTest, ShowsWhatIsStoredAfterAnyChange) {
    struct Case {
        const char* name;
        std::function<void(CurrencyData&)> change;
    };
    const Case cases[] = {
        {"overspend",
         [](CurrencyData&) { EventSystem::EventManager::Send(CurrencySpentEvent::Create(2000)); }},
        {"spend", [](CurrencyData&) { EventSystem::EventManager::Send(CurrencySpentEvent::Create(300)); }},
        {"negative set", [](CurrencyData& c) { c.SetCurrency(-5, false); }},
        {"large loss", [](CurrencyData& c) { c.AddCurrency(-1600, false); }},
        {"gain", [](CurrencyData& c) { c.AddCurrency(25, false); }},
        {"instant loss", [](CurrencyData& c) { c.AddCurrency(-4000, true); }},
        {"spend while a gain flies",
         [](CurrencyData& c) {
             c.AddCurrency(150, Engine::Vec2(0.f), {});
             EventSystem::EventManager::Send(CurrencySpentEvent::Create(1646));
         }},
        {"spend after a flight cut short",
         [this](CurrencyData& c) {
             c.AddCurrency(200, Engine::Vec2(0.f), {});
             Seconds(0.2f);
             engine->Scheduler().StopAll();
             EventSystem::EventManager::Send(CurrencySpentEvent::Create(1650));
         }},
    };
    for (const Case& c : cases) {
        coin.SetCurrency(1500, true);
        c.change(coin);
        for (int frame = 0; frame < 100; ++frame) {
            engine->Tick(0.02f);
            EXPECT_NE(Shown().front(), '-') << c.name << " at frame " << frame;
        }
        EXPECT_EQ(Shown(), coin.DisplayText(coin.Currency())) << c.name;
        EXPECT_DOUBLE_EQ(panel->ShownCurrency(), coin.Currency()) << c.name;
        EXPECT_GE(coin.Currency(), 0.0) << c.name;
    }
}

TEST_F(PanelTest, APanelGoingAwayLeavesTheFlightsToThoseStillShown) {
    // A second screen's panel takes the flights while it is shown; when it goes they come back here.
    Engine::SceneObject& other = SecondPanel().GetSceneObject();
    other.SetActive(false);

    bool callerDone = false;
    coin.AddCurrency(200, Engine::Vec2(0.f), [&] { callerDone = true; });
    EXPECT_EQ(Icons(), 10) << "the panel still shown flies the icons";
    Seconds(2.f);
    EXPECT_TRUE(callerDone);
    EXPECT_EQ(Shown(), "1,700");

    // The panel that leaves last gives the slot up only if it holds it.
    other.SetActive(true);
    panel->SetEnabled(false);
    panel->SetEnabled(true);
    other.SetActive(false);
    callerDone = false;
    coin.AddCurrency(50, Engine::Vec2(0.f), [&] { callerDone = true; });
    Seconds(2.f);
    EXPECT_TRUE(callerDone);
    EXPECT_EQ(Shown(), "1,750");
}

TEST_F(PanelTest, FlightFliesTenIconsThenCountsUp) {
    bool callerDone = false;
    coin.AddCurrency(200, Engine::Vec2(0.f), [&] { callerDone = true; });
    // The full amount is stored before an icon has landed. Only the display waits, so a flight
    // that is cut short costs the player nothing.
    EXPECT_DOUBLE_EQ(coin.Currency(), 1700);
    EXPECT_EQ(Icons(), 10);
    EXPECT_EQ(Shown(), "1,500");
    Seconds(0.6f);
    EXPECT_FALSE(callerDone); // 0.1 s appearing, 0.2 s burst, 0.4 s flying
    // 0.8 s in all, past the 0.7 s of the flight.
    Seconds(0.2f);
    EXPECT_TRUE(callerDone);
    // One further frame before the icons are counted, for the landed ones to be gone.
    engine->Tick(0.02f);
    EXPECT_EQ(Icons(), 0);
    EXPECT_TRUE(panel->IsCounting());
    Seconds(1.1f);
    EXPECT_EQ(Shown(), "1,700");
}

// The won screen's Next comes before the coins land: the next level's ready state clears the shared
// scheduler and cuts the flight short. Its icons go with it (they used to stay, frozen, and come
// back with every later won screen), and the gain is shown at once.
TEST_F(PanelTest, ClearingTheSharedSchedulerCutsTheFlightShortWithItsIcons) {
    bool callerDone = false;
    coin.AddCurrency(200, Engine::Vec2(0.f), [&] { callerDone = true; });
    Seconds(0.2f);
    engine->Scheduler().StopAll(); // what the ready state does when it stops
    Seconds(0.04f);
    EXPECT_EQ(Icons(), 0);
    Seconds(2.f);
    EXPECT_FALSE(callerDone);
    EXPECT_EQ(Shown(), "1,700");
    EXPECT_DOUBLE_EQ(coin.Currency(), 1700);
    EXPECT_DOUBLE_EQ(coin.VisibleCurrency(), 1700);
}

// However many panels show the currency, a request is answered once: by the first one enabled,
// then by the next when it goes.
TEST_F(PanelTest, RequestsAreAnsweredOnceWhateverTheNumberOfPanels) {
    using EventSystem::EventManager;
    CurrencyPanelHandler& second = SecondPanel();
    struct Case {
        float price;
        bool enough;
    };
    const Case cases[] = {{1499.f, true}, {1500.f, true}, {1501.f, false}};
    for (const Case& c : cases) {
        int enough = 0, short_ = 0;
        EventManager::Send(IsCurrencyEnoughEvent::Create(
            c.price, [&] { ++enough; }, [&] { ++short_; }));
        EXPECT_EQ(enough, c.enough ? 1 : 0) << c.price;
        EXPECT_EQ(short_, c.enough ? 0 : 1) << c.price;
    }
    EventManager::Send(CurrencySpentEvent::Create(30));
    EXPECT_DOUBLE_EQ(coin.Currency(), 1470);
    panel->SetEnabled(false);
    EventManager::Send(CurrencySpentEvent::Create(30));
    EXPECT_DOUBLE_EQ(coin.Currency(), 1440) << "the panel left answers";
    second.SetEnabled(false);
    EventManager::Send(CurrencySpentEvent::Create(30));
    EXPECT_DOUBLE_EQ(coin.Currency(), 1440) << "no panel, no answer";
}

// A highestStair of -1 goes with a climb of 0: no stair was reached.
struct CoinsCase {
    WinKind kind;
    int highestStair;
    int climbed;
    int expected;
};

TEST(WinCoinsRule, BaseTimesTheMultiplierOfTheStairReached) {
    WinCoinsSettings settings;
    settings.baseCoins = 10;
    settings.coinsPerLevel = 5; // level 3: 20
    // At level 3 the base is 10 + 5 * (3 - 1) = 20. In each row the multiplier is highestStair + 1
    // but at least 1: stair 5 gives 20 * 6 = 120, and -1 still pays the plain 20. The rule is the
    // same for both kinds of win.
    const CoinsCase cases[] = {
        {WinKind::Win, 0, 1, 20},
        {WinKind::Win, 1, 2, 40},
        {WinKind::Win, 5, 6, 120},
        {WinKind::Win, -1, 0, 20},
        {WinKind::AlternativeWin, -1, 0, 20},
        {WinKind::AlternativeWin, 2, 3, 60},
        {WinKind::AlternativeWin, 4, 5, 100},
    };
    for (const CoinsCase& c : cases) {
        EXPECT_EQ(WinCoinsFor(settings, 3, c.kind, c.highestStair, c.climbed), c.expected)
            << static_cast<int>(c.kind) << " stair " << c.highestStair << " climbed " << c.climbed;
    }
    settings.enabled = false;
    // Switched off, even the row that paid 120 gives 0.
    EXPECT_EQ(WinCoinsFor(settings, 3, WinKind::Win, 5, 6), 0);
}

// The coins of a win are kept at the win, before they fly: a game closed in that second keeps them.
// The panel shows them when they land, or at once if their flight never comes.
TEST_F(PanelTest, WinCoinsAreKeptAtTheWinAndShownWhenTheyLand) {
    using EventSystem::EventManager;
    WinCoinsSettings settings;
    settings.currency = &coin;
    settings.baseCoins = 30;
    settings.coinsPerLevel = 0;
    settings.delaySeconds = 1.1f;
    Engine::SceneObject& awardObject = engine->CreateObject("WinCoins");
    awardObject.AddComponent<WinCoins>().settings = &settings;

    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    EventManager::Send(GameStates::GameWonEvent::Create(nullptr));
    EXPECT_DOUBLE_EQ(coin.Currency(), 1530);
    // The won screen's panel comes up after the win.
    panel->SetEnabled(false);
    panel->SetEnabled(true);
    Seconds(1.f);
    EXPECT_EQ(Shown(), "1,500") << "shown only as the coins land";
    Seconds(0.2f);
    EXPECT_EQ(Icons(), 10);
    Seconds(2.f);
    EXPECT_EQ(Icons(), 0);
    EXPECT_EQ(Shown(), "1,530");

    // Stopped before the flight: the coins are shown at once.
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    EventManager::Send(GameStates::GameWonEvent::Create(nullptr));
    EXPECT_DOUBLE_EQ(coin.Currency(), 1560);
    awardObject.SetActive(false);
    Seconds(1.2f);
    EXPECT_EQ(Shown(), "1,560");
    EXPECT_EQ(Icons(), 0);
}

// The won screen says what the stairs made: the multiplier of the stair reached and the coins.
TEST_F(PanelTest, WinCalloutShowsTheMultiplierAndTheCoinsOfTheLastWinOnly) {
    using EventSystem::EventManager;
    namespace CharacterEvents = GamePlay::Characters::Events;
    WinCoinsSettings settings;
    settings.currency = &coin;
    settings.baseCoins = 10;
    settings.coinsPerLevel = 0;
    Engine::SceneObject& awardObject = engine->CreateObject("WinCoins");
    awardObject.AddComponent<WinCoins>().settings = &settings;
    Engine::SceneObject& row = engine->CreateObject("Callout");
    row.SetActive(false);
    auto& multiplier = engine->CreateObject("Multiplier", &row.GetTransform()).AddComponent<Engine::Text>();
    auto& coins = engine->CreateObject("Coins", &row.GetTransform()).AddComponent<Engine::Text>();
    auto& callout = row.AddComponent<WinCoinsCallout>();
    callout.multiplierText = &multiplier;
    callout.coinsText = &coins;

    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    for (int stair : {0, 1, 2}) {
        EventManager::Send(CharacterEvents::CharacterStairBagDroppedEvent::Create(stair));
    }
    EventManager::Send(CharacterEvents::CharacterReachedLevelEndTopEvent::Create());
    row.SetActive(true); // the screen comes up with the win
    EventManager::Send(GameStates::GameWonEvent::Create(nullptr));
    Seconds(0.04f);
    EXPECT_EQ(multiplier.GetText(), "x3");
    EXPECT_EQ(coins.GetText(), "30");

    // With a format the coins line shows the sum: the level's base, the multiplier, the coins.
    row.SetActive(false);
    callout.coinsFormat = "{base} × {multiplier} = {coins} ({coins})";
    row.SetActive(true);
    Seconds(0.04f);
    EXPECT_EQ(coins.GetText(), "10 × 3 = 30 (30)");
    callout.coinsFormat.clear();

    // The next level's play forgets it: a screen shown before the next win shows nothing stale.
    row.SetActive(false);
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    row.SetActive(true);
    Seconds(0.04f);
    EXPECT_EQ(coins.GetText(), "");
}

} // namespace
