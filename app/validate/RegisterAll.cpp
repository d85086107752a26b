/*
 * Both functions hand straight on to the game's content module, so the validator itself names no
 * component or asset type.
 */
#include "app/validate/RegisterAll.h"

#include "game/GameContent.h"

namespace Engine {

void RegisterAll(ComponentRegistry& components, AssetRegistry& assets) {
    BrindleGames::RegisterGameContent(components, assets);
}

bool CheckAcrossFiles(ContentLibrary& library, ContentErrors& errors) {
    return BrindleGames::CheckGameContentAcrossFiles(library, errors);
}

} // namespace Engine
