#include "game/ui/screens/LevelPanel.h"

#include "engine/ui/Graphic.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/LevelEvents.h"
#include "game/ui/FlowLink.h"

#include <string>

namespace BrindleGames::GamePlay::UI {

using EventSystem::EventManager;

// Screens are hidden (disabled) between levels and miss the next level's load: show the level
// reached whenever the label comes back, too.
void LevelPanel::OnEnable() {
    EventManager::RegisterHandler<&LevelPanel::OnLevelLoaded>(this);
    Refresh();
}

void LevelPanel::OnDisable() {
    EventManager::UnregisterHandler<&LevelPanel::OnLevelLoaded>(this);
}

// The level reached, not the catalogue entry, so the label keeps counting when the list loops.
void LevelPanel::OnLevelLoaded(const Levels::LevelLoadedEvent&) {
    Refresh();
}

void LevelPanel::Refresh() {
    if (Engine::Text* text = levelText.Get()) {
        text->SetText("Level " + std::to_string(Windows::FlowLink::HighestLevelNumber()));
    }
}

} // namespace BrindleGames::GamePlay::UI
