/*
 * Gives each child a random launch in Burst, then computes its place in Update straight from the
 * age of the burst. Since no position is accumulated, the path does not depend on the frame rate,
 * and setting the age to zero restarts everything.
 */
#include "game/ui/feedback/Confetti.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace BrindleGames::Feedback {

void Confetti::OnEnable() {
    Burst();
}

void Confetti::Burst() {
    Engine::Transform& root = GetTransform();
    pieces.resize(static_cast<size_t>(root.ChildCount()));
    for (int i = 0; i < root.ChildCount(); ++i) {
        Piece& p = pieces[static_cast<size_t>(i)];
        const float angle = random.Range(0.f, 6.2831853f);
        const float out = random.Range(0.3f, 1.f) * outSpeed;
        p.start = Engine::Vec3(0.f);
        p.velocity =
            Engine::Vec3(std::cos(angle) * out, random.Range(upSpeedMin, upSpeedMax), std::sin(angle) * out);
        // The fixed z of 1 keeps the vector from being zero, which could not be normalized.
        p.spinAxis = glm::normalize(Engine::Vec3(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), 1.f));
        p.spinSpeed = glm::radians(spinDegreesPerSecond) * random.Range(0.5f, 1.f);
        Engine::SceneObject& piece = root.GetChild(i).GetSceneObject();
        // The end of an earlier burst left the pieces inactive.
        piece.SetActive(true);
        piece.GetTransform().SetLocalPosition(p.start);
    }
    age = 0.f;
}

void Confetti::Update() {
    if (age > lifetime) {
        return;
    }
    age += GetEngine().GetTime().deltaTime;
    Engine::Transform& root = GetTransform();
    // Children added since the burst have no launch data and are left alone.
    const int count = std::min(root.ChildCount(), static_cast<int>(pieces.size()));
    for (int i = 0; i < count; ++i) {
        const Piece& p = pieces[static_cast<size_t>(i)];
        Engine::Transform& piece = root.GetChild(i);
        // The frame that crosses the lifetime hides the pieces; later frames return at the top.
        if (age > lifetime) {
            piece.GetSceneObject().SetActive(false);
            continue;
        }
        // At upward speed 7 and gravity 7, a piece peaks after 1 second at 3.5 and is back at its
        // starting height after 2.
        piece.SetLocalPosition(p.start + p.velocity * age +
                               Engine::Vec3(0.f, -0.5f * gravity * age * age, 0.f));
        piece.SetLocalRotation(glm::angleAxis(p.spinSpeed * age, p.spinAxis));
    }
}

} // namespace BrindleGames::Feedback
