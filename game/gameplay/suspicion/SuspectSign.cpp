/*
 * Shows a sign that follows a scene object on screen: little images pop up in turn, then a big
 * one, which can switch to an alert sprite. Show resets everything and starts the tasks that
 * animate it, Update keeps it over its target, and Hide stops the tasks and resets the images. The
 * canvas component finds the sign and passes hide requests on to it.
 */
#include "game/gameplay/suspicion/SuspectSign.h"

#include "game/characters/cameras/CameraSystem.h"
#include "game/framework/Brindle.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace BrindleGames::GamePlay::Suspects {

void SuspectSignController::Awake() {
    rectTransform = GetComponent<Engine::RectTransform>();
    for (Engine::Image* image : GetSceneObject().GetComponentsInChildren<Engine::Image>(true)) {
        if (image != bigSign.Get()) {
            littleSigns.push_back(image);
        }
    }
    // Remembered because AlertTask overwrites the sprite and HideAll has to put it back for the
    // next showing.
    if (bigSign) {
        questionSprite = bigSign->sprite;
    }
}

// The zero scale matters as much as disabling: SizeUpTask grows each image from whatever scale it
// finds.
void SuspectSignController::HideAll() {
    for (Engine::Image* image : littleSigns) {
        image->SetEnabled(false);
        image->GetTransform().SetLocalScale(Engine::Vec3(0.f));
    }
    if (bigSign) {
        bigSign->SetEnabled(false);
        bigSign->GetTransform().SetLocalScale(Engine::Vec3(0.f));
        bigSign->sprite = questionSprite;
    }
    alerting = false;
}

void SuspectSignController::Show(Engine::Transform& target) {
    HideAll();
    targetTransform = &target.GetSceneObject();
    show = true;
    Place();
    StartTask(AppearTask());
    if (!alertSprite.empty()) {
        StartTask(AlertTask());
    }
}

void SuspectSignController::Hide() {
    // Stopped before the reset, or a growth still running would write its scale over the zero.
    StopAllTasks();
    HideAll();
    show = false;
}

// Little signs overlap, each starting 0.08 seconds after the last but growing for 0.15. With three
// of them the big sign starts at about 0.24 seconds and is full size at about 0.64.
Engine::Task SuspectSignController::AppearTask() {
    for (Engine::Image* image : littleSigns) {
        image->SetEnabled(true);
        StartTask(SizeUpTask(Engine::Ref<Engine::Image>(image), Engine::Vec3(0.5f), LittleSignSizeUpDuration));
        co_await Engine::Seconds(LittleSignInterval);
    }
    if (bigSign) {
        bigSign->SetEnabled(true);
        co_await Engine::RunTask(SizeUpTask(bigSign, Engine::Vec3(1.f), BigSignSizeUpDuration));
    }
}

Engine::Task SuspectSignController::AlertTask() {
    // Never before the big sign has finished growing: the two would fight over its scale.
    const float appear = static_cast<float>(littleSigns.size()) * LittleSignInterval + BigSignSizeUpDuration;
    // With three little signs appear is 0.64 and outlasts an alertAfter of 0.5; with one it is
    // 0.48, so alertAfter decides.
    co_await Engine::Seconds(std::max(alertAfter, appear));
    Engine::Image* sign = bigSign.Get();
    if (!sign) {
        co_return;
    }
    alerting = true;
    sign->SetEnabled(true);
    sign->sprite = alertSprite;
    const float duration = 0.2f;
    float elapsed = 0.f;
    while (elapsed < duration) {
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        sign->GetTransform().SetLocalScale(Engine::Vec3(alertPunch + (1.f - alertPunch) * t));
        elapsed += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
        // sign is a raw pointer kept across the wait, so the ref is tested before it is used
        // again.
        if (!bigSign) {
            co_return;
        }
    }
    sign->GetTransform().SetLocalScale(Engine::Vec3(1.f));
}

Engine::Task SuspectSignController::SizeUpTask(Engine::Ref<Engine::Image> image, Engine::Vec3 end, float duration) {
    if (!image) {
        co_return;
    }
    const Engine::Vec3 start = image->GetTransform().LocalScale();
    float elapsed = 0.f;
    while (elapsed < duration) {
        if (!image) {
            co_return;
        }
        image->GetTransform().SetLocalScale(glm::mix(start, end, std::clamp(elapsed / duration, 0.f, 1.f)));
        elapsed += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
    }
    // The loop stops short of the end scale, so it is set exactly here. With frames of 0.1 seconds
    // and a duration of 0.15, the loop writes 0 and two thirds of the way, then leaves.
    if (image) {
        image->GetTransform().SetLocalScale(end);
    }
}

void SuspectSignController::Place() {
    if (!targetTransform) {
        return;
    }
    auto* cameraSystem = Brindle::GetSystem<Cameras::CameraSystem>();
    if (!cameraSystem) {
        return;
    }
    screenPosition = cameraSystem->FromMainWorldPointToUIWorldPoint(targetTransform->GetTransform().Position());
    GetTransform().SetPosition(Engine::Vec3(screenPosition.x, screenPosition.y, 0.f));
    if (rectTransform) {
        Engine::Vec3 anchored = rectTransform->AnchoredPosition3D();
        anchored.z = 0.f;
        rectTransform->SetAnchoredPosition3D(anchored);
    }
}

void SuspectSignController::Update() {
    if (show) {
        Place();
    }
}

void SuspectCanvasController::Awake() {
    suspectSignController = GetSceneObject().GetComponentInChildren<Suspects::SuspectSignController>(true);
}

// SuspectManager calls this for every hide, not just at level start, so anything added here also
// runs after each suspicion.
void SuspectCanvasController::Initialize() {
    if (suspectSignController) {
        suspectSignController->Hide();
    }
}

void SuspectCanvasController::DeInitialize() {
    if (suspectSignController) {
        suspectSignController->Hide();
    }
}

} // namespace BrindleGames::GamePlay::Suspects
