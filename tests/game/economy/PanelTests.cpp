#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameModules.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/panel/CurrencyPanelHandler.h"
#include "game/economy/panel/WinCoins.h"
#include "tests/game/framework/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace BrindleGames::Currency;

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
    int Icons() const { return static_cast<int>(engine->FindAllOfType<Engine::Image>().size()) - 1; }

    CurrencyData coin;
    CurrencyPanelHandler* panel = nullptr;
};

TEST_F(PanelTest, ShowsTheStoredAmountAndCountsToAChangeInOneSecond) {
    EXPECT_EQ(Shown(), "1,500");
    EXPECT_EQ(panel->currencyImage->sprite, "ui/CoinIcon");
    coin.AddCurrency(100, false);
    Seconds(0.5f);
    EXPECT_TRUE(panel->IsCounting());
    EXPECT_NE(Shown(), "1,500");
    EXPECT_NE(Shown(), "1,600");
    Seconds(0.6f);
    EXPECT_FALSE(panel->IsCounting());
    EXPECT_EQ(Shown(), "1,600");
    EXPECT_DOUBLE_EQ(panel->ShownCurrency(), 1600);
}

TEST_F(PanelTest, ASecondChangeLandsTheFirstAndCountsAfreshFromThere) {
    coin.AddCurrency(100, false);
    Seconds(0.3f);
    coin.AddCurrency(50, false);
    EXPECT_DOUBLE_EQ(panel->ShownCurrency(), 1600);
    Seconds(0.9f);
    EXPECT_TRUE(panel->IsCounting()); // the second count has its own full second
    Seconds(0.2f);
    EXPECT_EQ(Shown(), "1,650");
}

TEST_F(PanelTest, InstantOrInactiveChangesShowAtOnce) {
    coin.AddCurrency(10, true);
    EXPECT_EQ(Shown(), "1,510");
    panel->GetSceneObject().GetTransform().Parent()->GetSceneObject().SetActive(false);
    EXPECT_FALSE(panel->IsCounting());
}

TEST_F(PanelTest, FlightFliesTenIconsThenCountsUp) {
    bool callerDone = false;
    coin.AddCurrency(200, Engine::Vec2(0.f), [&] { callerDone = true; });
    EXPECT_DOUBLE_EQ(coin.Currency(), 1700);
    EXPECT_EQ(Icons(), 10);
    EXPECT_EQ(Shown(), "1,500");
    Seconds(0.6f);
    EXPECT_FALSE(callerDone); // 0.1 s appearing, 0.2 s burst, 0.4 s flying
    Seconds(0.2f);
    EXPECT_TRUE(callerDone);
    engine->Tick(0.02f);
    EXPECT_EQ(Icons(), 0);
    EXPECT_TRUE(panel->IsCounting());
    Seconds(1.1f);
    EXPECT_EQ(Shown(), "1,700");
}

TEST_F(PanelTest, ClearingTheSharedSchedulerCancelsTheFlight) {
    bool callerDone = false;
    coin.AddCurrency(200, Engine::Vec2(0.f), [&] { callerDone = true; });
    Seconds(0.2f);
    engine->Scheduler().StopAll(); // what the ready state does when it stops
    Seconds(2.f);
    EXPECT_FALSE(callerDone);
    EXPECT_EQ(Icons(), 10); // left where they were
    EXPECT_EQ(Shown(), "1,500");
    EXPECT_DOUBLE_EQ(coin.Currency(), 1700);
}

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
    const CoinsCase cases[] = {
        {WinKind::Win, 0, 1, 20},          {WinKind::Win, 1, 2, 40},       {WinKind::Win, 5, 6, 120},
        {WinKind::Win, -1, 0, 20},         {WinKind::AlternativeWin, -1, 0, 20},
        {WinKind::AlternativeWin, 2, 3, 60}, {WinKind::AlternativeWin, 4, 5, 100},
    };
    for (const CoinsCase& c : cases) {
        EXPECT_EQ(WinCoinsFor(settings, 3, c.kind, c.highestStair, c.climbed), c.expected)
            << static_cast<int>(c.kind) << " stair " << c.highestStair << " climbed " << c.climbed;
    }
    settings.enabled = false;
    EXPECT_EQ(WinCoinsFor(settings, 3, WinKind::Win, 5, 6), 0);
}

} // namespace
