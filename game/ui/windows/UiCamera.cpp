/*
 * Looks the camera up by its tag on each call and caches nothing.
 */
#include "game/ui/windows/UiCamera.h"

#include "engine/camera/Camera.h"

namespace BrindleGames::Windows {

Engine::Camera* FindUiCamera(Engine::Engine& engine) { return Engine::Camera::FindWithTag(engine, "UICamera"); }

} // namespace BrindleGames::Windows
