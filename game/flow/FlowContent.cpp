#include "game/flow/FlowContent.h"

#include "engine/content/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/flow/AllLevels.h"
#include "game/flow/AssetLoadSystem.h"
#include "game/flow/BonusLevelController.h"
#include "game/flow/DefaultLevelController.h"
#include "game/flow/GameOpenLoading.h"
#include "game/flow/GamePlayPoolSystem.h"
#include "game/flow/GameStateSystem.h"
#include "game/flow/GameStates.h"
#include "game/flow/LevelControllerClasses.h"
#include "game/flow/LevelSystem.h"
#include "game/flow/SceneSystem.h"
#include "game/flow/WinFXPoolController.h"
#include "game/levels/LevelRecords.h"

#include <algorithm>

namespace BrindleGames {

namespace {
template <class State> void RegisterState(Engine::AssetRegistry& assets, const char* name) {
    assets.Register<State>(name).Field("delayForNextState", &State::delayForNextState);
}


} // namespace

void RegisterFlowContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    using namespace GameStates;
    RegisterState<GameInitialState>(assets, "GameInitialState");
    RegisterState<GameReadyState>(assets, "GameReadyState");
    RegisterState<GamePlayingState>(assets, "GamePlayingState");
    RegisterState<GamePausedState>(assets, "GamePausedState");
    RegisterState<GameWonState>(assets, "GameWonState");
    RegisterState<GameFailedState>(assets, "GameFailedState");
    components.Register<GameStateSystem>("GameStateSystem")
        .Field("gameStates", &GameStateSystem::gameStates)
        .Field("useHistoryForInitialState", &GameStateSystem::useHistoryForInitialState);

    using namespace Levels;
    // LevelData is registered with the level records it is made of.
    assets.Register<BonusLevelData>("BonusLevelData")
        .Field("levelControllerType", &BonusLevelData::levelControllerType)
        .Check(CheckLevelControllerClass)
        .Field("id", &BonusLevelData::id);
    // One broken level is left as an empty slot (and reported) rather than keeping the whole game
    // from booting; the slot keeps the places of the levels after it, which the saved progress
    // names. Progress loops back to entry 1, so fewer than two playable entries cannot be played.
    assets.Register<AllLevels>("AllLevels")
        .Field("Levels", &AllLevels::Levels)
        .LeaveBadEntriesEmpty()
        .Check([](const std::vector<const BaseLevel*>& levels) {
            using Bounds = GamePlay::LevelCreation::LevelRecordBounds;
            const size_t playable = static_cast<size_t>(
                std::count_if(levels.begin(), levels.end(), [](const BaseLevel* level) { return level != nullptr; }));
            if (playable < Bounds::MinCatalogueEntries || levels.size() > Bounds::MaxCatalogueEntries) {
                const size_t got = playable < Bounds::MinCatalogueEntries ? playable : levels.size();
                return "expected " + std::to_string(Bounds::MinCatalogueEntries) + " to " +
                       std::to_string(Bounds::MaxCatalogueEntries) +
                       " playable levels (entry 0 is outside the progression, which starts at entry 1), got " +
                       std::to_string(got);
            }
            return std::string();
        });
    components.Register<LevelSystem>("LevelSystem").Field("allLeves", &LevelSystem::allLeves);
    components.Register<DefaultLevelController>("DefaultLevelController");
    components.Register<BonusLevelController>("BonusLevelController");

    using namespace Scenes;
    components.Record<SceneReference>("SceneReference").Field("scenePath", &SceneReference::scenePath);
    components.Register<SceneSystem>("SceneSystem")
        .Field("permanentScenes", &SceneSystem::permanentScenes)
        .Field("mainScene", &SceneSystem::mainScene)
        .Field("initialScene", &SceneSystem::initialScene)
        .Field("gameArtScene", &SceneSystem::gameArtScene)
        .Field("gameScenes", &SceneSystem::gameScenes)
        .Field("makeLastAdditiveSceneActive", &SceneSystem::makeLastAdditiveSceneActive);
    components.Register<UI::GameOpenLoading>("GameOpenLoading")
        .Field("slider", &UI::GameOpenLoading::slider)
        .Field("percentageText", &UI::GameOpenLoading::percentageText);

    components.Register<AssetLoading::AssetLoadSystem>("AssetLoadSystem");
    components.Register<GamePlay::Pools::GamePlayPoolSystem>("GamePlayPoolSystem");
    components.Register<GamePlay::Pools::WinFXPoolController>("WinFXPoolController")
        .Field("winFXTemplate", &GamePlay::Pools::WinFXPoolController::winFXTemplate);
}

void ResetFlowForNewEngine() {
    Levels::DefaultLevelController::ResetForNewEngine();
    Levels::BonusLevelController::ResetForNewEngine();
    AssetLoading::AssetLoadSystem::ResetForNewEngine();
}

} // namespace BrindleGames
