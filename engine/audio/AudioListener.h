// The ears of the scene (usually on the main camera): 3D sources are heard from its position
// and orientation. The first enabled listener is used.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
};

} // namespace Engine
