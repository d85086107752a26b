// A pickup said aloud: when she collects a bag, a "+1" pops out of the feedback pop-outs over where the
// bag was. Its words and colour are authored; the bag counter's own pop is the RulesHud's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/framework/events/ShoppingBagCollectedEvent.h"

#include <string>

namespace BrindleGames::Hud {

class PickupPop final : public Engine::Component {
public:
    // Editor-set.
    std::string text = "+1";
    Engine::Color color = Engine::Color::White();
    // World units from where the bag lay.
    Engine::Vec3 offset{0.f, 0.6f, 0.f};

    void OnEnable() override;
    void OnDisable() override;

    void OnBagCollected(const GamePlay::DesignElements::Events::ShoppingBagCollectedEvent& e);

    int Popped() const { return popped; }

private:
    int popped = 0;
};

} // namespace BrindleGames::Hud
