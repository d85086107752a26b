// Handles to running tweens and sequences: small values with a generation counter, safe to keep
// after the tween has ended (every operation on a dead handle does nothing).
//
//   co_await tweens.LocalScale(panel, 1.f, 0.3f).SetEase(Ease::OutBack).Completion();
//   Sequence s = tweens.CreateSequence().SetId(hand);
//   s.Append(tweens.Fade(...)).Join(tweens.AnchorMove(...)).AppendInterval(0.5f).OnComplete(next);
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine {

class TweenEngine;
class Transform;

enum class LoopType {
    Restart, // each loop starts again from the start value
    Yoyo,    // every other loop runs backwards
};

// Groups tweens for KillId: an object's address, a number or a name.
struct TweenId {
    uint64_t value = 0;
    TweenId() = default;
    TweenId(const void* p) : value(reinterpret_cast<uintptr_t>(p)) {}
    TweenId(int n) : value(static_cast<uint64_t>(static_cast<int64_t>(n))) {}
    static TweenId Named(std::string_view name);
    bool IsSet() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

// What a tween animates: the key KillTarget finds it by, and the object whose destruction ends it
// silently (none for values that cannot go away).
struct TweenTarget {
    const void* key = nullptr;
    Ref<Object> owner;
    bool hasOwner = false;

    TweenTarget() = default;
    TweenTarget(Object& object) : key(&object), owner(&object), hasOwner(true) {}
    TweenTarget(const void* k, Object* ownerObject = nullptr)
        : key(k), owner(ownerObject), hasOwner(ownerObject != nullptr) {}
    static TweenTarget Of(Transform& transform);
};

class Tween {
public:
    Tween() = default;

    bool IsActive() const;  // alive: not yet completed (and auto-killed) or killed
    bool IsPlaying() const; // active and not paused
    // One loop, or all loops (negative when they are infinite); delay excluded.
    float Duration(bool includeLoops = true) const;
    float Elapsed() const; // seconds since it was created, delay included

    // Settings; call them before the tween starts (a tween in a sequence takes its delay as an
    // offset from its insertion time).
    Tween& SetEase(Ease ease);
    // Throws std::invalid_argument for a name that is not one of the eases.
    Tween& SetEase(std::string_view name);
    Tween& SetDelay(float seconds);
    // loops < 0 repeats forever (not allowed inside a sequence, where it becomes 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(TweenId id);
    Tween& SetTarget(TweenTarget target);
    // Advance with unscaled time, so that a paused game (time scale 0) still animates.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Rounds every animated component to whole numbers (pixel-exact UI motion).
    Tween& SetSnapping(bool snapping = true);

    // Callbacks run inside the engine's guard. OnComplete runs when the last loop ends (or on
    // Complete / Kill(true)); OnKill runs whenever the tween goes, after OnComplete if any.
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    // Jumps to the end value and completes (no effect with infinite loops).
    void Complete();
    // Ends the tween where it is; with complete it first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);

    // For frame tasks: `co_await tween.Completion();` resumes on the first frame after the tween
    // has completed or been killed.
    auto Completion() const {
        Tween self = *this;
        return Until([self] { return !self.IsActive(); });
    }

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenEngine;
    Tween(TweenEngine* e, uint32_t i, uint32_t g) : engine(e), index(i), generation(g) {}

    TweenEngine* engine = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;
};

// A timeline of tweens, intervals and callbacks that plays as one tween. Items are added before the
// sequence starts playing (it starts on the next animation step after creation).
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start time of the item added last (a Join after an Append runs alongside it).
    Sequence& Join(Tween tween);
    Sequence& Insert(float atTime, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already in the sequence later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The settings of Tween, returning the sequence so that chains keep their type.
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetEase(std::string_view name) { Tween::SetEase(name); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetId(TweenId id) { Tween::SetId(id); return *this; }
    Sequence& SetTarget(TweenTarget target) { Tween::SetTarget(std::move(target)); return *this; }
    Sequence& SetUnscaledTime(bool unscaled = true) { Tween::SetUnscaledTime(unscaled); return *this; }
    Sequence& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }
    Sequence& OnUpdate(std::function<void()> callback) { Tween::OnUpdate(std::move(callback)); return *this; }
    Sequence& OnKill(std::function<void()> callback) { Tween::OnKill(std::move(callback)); return *this; }

private:
    friend class TweenEngine;
    Sequence(TweenEngine* e, uint32_t i, uint32_t g) : Tween(e, i, g) {}
};

} // namespace Engine
