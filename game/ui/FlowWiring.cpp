/*
 * Installs the flow screens and fills the FlowLink table with calls into the level and game-state
 * systems. The entries look their system up whenever they run, so linking can happen before those
 * systems exist, and no pointer to one is kept.
 */
#include "game/ui/FlowWiring.h"

#include "game/flow/GameStateSystem.h"
#include "game/flow/LevelSystem.h"
#include "game/ui/FlowLink.h"
#include "game/ui/UiFlowScreens.h"

namespace BrindleGames::Windows {

namespace {
// Wraps a level operation in a parameterless function for the table. The operation is copied into
// the closure, which outlives this call. When there is no level system the wrapper quietly does
// nothing, and FlowLink logs no error since the entry itself is linked.
template <class F> auto WithLevels(F&& call) {
    return [call] {
        if (auto* levels = Brindle::GetSystem<Levels::LevelSystem>()) {
            call(*levels);
        }
    };
}
} // namespace

void LinkInterfaceToFlow(Engine::Engine& engine) {
    UiFlowScreens::Install(engine);
    FlowLink& link = FlowLink::Current();
    link.configureAndLoadLevel = WithLevels([](Levels::LevelSystem& l) { l.ConfigureAndLoadLevel(); });
    link.setLevel = WithLevels([](Levels::LevelSystem& l) { l.SetLevel(); });
    link.setLevelContoller = WithLevels([](Levels::LevelSystem& l) { l.SetLevelContoller(); });
    link.loadLevel = WithLevels([](Levels::LevelSystem& l) { l.LoadLevel(); });
    link.highestLevelNumber = [] {
        auto* levels = Brindle::GetSystem<Levels::LevelSystem>();
        // The same fallback of 1 that FlowLink gives when unlinked.
        return levels ? levels->HighestLevelNumber() : 1;
    };
    link.startGame = [] {
        if (auto* states = Brindle::GetSystem<GameStates::GameStateSystem>()) {
            states->StartGame();
        }
    };
    link.isGamePlaying = [] {
        auto* states = Brindle::GetSystem<GameStates::GameStateSystem>();
        // Without a game-state system the game counts as not playing.
        return states && states->IsGamePlaying();
    };
}

} // namespace BrindleGames::Windows
