// The tween module: creates tweens and sequences and advances them in the animation step of each
// frame, with scaled time (or unscaled, per tween).
//
// Records are pooled and named by handles with a generation counter, so advancing allocates
// nothing; SetCapacity pre-allocates the pool, and growing past it logs a warning.
//
// Start values are read when a tween starts (after its delay; inside a sequence, when the
// timeline reaches it), so a tween appended after another one starts where that one ended.
// A tween whose target object is destroyed stops silently: it never touches the target again, its
// OnComplete does not run (OnKill does).
//
// Other modules add their own properties on top of the generic forms. The UI module, for example:
//
//   Tween Fade(CanvasGroup& group, float to, float duration) {
//       return tweens.TweenFloat(TweenTarget(group), [&group] { return group.alpha; },
//                                [&group](float a) { group.alpha = a; }, to, duration);
//   }
//
// (the getter and setter only run while the target object is alive, so capturing it is safe).
// Colour, anchored position and character spacing follow the same shape with TweenColor,
// TweenVec2 and TweenFloat.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

struct TweenRecord;

class TweenEngine final : public EngineModule {
public:
    // Adds itself to the engine; removes itself again when destroyed.
    explicit TweenEngine(Engine& engine, int tweenCapacity = 200, int sequenceCapacity = 50);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The tween module of the running engine; throws std::logic_error when it has none.
    static TweenEngine& Get();

    // Pre-allocates records for this many live tweens and sequences.
    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const { return tweenCapacity; }
    int SequenceCapacity() const { return sequenceCapacity; }
    int ActiveTweenCount() const { return liveTweens; }
    int ActiveSequenceCount() const { return liveSequences; }
    void SetDefaultEase(Ease ease) { defaultEase = ease; }
    Ease GetDefaultEase() const { return defaultEase; }

    // Generic forms: any value through a getter (read when the tween starts) and a setter.
    template <class G, class S>
    Tween TweenFloat(TweenTarget target, G getter, S setter, float to, float duration);
    template <class G, class S>
    Tween TweenVec2(TweenTarget target, G getter, S setter, Vec2 to, float duration);
    template <class G, class S>
    Tween TweenVec3(TweenTarget target, G getter, S setter, Vec3 to, float duration);
    template <class G, class S>
    Tween TweenColor(TweenTarget target, G getter, S setter, Color to, float duration);
    // Punch and shake of any 3D value (the UI uses them for anchored positions).
    template <class G, class S>
    Tween PunchVec3(TweenTarget target, G getter, S setter, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);
    template <class G, class S>
    Tween ShakeVec3(TweenTarget target, G getter, S setter, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);

    // Transforms (the target key is the transform; the scene object's destruction ends the tween).
    Tween Move(Transform& transform, Vec3 to, float duration);
    Tween LocalMove(Transform& transform, Vec3 to, float duration);
    Tween LocalScale(Transform& transform, Vec3 to, float duration);
    Tween LocalScale(Transform& transform, float uniform, float duration);
    // One axis (0 = x, 1 = y, 2 = z) of the local scale; the others are left alone.
    Tween LocalScaleAxis(Transform& transform, int axis, float to, float duration);
    // Euler angles in degrees; each angle takes the shorter way round.
    Tween LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration);

    // Punch: the value swings towards start + punch and back, vibrato times a second, overshooting
    // backwards by elasticity (0..1) of the swing, and ends exactly at the start value.
    Tween PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
    Tween PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.f);
    // Shake of the local position: vibrato jolts a second of up to strength per axis, each turning
    // up to randomness degrees away from the reverse of the last; fadeOut shrinks them towards the
    // end. Ends exactly at the start value. Directions come from the engine's Random.
    Tween ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90.f, bool fadeOut = true);
    Tween ShakePosition(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                        float randomness = 90.f, bool fadeOut = true) {
        return ShakePosition(transform, duration, Vec3(strength), vibrato, randomness, fadeOut);
    }

    Sequence CreateSequence();

    // Kill the tweens (not those inside sequences) whose target key is target or whose id is that
    // address, so that `KillTarget(group)` also ends a sequence given the group as its id.
    // With complete, each first jumps to its end and runs OnComplete. Returns how many were killed.
    int KillTarget(const void* target, bool complete = false);
    int KillId(TweenId id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;

    void OnAnimate(Engine& engine) override;

private:
    friend class Tween;
    friend class Sequence;

    using Getter = std::function<Vec4()>;
    using Setter = std::function<void(const Vec4&)>;

    Tween CreateValue(TweenTarget target, int dims, Getter getter, Setter setter, Vec4 to, float duration);
    Tween CreateOscillation(TweenTarget target, Getter getter, Setter setter, bool shake, Vec3 amount,
                            float duration, int vibrato, float elasticityOrRandomness, bool fadeOut);
    Tween CreateTransform(Transform& transform, uint8_t kind, Vec4 to, float duration);
    uint32_t Allocate(bool sequence);
    void EnsureRecords(size_t total);
    void Release(uint32_t index);
    void ReleasePending();
    TweenRecord* Find(const Tween& handle) const;
    TweenRecord* FindRoot(const Tween& handle, const char* operation) const;
    TweenRecord* Child(uint32_t index, uint32_t generation) const;
    void AddItem(TweenRecord& sequence, float atTime, uint32_t child, std::function<void()> callback);

    // The timeline.
    void Advance(TweenRecord& r, float time);
    void Startup(TweenRecord& r);
    void Apply(TweenRecord& r, float fraction, int loop);
    void SequenceGoto(TweenRecord& r, int loop, float head);
    void Sweep(TweenRecord& r, float from, float to);
    void RewindChildren(TweenRecord& r);
    void ResetChild(TweenRecord& c);
    void Write(TweenRecord& r, const Vec4& value);
    void MakeShakeKeys(TweenRecord& r);
    void CompleteRecord(TweenRecord& r);
    void KillRecord(TweenRecord& r, bool complete);
    void MarkDead(TweenRecord& r);
    float TotalTime(const TweenRecord& r) const;

    // Handle operations.
    void AddToSequence(const Sequence& s, float atTime, const Tween& t, bool join);
    void AddCallback(const Sequence& s, float atTime, std::function<void()> callback);
    void AddInterval(const Sequence& s, float seconds, bool prepend);

    Engine& engine;
    std::vector<std::unique_ptr<TweenRecord>> records;
    std::vector<uint32_t> freeRecords;
    std::vector<uint32_t> pendingRelease;
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    std::vector<Entry> active; // root tweens and sequences, in creation order
    int tweenCapacity = 0;
    int sequenceCapacity = 0;
    int liveTweens = 0;
    int liveSequences = 0;
    int depth = 0; // > 0 while advancing or inside a callback: records are released afterwards
    Ease defaultEase = DefaultEase;
};

