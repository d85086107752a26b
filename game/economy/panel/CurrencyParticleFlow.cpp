/*
 * Runs a burst of icons as one coroutine on the engine's scheduler: create them at the start
 * point, scatter them, send them to the target, punch the target's scale, then report the amount.
 * Both MoveFromTo overloads only settle the start point and hand over to Start, which packs
 * everything into a Flight that the coroutine owns. Scene objects can vanish during any wait, so
 * they are held as Refs and looked up again after each one.
 */
#include "game/economy/panel/CurrencyParticleFlow.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/cameras/CameraSystem.h"
#include "game/framework/Brindle.h"

#include <algorithm>
#include <vector>

namespace BrindleGames::Utilities::Flows::Currency {

namespace {

// Holds all that Fly needs by value or as a Ref, since the caller's arguments and the
// CurrencyParticleFlow itself may be gone by the time the coroutine resumes.
struct Flight {
    std::string sprite;
    Engine::Vec3 start;
    Engine::Ref<Engine::RectTransform> to;
    Engine::Ref<Engine::SceneObject> parent;
    CurrencyParticleFlow::Completion onComplete;
    CurrencyParticleFlow settings;
};

// The flight's icons, gone with the flight however it ends: a flight cut short (its task stopped
// when the ready state clears the shared scheduler) must not leave them frozen on the screen.
struct Icons {
    Engine::Engine& engine;
    std::vector<Engine::Ref<Engine::SceneObject>> list;

