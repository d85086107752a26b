// The question-mark sign that pops up over the guy's head on the gameplay canvas for the length of a
// suspicion, and the canvas component through which the suspicion manager reaches it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
}

namespace BrindleGames::Cameras {
class CameraSystem;
}

namespace BrindleGames::GamePlay::Suspects {

class SuspectSignController final : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bigSign; // editor-set
    // Editor-set: the big sign turns into this sprite (a "!") alertAfter seconds after it was shown,
    // when he starts looking for real (the suspicion's grace time); empty keeps the "?" throughout.
    std::string alertSprite;
    float alertAfter = 0.5f;
    float alertPunch = 1.3f; // the big sign's scale as it turns, easing back to 1

    void Awake() override;
    void Update() override;

    // The little signs pop up one after another, then the big one.
    void Show(Engine::Transform& targetTransform);
    void Hide();

    bool IsShown() const { return show; }
    // The big sign shows its alert sprite.
    bool IsAlerting() const { return alerting; }
    const std::vector<Engine::Image*>& LittleSigns() const { return littleSigns; }
    Engine::Vec3 ScreenPosition() const { return screenPosition; }

    static constexpr float LittleSignSizeUpDuration = 0.15f;
    static constexpr float LittleSignInterval = 0.08f;
    static constexpr float BigSignSizeUpDuration = 0.4f;

private:
    Engine::Task AppearTask();
    Engine::Task AlertTask();
    Engine::Task SizeUpTask(Engine::Ref<Engine::Image> image, Engine::Vec3 end, float duration);
    void HideAll();
    void Place();

    std::vector<Engine::Image*> littleSigns;
    Engine::Ref<Engine::SceneObject> targetTransform;
    Engine::RectTransform* rectTransform = nullptr;
    bool show = false;
    bool alerting = false;
    std::string questionSprite; // the big sign's own sprite, taken on creation
    Engine::Vec3 screenPosition{0.f};
};

class SuspectCanvasController final : public Engine::Component {
public:
    void Awake() override;
    void Initialize();
    void DeInitialize();

    Suspects::SuspectSignController* SuspectSignController() const { return suspectSignController; }

private:
    Suspects::SuspectSignController* suspectSignController = nullptr;
};

} // namespace BrindleGames::GamePlay::Suspects
