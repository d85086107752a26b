// What the rules on screen say while two shipped levels are played in one session by the skilled
// bot: the counter under the shopper always reads the bags she carries, "No bags!" stands there
// exactly while she carries none, and every girl walking beside the guy wears one pip per hit she
// can still take, gone once she leaves. The girls and their rows are pooled, so the second level
// reuses what the first left behind. Every pickup pops a "+1" and the counter.
#include "app/bot/LevelBot.h"
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/core/Engine.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/gameplay/CharacterParts.h"
#include "game/gameplay/girls/Girl.h"
#include "game/ui/feedback/TextFeedback.h"
#include "game/ui/hud/PickupPop.h"
#include "game/ui/hud/RulesHud.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace RulesHudTest {

using BrindleGames::GamePlay::DesignElements::Girls::Girl;
using BrindleGames::Hud::RulesHud;

// Watches the HUD every frame. What it shows was set in the last frame's late update, so it may
// lag the game by that frame.
class HudWatch final : public Engine::Component {
public:
    int level = 0;
    int frames[3] = {0, 0, 0};
    int wrongCount[3] = {0, 0, 0}, wrongWarning[3] = {0, 0, 0}, wrongPips[3] = {0, 0, 0};
    int warned[3] = {0, 0, 0}, counted[3] = {0, 0, 0}, pipFrames[3] = {0, 0, 0}, pipsAfterLeaving[3] = {0, 0, 0};
    int highestPips[3] = {0, 0, 0};
    int firstShown[3] = {-1, -1, -1};
    int punching[3] = {0, 0, 0}, plusOnes[3] = {0, 0, 0};
    std::string firstWrong;

    void Update() override {
        RulesHud* hud = GetEngine().FindFirstOfType<RulesHud>();
        auto* she = GetEngine().FindFirstOfType<BrindleGames::GamePlay::Characters::BaseCharacter>();
        if (!hud || !she || !hud->IsShowing() || hud->ShownBagCount() < 0) {
            lastBags = -1;
            return;
        }
        const int bags = BrindleGames::GamePlay::Characters::CarriedBagCount(*she);
        const int shown = hud->ShownBagCount();
        if (frames[level]++ == 0) {
            firstShown[level] = shown;
        }
        // A bag may come or go between its late update and this watch: wrong is the same wrong
        // number at two watches in a row, with a late update between them.
        const bool countRight = shown == bags || shown != lastShown || bags != lastBags;
        if (!countRight || hud->BagCountLabel() != "Bags: " + std::to_string(shown)) {
            Note(wrongCount, "the counter reads '" + hud->BagCountLabel() + "' with " + std::to_string(bags) + " bags");
        }
        counted[level] += shown > 0 ? 1 : 0;
        if (hud->IsWarningShown() != (shown == 0)) {
            Note(wrongWarning, std::string("the warning ") + (hud->IsWarningShown() ? "shows" : "is off") +
                                   " with " + std::to_string(shown) + " bags shown");
        }
        warned[level] += hud->IsWarningShown() ? 1 : 0;
        punching[level] += hud->IsPunching() ? 1 : 0;
        GetEngine().ForEachOfType<BrindleGames::Feedback::TextFeedback>(
            [&](BrindleGames::Feedback::TextFeedback& pop) { plusOnes[level] += pop.Text() == "+1" ? 1 : 0; });
        int girls = 0;
        GetEngine().ForEachOfType<Girl>([&](Girl& girl) {
            auto* moves = girl.MovementController();
            const int health = girl.HealthController()->CurrentHealth();
            const int pips = hud->PipsOver(girl);
            const bool beside = moves->IsChasingDone() && health > 0;
            const int lastHealth = healthSeen.count(&girl) ? healthSeen[&girl] : -1;
            // Her row comes up in the late update after she arrives.
            if (beside && wasBeside[&girl] && pips != health && pips != lastHealth) {
                Note(wrongPips, std::to_string(pips) + " pips over a girl with " + std::to_string(health) + " hits left");
            }
            if (!beside && !moves->IsChasing() && pips > 0 && wasBeside[&girl]) {
                ++pipsAfterLeaving[level];
            }
            girls += pips > 0 ? 1 : 0;
            highestPips[level] = std::max(highestPips[level], pips);
            healthSeen[&girl] = beside ? health : -1;
            wasBeside[&girl] = beside;
        });
        pipFrames[level] += girls > 0 ? 1 : 0;
        lastBags = bags;
        lastShown = shown;
    }

private:
    void Note(int* counter, const std::string& what) {
        if (counter[level]++ == 0 && firstWrong.empty()) {
            firstWrong = "level " + std::to_string(level) + ": " + what;
        }
    }
    int lastBags = -1, lastShown = -1;
    std::map<const Girl*, int> healthSeen;
    std::map<const Girl*, bool> wasBeside;
};

TEST(RulesHud, CountsHerBagsWarnsWithNoneAndShowsEachGirlsHitsOnTwoLevelsInOneSession) {
    Runner::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.seed = 3;
    o.frameTime = 1.f / 30.f;
    Runner::Session s(o);
    s.SetInstaller(Runner::InstallGame);
    s.AddAfterBoot([](Runner::Session&) {
        BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>()->SetCurrentLevelNumberViaID("Level19");
    });
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    auto& watch = s.GetEngine().CreateObject("HudWatch").AddComponent<HudWatch>();
    Bot::LevelBot bot(s, Bot::PlayStyle::Skilled);
    for (const char* id : {"Level19", "Level20"}) {
        ++watch.level;
        const Bot::LevelRun run = bot.PlayLevel();
        ASSERT_EQ(run.levelId, id);
        ASSERT_TRUE(run.Won()) << id << ": " << Bot::EndingName(run.ending);
        ASSERT_TRUE(bot.TapOutcomeButton()) << id;
    }
    auto* pops = s.GetEngine().FindFirstOfType<BrindleGames::Hud::PickupPop>();
    ASSERT_NE(pops, nullptr);
    int collected = 0;
    for (const Runner::TraceEntry& e : s.Trace().Events()) {
        collected += e.event == "ShoppingBagCollectedEvent" ? 1 : 0;
    }
    EXPECT_GT(collected, 10);
    EXPECT_EQ(pops->Popped(), collected) << "a \"+1\" for every bag she picked up";
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_GT(watch.frames[level], 60) << "the counter showed during play";
        EXPECT_EQ(watch.wrongCount[level], 0) << watch.firstWrong;
        EXPECT_EQ(watch.wrongWarning[level], 0) << watch.firstWrong;
        EXPECT_EQ(watch.wrongPips[level], 0) << watch.firstWrong;
        EXPECT_EQ(watch.pipsAfterLeaving[level], 0) << "frames with pips over a girl who had left";
        EXPECT_GT(watch.counted[level], 0) << "she carried bags";
        EXPECT_GT(watch.punching[level], 0) << "the counter popped for a bag more";
        EXPECT_GT(watch.plusOnes[level], 0) << "a \"+1\" stood in play";
        EXPECT_GT(watch.pipFrames[level], 0) << "a girl walked with the guy and wore her pips";
        EXPECT_GE(watch.highestPips[level], 3) << "the levels' girls take three hits or more";
    }
    // Level 19 starts her with none and its first bag a little ahead (level 20's lies at her feet).
    EXPECT_EQ(watch.firstShown[1], 0);
    EXPECT_GT(watch.warned[1], 0) << "she starts with none: the warning shows";
}

} // namespace RulesHudTest
