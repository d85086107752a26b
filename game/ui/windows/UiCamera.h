// The camera that renders screen-space UI: the one on the object tagged "UICamera", as the camera
// service hands it out.
#pragma once

namespace Engine {
class Camera;
class Engine;
} // namespace Engine

namespace BrindleGames::Windows {

Engine::Camera* FindUiCamera(Engine::Engine& engine);

} // namespace BrindleGames::Windows
