// Takes the bags in her hands down with her while she hides: as the disguise bag opens the anchor
// they hang from moves towards its crouched place, and it comes back as the bag folds, so the fan
// is tucked exactly while the disguise bag covers her. Only the look changes: the stack, throws and
// pickups never read where the anchor stands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace BrindleGames::GamePlay::DesignElements::DisguiseBags {
class BaseDisguiseBag;
}

namespace BrindleGames::GamePlay::Characters {

class CharacterDummyBagController;

class CarriedBagsCrouch final : public Engine::Component {
public:
    // editor-set: added to the anchor's standing place (her local units) when the bag is fully open.
    Engine::Vec3 crouchedOffset{0.f};
    // editor-set: multiplies the anchor's standing scale when the bag is fully open.
    Engine::Vec3 crouchedScale{1.f};

    void Awake() override;
    void LateUpdate() override;

    // How far the anchor is tucked, 0 standing to 1 crouched, as of the last frame.
    float Tucked() const { return applied; }

private:
    CharacterDummyBagController* bags = nullptr;
    DesignElements::DisguiseBags::BaseDisguiseBag* disguiseBag = nullptr;
    Engine::Vec3 standingPosition{0.f};
    Engine::Vec3 standingScale{1.f};
    // Writing the anchor moves every bag under it, so it is written only when the weight changes.
    float applied = 0.f;
};

} // namespace BrindleGames::GamePlay::Characters
