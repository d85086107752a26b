/*
 * Fills a component registry and an asset registry by passing the same pair through one
 * registration function per engine or game area, and runs the level checks that span several
 * files. Registration comes first, since a content library is built on the two registries; the
 * checks then work on that library and add to a shared error list.
 */
#include "game/GameContent.h"

#include "engine/registry/EngineContent.h"
#include "engine/render/RenderContent.h"
#include "game/audio/AudioContent.h"
#include "game/characters/CharactersContent.h"
#include "game/characters/input/InputContent.h"
#include "game/economy/EconomyContent.h"
#include "game/flow/FlowContent.h"
#include "game/framework/FrameworkContent.h"
#include "game/gameplay/GameplayContent.h"
#include "game/gameplay/LevelLayoutCheck.h"
#include "game/levels/LevelsContent.h"
#include "game/publishing/PublishingContent.h"
#include "game/ui/GameplayCues.h"
#include "game/ui/UiContent.h"

namespace BrindleGames {

// The engine's own types go in before the game's. A new content area joins by adding its call
// here, which serves each program that fills its registries through this function.
void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    Engine::RegisterEngineContent(components, assets);
    Engine::RegisterRenderContent(components, assets);
    BrindleGames::RegisterFrameworkContent(components, assets);
    BrindleGames::RegisterFlowContent(components, assets);
    BrindleGames::RegisterLevelsContent(components, assets);
    BrindleGames::RegisterCharactersContent(components, assets);
    BrindleGames::RegisterInputContent(components, assets);
    BrindleGames::RegisterUiContent(components, assets);
    BrindleGames::Feedback::RegisterCuesContent(components, assets);
    BrindleGames::RegisterAudioContent(components, assets);
    BrindleGames::RegisterEconomyContent(components, assets);
    BrindleGames::RegisterPublishingContent(components, assets);
    BrindleGames::RegisterGameplayContent(components, assets);
}

bool CheckGameContentAcrossFiles(Engine::ContentLibrary& library, Engine::ContentErrors& errors) {
    // Each result is stored before the results are combined, because chaining the calls with &&
    // would stop at the first failure. If girls is false, the other four checks still run, so one
    // pass can report problems from all five, and the function returns false.
    const bool girls = GamePlay::CheckGirlsBeforeTheLevelEnd(library, errors);
    const bool controllers = GamePlay::CheckLevelControllersPresent(library, errors);
    const bool ids = GamePlay::CheckLevelIds(library, errors);
    const bool lists = GamePlay::CheckElementListsHaveSpawners(library, errors);
    const bool spawners = GamePlay::CheckSpawnerTemplates(library, errors);
    return girls && controllers && ids && lists && spawners;
}

} // namespace BrindleGames
