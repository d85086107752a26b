/*
 * Moves a carried bag by tasks that advance once per frame: into the shopper's hands, to a
 * flirting girl, or to a step girl. The animation controller runs the fly-in and the movement
 * controller the throws; a throw first stops the fly-in, so that two tasks never write the same
 * transform. The throws finish by sending an event that tells the bag's owner it is done with.
 * DummyShoppingBag passes Initialize and DeInitialize on to its controllers, which restore the
 * resting rotation and scale for the next use and stop running tasks.
 */
#include "game/gameplay/bags/DummyShoppingBag.h"

#include "game/framework/events/DesignElementEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"

#include <algorithm>

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

namespace {
// A duration of zero or less counts as already finished, which also avoids dividing by zero.
float Fraction(float elapsed, float duration) {
    return duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
}
// Component-wise blend along the shorter arc, renormalised.
Engine::Quat QuatLerp(Engine::Quat a, Engine::Quat b, float t) {
    // b and -b are the same rotation. With the sign flipped the dot product is never negative, so
    // the blend of two unit quaternions cannot shrink to zero length before it is normalised.
    if (glm::dot(a, b) < 0.f) {
        b = -b;
    }
    return glm::normalize(glm::lerp(a, b, std::clamp(t, 0.f, 1.f)));
}
} // namespace

void DummyShoppingBagAnimationController::MoveToParentArm(Engine::Transform& shoppingBagsParent,
                                                          const TransformData& dummyTransformData) {
    StartTask(MoveToParentArmTask(shoppingBagsParent, dummyTransformData));
}

// data is taken by value because the task runs on over later frames, when the caller's argument
// may no longer exist.
Engine::Task DummyShoppingBagAnimationController::MoveToParentArmTask(Engine::Transform& parentTransform, TransformData data) {
    // The parent is the shopper's anchor; the ref keeps a vanished shopper from being touched.
    Engine::Ref<Engine::SceneObject> parent(parentTransform.GetSceneObject());
    float elapsed = 0.f;
    const Engine::Vec3 startPosition = thisTransform->Position();
    const Engine::Quat startRotation = thisTransform->Rotation();
    const Engine::Vec3 startScale = thisTransform->LossyScale();
    const Engine::Vec3 endScale = data.Scale();
    while (elapsed < collectDuration) {
        // Checked anew after every wait, before the transform is fetched. If the shopper is gone
        // the bag stays where it is, without being parented.
        if (!parent) {
            co_return;
        }
        const Engine::Transform& p = parent->GetTransform();
        float t = Fraction(elapsed, collectDuration);
        // The end point is recomputed from the anchor each frame, while the start stays fixed, so
        // the bag closes in on a moving target. The offset is added along world axes.
        thisTransform->SetPosition(glm::mix(startPosition, p.Position() + data.Position(), t));
        thisTransform->SetRotation(QuatLerp(startRotation, p.Rotation() * data.Rotation(), elapsed / collectDuration));
        thisTransform->SetLocalScale(glm::mix(startScale, endScale, t));
        elapsed += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
    }
    if (!parent) {
        co_return;
    }
    Engine::Transform& p = parent->GetTransform();
    // The loop ends before t reaches 1: with 0.125 s frames and a duration of 0.3 the last step is
    // 0.25 / 0.3, about 0.83. The exact pose is therefore written here, after parenting, because
    // endScale is meant relative to the anchor.
    thisTransform->SetParent(&p, true);
    thisTransform->SetPosition(p.Position() + data.Position());
    thisTransform->SetRotation(p.Rotation() * data.Rotation());
    thisTransform->SetLocalScale(endScale);
}

void DummyShoppingBagMovementController::Awake() {
    thisTransform = &GetTransform();
    dummyShoppingBag = GetComponent<BaseDummyShoppingBag>();
}

void DummyShoppingBagMovementController::StopFlyIn() {
    if (DummyShoppingBagAnimationController* animation =
            dummyShoppingBag ? dummyShoppingBag->AnimationController() : nullptr) {
        // The fly-in task belongs to the animation controller, so stopping this component's own
        // tasks would not end it.
        animation->StopMoveToParentArm();
    }
}

// Clears the spin an earlier throw left on a reused bag.
void DummyShoppingBagMovementController::Initialize() { thisTransform->SetLocalRotation(Engine::IdentityQuat); }

void DummyShoppingBagMovementController::Throw(Engine::Transform& targetGirl,
                                               Engine::Transform& rightHandTransform,
                                               ThrowCallback callback) {
    StopFlyIn();
    StartTask(ThrowTask(Engine::Ref<Engine::SceneObject>(targetGirl.GetSceneObject()),
                        Engine::Ref<Engine::SceneObject>(rightHandTransform.GetSceneObject()), std::move(callback)));
}

