// Instances made ahead of time, as content lists them: the templates a level spawns while it is
// played (pop-outs, effects), so that the first of them builds nothing in the middle of the play.
// It works when its object wakes (while a scene loads); a later load only tops the pool up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

#include <vector>

namespace Engine {

class PoolPrewarm : public Component {
public:
    struct Entry {
        const Template* source = nullptr;
        // As many as can be on screen at once.
        int count = 0;
    };
    // Editor-set.
    std::vector<Entry> entries;

    void Awake() override;
};

} // namespace Engine