template <class G, class S>
Tween TweenEngine::TweenFloat(TweenTarget target, G getter, S setter, float to, float duration) {
    return CreateValue(std::move(target), 1, [g = std::move(getter)] { return Vec4(g(), 0.f, 0.f, 0.f); },
                       [s = std::move(setter)](const Vec4& v) { s(v.x); }, Vec4(to, 0.f, 0.f, 0.f), duration);
}

template <class G, class S>
Tween TweenEngine::TweenVec2(TweenTarget target, G getter, S setter, Vec2 to, float duration) {
    return CreateValue(std::move(target), 2, [g = std::move(getter)] { return Vec4(Vec2(g()), 0.f, 0.f); },
                       [s = std::move(setter)](const Vec4& v) { s(Vec2(v.x, v.y)); }, Vec4(to, 0.f, 0.f), duration);
}

template <class G, class S>
Tween TweenEngine::TweenVec3(TweenTarget target, G getter, S setter, Vec3 to, float duration) {
    return CreateValue(std::move(target), 3, [g = std::move(getter)] { return Vec4(Vec3(g()), 0.f); },
                       [s = std::move(setter)](const Vec4& v) { s(Vec3(v)); }, Vec4(to, 0.f), duration);
}

template <class G, class S>
Tween TweenEngine::TweenColor(TweenTarget target, G getter, S setter, Color to, float duration) {
    return CreateValue(
        std::move(target), 4,
        [g = std::move(getter)] {
            const Color c = g();
            return Vec4(c.r, c.g, c.b, c.a);
        },
        [s = std::move(setter)](const Vec4& v) { s(Color(v.x, v.y, v.z, v.w)); }, Vec4(to.r, to.g, to.b, to.a),
        duration);
}

template <class G, class S>
Tween TweenEngine::PunchVec3(TweenTarget target, G getter, S setter, Vec3 punch, float duration, int vibrato,
                             float elasticity) {
    return CreateOscillation(
        std::move(target), [g = std::move(getter)] { return Vec4(Vec3(g()), 0.f); },
        [s = std::move(setter)](const Vec4& v) { s(Vec3(v)); }, false, punch, duration, vibrato, elasticity, false);
}

template <class G, class S>
Tween TweenEngine::ShakeVec3(TweenTarget target, G getter, S setter, float duration, Vec3 strength, int vibrato,
                             float randomness, bool fadeOut) {
    return CreateOscillation(
        std::move(target), [g = std::move(getter)] { return Vec4(Vec3(g()), 0.f); },
        [s = std::move(setter)](const Vec4& v) { s(Vec3(v)); }, true, strength, duration, vibrato, randomness,
        fadeOut);
}

} // namespace Engine
