// The loading cover as scene and level loads use it, through the engine's flow screens.
#pragma once

#include "engine/core/Component.h"
#include "game/flow/FlowLoadingType.h"

namespace BrindleGames::Flow {

// The loading window, found or created; none without screens or without its template.
Engine::Component* ForceGetLoadingWindow();

// In, and wait until it is visible, for InAndOut and InOnly; otherwise done at once.
Engine::Task AppearLoadingCover(Engine::Component* loadingWindow, Windows::LoadingType loadingType);
// Out (left active) and wait until it is hidden, for InAndOut and OutOnly; otherwise done at once.
Engine::Task DisappearLoadingCover(Engine::Component* loadingWindow, Windows::LoadingType loadingType);

} // namespace BrindleGames::Flow
