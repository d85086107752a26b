/*
 * Follows the boot screen's loading bar from 0% until the screen disappears. The bar creeps upward
 * by itself as frames pass, limit events decide how far it may go, and the game scene's loaded
 * event fills it and ends the creep. The tests advance time in fixed steps of 0.05 s and compare
 * the bar's percentage, label and slider.
 */
#include "FlowFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameOpenLoading.h"
#include "game/framework/events/BootEvents.h"
#include "game/framework/events/SceneEvents.h"

using namespace BrindleGames;

namespace {

class BootBar : public FlowTest::FlowFixture {
protected:
    void SetUp() override {
        Boot();
        Engine::SceneObject& o = engine->CreateObject("GameOpenLoading");
        // The object stays inactive until the slider and label are assigned, so the bar does not
        // start without them.
        o.SetActive(false);
        slider = &engine->CreateObject("Slider", &o.GetTransform()).AddComponent<Engine::Slider>();
        label = &engine->CreateObject("Label", &o.GetTransform()).AddComponent<Engine::Text>();
        bar = &o.AddComponent<UI::GameOpenLoading>();
        bar->slider = slider;
        bar->percentageText = label;
        o.SetActive(true);
    }
    // Unscaled time drives the creep: the game's time scale must not matter.
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, because the division may land just under a whole
        // number: 0.4 s becomes 8 frames, not 7.
        const int frames = static_cast<int>(s / 0.05f + 0.5f);
        Frames(frames, 0.05f);
    }
    void Limit(int percent) { EventSystem::EventManager::Send(SetGameOpenLoadingPercentageEvent::Create(percent)); }

    Engine::Slider* slider = nullptr;
    Engine::Text* label = nullptr;
    UI::GameOpenLoading* bar = nullptr;
};

TEST_F(BootBar, CreepsFivePercentAStepUpToTheLimitAndHolds) {
    engine->GetTime().timeScale = 0.f;
    EXPECT_EQ(label->text, "0%");
    Seconds(0.4f);
    EXPECT_EQ(bar->currentPercentage, 10);
    // With no limit event sent, the bar stops at its starting limit of 20, however long it waits.
    Seconds(3.f);
    EXPECT_EQ(bar->currentPercentage, 20);
    EXPECT_EQ(label->text, "20%");
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f);
}

TEST_F(BootBar, RaisedLimitsAreReachedButNeverPassed) {
    for (int limit : {25, 40, 60, 80}) {
        Limit(limit);
        // Forty frames are 2 s for each limit. The longest climb is the first, five steps from 0
        // to 25, and checking after every frame catches a brief overshoot too.
        for (int step = 0; step < 40; ++step) {
            Seconds(0.05f);
            ASSERT_LE(bar->currentPercentage, limit);
        }
        EXPECT_EQ(bar->currentPercentage, limit);
    }
    Limit(30); // a lower limit only holds the bar where it is
    Seconds(1.f);
    EXPECT_EQ(bar->currentPercentage, 80);
}

TEST_F(BootBar, TheGameSceneFillsTheBarAndTheScreenGoesShortlyAfter) {
    Seconds(1.f);
    Engine::Ref<Engine::SceneObject> screen(&bar->GetSceneObject());
    EventSystem::EventManager::Send(Scenes::GameSceneLoadedEvent::Create(nullptr));
    EXPECT_EQ(label->text, "100%");
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    Limit(40); // the creep has stopped; nothing moves the bar back
    // The screen is still there 0.3 s after the scene event and gone by 0.5 s, which leaves the
    // full bar visible for a moment.
    Seconds(0.3f);
    EXPECT_EQ(label->text, "100%");
    EXPECT_TRUE(screen);
    Seconds(0.2f);
    EXPECT_FALSE(screen);
}

} // namespace
