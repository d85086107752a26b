// The guy's follower slots: authored points beside him, left and right, that flirting girls take
// while they walk with him. Slots are offered in authored order, on the girl's own side only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/framework/events/DesignElementEvents.h"

#include <vector>

namespace BrindleGames::GamePlay::Characters {

// Slot transforms with their occupied flags, kept in authored order (two parallel lists as authored).
struct FollowerFullnessDictionary {
    std::vector<Engine::Ref<Engine::SceneObject>> keys;
    std::vector<bool> values;

    int Count() const { return static_cast<int>(keys.size()); }
    bool AnyOccupied() const;
    // As AnyOccupied, counting the given slot as free.
    bool AnyOccupiedBesides(const Engine::Transform* slot) const;
    void Empty();
    // The flag of a slot; false for a transform that is not a slot here.
    bool IsOccupied(const Engine::Transform* slot) const;
    // Frees the slot if this map holds it; true if it did.
    bool Free(const Engine::Transform* slot);
    // Claims the first free slot in authored order, or returns none.
    Engine::Transform* Claim();
};

class GuyFollowersController : public Engine::Component {
public:
    FollowerFullnessDictionary rightFollowers; // editor-set keys
    FollowerFullnessDictionary leftFollowers;  // editor-set keys

    void OnEnable() override;
    void OnDisable() override;
    void Initialize() { EmptyAll(); }
    void DeInitialize() { EmptyAll(); }

    // Right of the track (x > 0) takes a right slot, everything else a left one; the other side is
    // never tried.
    bool GetEmptyFollower(Engine::Transform*& follower, Engine::Vec3 girlWorldPosition);
    // A dismissed girl's slot: right is tested first, then left.
    void FreeFollower(const Engine::Transform* slot);
    // Frees the slot the dismissed girl was given (or was running to).
    void OnGirlDismissed(const DesignElements::Events::GirlDismissedEvent& e);

    const FollowerFullnessDictionary& RightFollowers() const { return rightFollowers; }
    const FollowerFullnessDictionary& LeftFollowers() const { return leftFollowers; }

private:
    void EmptyAll();
};

} // namespace BrindleGames::GamePlay::Characters