    explicit Icons(Engine::Engine& engine) : engine(engine) {}
    // A copy would list the same icons and destroy them when it went out of scope, while the
    // flight still used them.
    Icons(const Icons&) = delete;
    Icons& operator=(const Icons&) = delete;
    ~Icons() { DestroyAll(); }
    void DestroyAll() {
        for (auto& ref : list) {
            if (Engine::SceneObject* icon = ref.Get()) {
                engine.Destroy(*icon);
            }
        }
        list.clear();
    }
};

// The flight is taken by value so that it lives in the coroutine's frame across the waits. The
// time setting covers all three stages: of 0.7 seconds, 0.1 go to the pause, 0.2 to the scatter
// and 0.4 to the last leg. It has to be above 0.3 for that leg to have any length.
Engine::Task Fly(Engine::Engine& engine, Flight flight) {
    Engine::TweenEngine& tweens = Engine::TweenEngine::Get();
    Engine::SceneObject* parentObject = flight.parent.Get();
    if (!parentObject) {
        co_return;
    }
    Engine::Transform* parent = &parentObject->GetTransform();
    Engine::Canvas* canvas = parentObject->GetComponentInParent<Engine::Canvas>(true);
    float time = flight.settings.time;
    // Lives in the coroutine's frame, so its destructor clears the icons also when the task is
    // stopped during a wait.
    Icons flying(engine);
    std::vector<Engine::Ref<Engine::SceneObject>>& icons = flying.list;
    for (int i = 0; i < flight.settings.count; ++i) {
        Engine::SceneObject& icon = engine.CreateObject("CurrencyIcon");
        auto& rect = icon.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({96.f, 96.f});
        auto& image = icon.AddComponent<Engine::Image>();
        image.raycastTarget = false;
        image.sprite = flight.sprite;
        if (canvas) {
            icon.GetTransform().SetPosition(canvas->GetTransform().Position());
        }
        icon.GetTransform().SetParent(parent, true);
        icon.GetTransform().SetPosition(flight.start);
        // The start point may lie at another depth than the parent. Clearing the anchored z, after
        // the position is set, puts the icon in the parent's plane.
        Engine::Vec3 anchored = rect.AnchoredPosition3D();
        anchored.z = 0.f;
        rect.SetAnchoredPosition3D(anchored);
        icon.GetTransform().SetLocalScale(Engine::Vec3(flight.settings.startScale));
        icons.emplace_back(&icon);
    }
    time -= 0.1f;
    co_await Engine::Seconds(0.1f);

    // The scatter grows with the canvas distance up to 50, which is also used without a canvas.
    // With a spread of 0.05, a distance of 10 moves icons up to 0.5 units along each axis, and a
    // distance of 100 up to 2.5.
    const float k = std::min(canvas ? canvas->PlaneDistance() : 50.f, 50.f);
    const float spread = flight.settings.randomizePosition;
    for (auto& ref : icons) {
        if (Engine::SceneObject* icon = ref.Get()) {
            Engine::Transform& t = icon->GetTransform();
            const float a = engine.GetRandom().Range(-spread, spread);
            const float b = engine.GetRandom().Range(-spread, spread);
            tweens.Move(t, t.Position() + t.Up() * a * k + t.Right() * b * k, 0.2f);
        }
    }
    time -= 0.2f;
    co_await Engine::Seconds(0.2f);

    // The goal is read once, after the scatter, so a target that moves during the last leg is not
    // followed. If the target is gone, the icons stay where they scattered until the wait ends,
    // and the completion still runs.
    if (Engine::RectTransform* target = flight.to.Get()) {
        const Engine::Vec3 goal = target->GetTransform().Position();
        for (auto& ref : icons) {
            if (Engine::SceneObject* icon = ref.Get()) {
                tweens.LocalScale(icon->GetTransform(), 1.f, time * 0.5f);
                tweens.Move(icon->GetTransform(), goal, time);
            }
        }
    }
    co_await Engine::Seconds(time);

    if (Engine::RectTransform* target = flight.to.Get()) {
        Engine::Transform& t = target->GetTransform();
        // Ends tweens left on the target, such as the punch of an earlier burst, before a new one
        // starts. Killing them after PunchScale would end the new punch as well.
        tweens.KillTarget(&t);
        tweens.KillTarget(target);
        Engine::Ref<Engine::SceneObject> settle(&target->GetSceneObject());
        tweens.PunchScale(t, Engine::Vec3(1.25f), 0.3f, 4, 1.f).OnComplete([settle] {
            if (Engine::SceneObject* s = settle.Get()) {
                Engine::TweenEngine::Get().LocalScale(s->GetTransform(), Engine::Vec3(1.f), 0.1f);
            }
        });
    }
    // Cleared here and not left to the destructor, so that the icons are already gone when the
    // completion runs.
    flying.DestroyAll();
    if (flight.onComplete) {
        Engine::Guard("currency flight completion", [&] { flight.onComplete(flight.settings.currencyAmount); });
    }
}

} // namespace

Engine::TaskHandle CurrencyParticleFlow::Start(const std::string& sprite, Engine::Vec3 start, Engine::RectTransform& to,
                                               Engine::Transform& parent, Completion onComplete) {
    Engine::Engine& engine = Engine::Engine::Current();
    Flight flight{sprite, start, Engine::Ref<Engine::RectTransform>(&to), Engine::Ref<Engine::SceneObject>(&parent.GetSceneObject()),
                  std::move(onComplete), *this};
    return engine.Scheduler().Start(Fly(engine, std::move(flight)));
}

Engine::TaskHandle CurrencyParticleFlow::MoveFromTo(const std::string& sprite, Engine::Vec3 fromWorldPosition,
                                                    Engine::RectTransform& to, Engine::Transform& parent,
                                                    Completion onComplete) {
    Engine::Vec3 start = fromWorldPosition;
    // Without a camera system the world point is used unconverted.
    if (auto* cameras = Brindle::GetSystem<Cameras::CameraSystem>()) {
        start = cameras->FromMainWorldPointToUIWorldPoint(fromWorldPosition);
    }
    return Start(sprite, start, to, parent, std::move(onComplete));
}

Engine::TaskHandle CurrencyParticleFlow::MoveFromTo(const std::string& sprite, Engine::RectTransform& from,
                                                    Engine::RectTransform& to, Engine::Transform& parent,
                                                    Completion onComplete) {
    from.GetTransform().SetAsLastSibling();
    // The position of a UI element is already in the UI's world, so it skips the camera conversion
    // of the other overload.
    return Start(sprite, from.GetTransform().Position(), to, parent, std::move(onComplete));
}

} // namespace BrindleGames::Utilities::Flows::Currency
