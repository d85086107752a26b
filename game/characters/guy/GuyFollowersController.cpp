/*
 * Keeps track of which places beside the guy are taken by girls. Each side has a list of slots and
 * a parallel list of flags matched by index. GetEmptyFollower claims a slot on the side the girl
 * stands on, and a dismissal event frees it again through the slot her movement controller holds.
 */
#include "game/characters/guy/GuyFollowersController.h"

// Read for the girl's slot only (inline accessors, nothing to link).
#include "game/gameplay/girls/Girl.h"

#include <algorithm>

namespace BrindleGames::GamePlay::Characters {

bool FollowerFullnessDictionary::AnyOccupied() const {
    return std::any_of(values.begin(), values.end(), [](bool v) { return v; });
}

// A null slot matches no key, so the answer is then the same as AnyOccupied.
bool FollowerFullnessDictionary::AnyOccupiedBesides(const Engine::Transform* slot) const {
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] && !(i < keys.size() && keys[i] && &keys[i]->GetTransform() == slot)) {
            return true;
        }
    }
    return false;
}

void FollowerFullnessDictionary::Empty() {
    values.assign(keys.size(), false);
}

bool FollowerFullnessDictionary::IsOccupied(const Engine::Transform* slot) const {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] && &keys[i]->GetTransform() == slot) {
            return i < values.size() && values[i];
        }
    }
    // A slot unknown to this side reads as not occupied, the same answer as for a free one.
    return false;
}

// The result says whether the slot belongs to this side, not whether it was taken; freeing a free
// slot also returns true.
bool FollowerFullnessDictionary::Free(const Engine::Transform* slot) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] && &keys[i]->GetTransform() == slot) {
            values.resize(keys.size(), false);
            values[i] = false;
            return true;
        }
    }
    return false;
}

Engine::Transform* FollowerFullnessDictionary::Claim() {
    // The flags may be fewer than the slots, for example before the first Empty; added ones start
    // as free.
    values.resize(keys.size(), false);
    for (size_t i = 0; i < keys.size(); ++i) {
        // The first free slot in list order wins: flags of true, false, false give the second.
        // Empty keys are passed over.
        if (!values[i] && keys[i]) {
            values[i] = true;
            return &keys[i]->GetTransform();
        }
    }
    return nullptr;
}

void GuyFollowersController::OnEnable() {
    EventSystem::EventManager::RegisterHandler<&GuyFollowersController::OnGirlDismissed>(this);
}

void GuyFollowersController::OnDisable() {
    EventSystem::EventManager::UnregisterHandler<&GuyFollowersController::OnGirlDismissed>(this);
}

void GuyFollowersController::OnGirlDismissed(const DesignElements::Events::GirlDismissedEvent& e) {
    const DesignElements::Girls::BaseGirl* girl = e.Girl();
    if (girl && girl->MovementController()) {
        FreeFollower(girl->MovementController()->TargetFollower());
    }
}

void GuyFollowersController::EmptyAll() {
    rightFollowers.Empty();
    leftFollowers.Empty();
}

bool GuyFollowersController::GetEmptyFollower(Engine::Transform*& follower, Engine::Vec3 girlWorldPosition) {
    follower = nullptr;
    // An x of exactly 0 counts as left. A full side yields false even if the other has room.
    FollowerFullnessDictionary& side = girlWorldPosition.x > 0.f ? rightFollowers : leftFollowers;
    follower = side.Claim();
    return follower != nullptr;
}

void GuyFollowersController::FreeFollower(const Engine::Transform* slot) {
    // The left side is tried only when the right one doesn't know the slot.
    if (!rightFollowers.Free(slot)) {
        leftFollowers.Free(slot);
    }
}

} // namespace BrindleGames::GamePlay::Characters