Engine::Task DummyShoppingBagMovementController::ThrowTask(Engine::Ref<Engine::SceneObject> targetGirl,
                                                           Engine::Ref<Engine::SceneObject> rightHand,
                                                           ThrowCallback callback) {
    // Off the stack's anchor first, so that her movement no longer carries the bag along.
    thisTransform->SetParent(nullptr, true);
    float elapsed = 0.f;
    while (elapsed < waitingBeforeThrowDuration) {
        if (rightHand) {
            thisTransform->SetPosition(rightHand->GetTransform().Position());
        }
        elapsed += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
    }
    // Puts the bag at the hand's latest place, which ThrowFlight reads as its start. With a wait
    // of zero the loop never runs and this is the only move to the hand.
    if (rightHand) {
        thisTransform->SetPosition(rightHand->GetTransform().Position());
    }
    co_await Engine::RunTask(ThrowFlight(std::move(targetGirl), std::move(callback)));
}

Engine::Task DummyShoppingBagMovementController::ThrowFlight(Engine::Ref<Engine::SceneObject> targetGirl,
                                                             ThrowCallback callback) {
    thisTransform->SetParent(nullptr, true);
    float elapsed = 0.f;
    const Engine::Vec3 start = thisTransform->Position();
    rotation = thisTransform->Rotation();
    // The fallback if the girl is gone from the beginning; if she vanishes in mid-flight, target
    // keeps her last known place and the bag still finishes its flight.
    Engine::Vec3 target = start;
    while (elapsed < throwDuration) {
        if (targetGirl) {
            target = targetGirl->GetTransform().Position();
        }
        thisTransform->SetPosition(glm::mix(start, target, Fraction(elapsed, throwDuration)));
        rotation = rotation * rotator;
        thisTransform->SetRotation(rotation);
        elapsed += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
    }
    if (targetGirl) {
        target = targetGirl->GetTransform().Position();
    }
    thisTransform->SetPosition(target);
    if (callback) {
        Engine::Guard("bag throw callback", [&] { callback(-1); });
    }
    // The bag stays at the target for one more frame before it is given up. The event goes last
    // because its receiver may return the bag to the pool, after which this task must not touch
    // it.
    co_await Engine::EndOfFrame();
    EventSystem::EventManager::Send(Events::DummyShoppingBagThrownEvent::Create(dummyShoppingBag));
}

void DummyShoppingBagMovementController::StepGirlThrow(Engine::Transform& headTransform) {
    StopFlyIn();
    // The head's position is copied once, so this flight does not follow a moving girl and needs
    // no reference to her.
    StartTask(StepGirlThrowTask(headTransform.Position()));
}

Engine::Task DummyShoppingBagMovementController::StepGirlThrowTask(Engine::Vec3 end) {
    thisTransform->SetParent(nullptr, true);
    float elapsed = 0.f;
    const Engine::Vec3 start = thisTransform->Position();
    rotation = thisTransform->Rotation();
    // The interpolation runs on throwDuration while the loop is bounded by the fixed run time, so a
    // short throwDuration rests at the head and a long one jumps there at the end.
    while (elapsed < StepGirlThrowRunTime) {
        // With throwDuration 0.4 the bag arrives at 0.4 s and rests for the last 0.1 s; with 1 it
        // is only about halfway when the loop ends, and the line after the loop places it at the
        // head.
        thisTransform->SetPosition(glm::mix(start, end, Fraction(elapsed, throwDuration)));
        rotation = rotation * rotator;
        thisTransform->SetRotation(rotation);
        elapsed += GetEngine().GetTime().deltaTime;
        co_await Engine::EndOfFrame();
    }
    thisTransform->SetPosition(end);
    EventSystem::EventManager::Send(Events::StepGirlDummyShoppingBagThrownEvent::Create(dummyShoppingBag));
}

void DummyShoppingBagScaleController::Awake() {
    thisTransform = &GetTransform();
    // Taken once, before any fly-in has rescaled the bag, so that Initialize can bring back the
    // template's own size.
    defaultScale = thisTransform->LocalScale();
}

void DummyShoppingBagScaleController::Initialize() { thisTransform->SetLocalScale(defaultScale); }

void BaseDummyShoppingBag::Awake() {
    // Any of these may be null, so users check them. The movement controller asks for the
    // animation controller only when a throw starts, so the order of the Awake calls does not
    // matter.
    movementController = GetComponent<DummyShoppingBagMovementController>();
    scaleController = GetComponent<DummyShoppingBagScaleController>();
    animationController = GetComponent<DummyShoppingBagAnimationController>();
}

void DummyShoppingBag::Initialize(std::shared_ptr<const DummyShoppingBagInitializer> initializationData) {
    // initializationData is moved away here and must not be read further down.
    BaseDummyShoppingBag::Initialize(std::move(initializationData));
    if (movementController) {
        movementController->Initialize();
    }
    if (scaleController) {
        scaleController->Initialize();
    }
    if (animationController) {
        animationController->Initialize();
    }
}

// A throw stopped here neither invokes its callback nor sends its thrown event, so whoever calls
// this has to account for the bag itself.
void DummyShoppingBag::DeInitialize() {
    if (movementController) {
        movementController->DeInitialize();
    }
    if (scaleController) {
        scaleController->DeInitialize();
    }
    if (animationController) {
        animationController->DeInitialize();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags
