#include "game/characters/guy/GuyFollowersController.h"

#include <algorithm>

namespace BrindleGames::GamePlay::Characters {

bool FollowerFullnessDictionary::AnyOccupied() const {
    return std::any_of(values.begin(), values.end(), [](bool v) { return v; });
}

void FollowerFullnessDictionary::Empty() { values.assign(keys.size(), false); }

bool FollowerFullnessDictionary::IsOccupied(const Engine::Transform* slot) const {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] && &keys[i]->GetTransform() == slot) {
            return i < values.size() && values[i];
        }
    }
    return false;
}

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
    values.resize(keys.size(), false);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!values[i] && keys[i]) {
            values[i] = true;
            return &keys[i]->GetTransform();
        }
    }
    return nullptr;
}

void GuyFollowersController::EmptyAll() {
    rightFollowers.Empty();
    leftFollowers.Empty();
}

bool GuyFollowersController::GetEmptyFollower(Engine::Transform*& follower, Engine::Vec3 girlWorldPosition) {
    follower = nullptr;
    FollowerFullnessDictionary& side = girlWorldPosition.x > 0.f ? rightFollowers : leftFollowers;
    follower = side.Claim();
    return follower != nullptr;
}

void GuyFollowersController::FreeFollower(const Engine::Transform* slot) {
    if (!rightFollowers.Free(slot)) {
        leftFollowers.Free(slot);
    }
}

} // namespace BrindleGames::GamePlay::Characters
