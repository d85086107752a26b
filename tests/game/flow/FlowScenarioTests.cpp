// The flow half of the boot-to-play scenario: the authored flow template in a fresh engine, the game
// scene opened by the level controller, and the first touch standing in as a direct StartGame.
#include "FlowFixture.h"

#include "engine/content/ContentLibrary.h"
#include "engine/registry/EngineContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/Graphic.h"
#include "game/flow/GameOpenLoading.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/FrameworkContent.h"
#include "game/framework/events/BootEvents.h"
#include "game/levels/LevelsContent.h"

using namespace BrindleGames;

namespace {

class FlowScenario : public FlowTest::FlowFixture {
protected:
    FlowScenario() {
        Engine::RegisterEngineContent(components, assets);
        Engine::RegisterRenderContent(components, assets); // the boot cameras carry the light
        RegisterFrameworkContent(components, assets);
        RegisterLevelsContent(components, assets);
        RegisterFlowContent(components, assets);
    }
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    Engine::ContentLibrary content{BAGDASH_CONTENT_DIR, components, assets};
};

TEST_F(FlowScenario, FromBootToPlayingInTheOrderOfOneLevel) {
    Engine::ContentErrors errors;
    const Engine::Template* flow = content.LoadTemplate("boot/Flow", errors);
    ASSERT_NE(flow, nullptr) << errors.ToString();
    Boot();
    // The game scene's own content belongs to other folders; an empty one stands in for it here.
    engine->Scenes().SetBuildScenes({{"Boot", "scenes/Boot.json"}, {"Game", "scenes/Game.json"}});
    engine->Scenes().SetLoader([](Engine::Engine&, Engine::Scene&, std::string&) { return true; });
    FlowTest::EventLog events;
    Engine::LogCapture log;
    engine->Instantiate(*flow);
    auto* bar = engine->FindFirstOfType<UI::GameOpenLoading>();
    ASSERT_NE(bar, nullptr);
    Engine::Ref<Engine::SceneObject> screen(&bar->GetSceneObject());
    EventSystem::EventManager::Send(SetGameOpenLoadingPercentageEvent::Create(80));

    Frames(30);
    auto* states = Brindle::GetSystem<GameStates::GameStateSystem>();
    EXPECT_EQ(std::string(GameStates::GameStateClasses().NameOf(typeid(*states->CurrentGameState()))),
              "BrindleGames.GameStates.GameReadyState");
    EXPECT_EQ(std::count(screens.calls.begin(), screens.calls.end(), "tutorial"), 1);
    states->StartGame(); // what the tutorial does on the first accepted press
    EXPECT_TRUE(states->IsGamePlaying());
    EXPECT_FALSE(screen); // the boot screen filled when the game scene came and has gone

    std::vector<std::string> flowEvents;
    for (const auto& name : events.names) {
        if (name != "SceneLoadedEvent" && name != "SetGameOpenLoadingPercentageEvent") {
            flowEvents.push_back(name);
        }
    }
    EXPECT_EQ(flowEvents, (std::vector<std::string>{"GameInitialEvent", "LevelUnloadedEvent", "GameSceneLoadedEvent",
                                                    "LevelLoadedEvent", "GameReadyEvent", "GamePlayingEvent"}));
    EXPECT_EQ(Brindle::GetSystem<Levels::LevelSystem>()->CurrentLevel()->ID(), "Level1");
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);

    // A win advances the progress at once; the next level loads behind the cover.
    states->WinGame();
    EXPECT_EQ(Brindle::GetSystem<Levels::LevelSystem>()->CurrentLevelNumber(), 2);
    Brindle::GetSystem<Levels::LevelSystem>()->ConfigureAndLoadLevel();
    Frames(10);
    EXPECT_EQ(Brindle::GetSystem<Levels::LevelSystem>()->CurrentLevel()->ID(), "Level2");
    EXPECT_EQ(events.names.back(), "GameReadyEvent");
}

} // namespace
