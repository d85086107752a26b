// Binds a canvas of a secondary scene to the UI camera, as the windows' canvases are.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Canvas;
}

namespace BrindleGames::Windows {

class NonMainSceneCanvas final : public Engine::Component {
public:
    void Awake() override;

private:
    Engine::Canvas* Canvas();
    Engine::Ref<Engine::Canvas> _canvas;
};

} // namespace BrindleGames::Windows
