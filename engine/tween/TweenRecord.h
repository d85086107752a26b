// The pooled state of one tween or sequence; private to the tween module.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace Engine {

inline constexpr uint32_t NoParent = std::numeric_limits<uint32_t>::max();

// What a tween writes to.
enum class TweenKind : uint8_t { Value, Sequence, Position, LocalPosition, LocalScale, LocalScaleAxis, LocalEuler };
// How the value moves between its start and end.
enum class TweenMotion : uint8_t { Lerp, Punch, Shake };

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    float at = 0.f;
    uint32_t child = NoParent;
    uint32_t generation = 0;
    std::function<void()> callback;
};

struct TweenRecord {
    uint32_t self = 0;
    uint32_t generation = 1;
    uint32_t parent = NoParent;
    bool alive = false;
    bool started = false;
    bool completed = false;
    bool paused = false;
    bool unscaled = false;
    bool snapping = false;
    TweenKind kind = TweenKind::Value;
    TweenMotion motion = TweenMotion::Lerp;
    int axis = 0;
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;

    float duration = 0.f;
    float delay = 0.f;
    float elapsed = 0.f;
    float position = -1.f; // last time applied (delay included); -1 before the first
    int loopIndex = 0;     // sequences: the loop and playhead last swept
    float head = -1.f;
    float lastInsert = 0.f;

    Vec4 start{0.f};
    Vec4 end{0.f};
    Vec3 amount{0.f}; // punch vector or shake strength
    int waves = 2;
    float elasticity = 1.f;
    std::vector<Vec3> keys; // shake offsets, first and last zero

    TweenTarget target;
    TweenId id;
    Transform* transform = nullptr;
    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onKill;
    std::vector<SequenceItem> items;

    bool IsSequence() const { return kind == TweenKind::Sequence; }

    // Back to a fresh record, keeping the generation and the capacity of the lists.
    void Reset() {
        parent = NoParent;
        alive = started = completed = paused = unscaled = snapping = false;
        kind = TweenKind::Value;
        motion = TweenMotion::Lerp;
        axis = 0;
        ease = DefaultEase;
        loopType = LoopType::Restart;
        loops = 1;
        duration = delay = elapsed = 0.f;
        position = -1.f;
        loopIndex = 0;
        head = -1.f;
        lastInsert = 0.f;
        start = end = Vec4(0.f);
        amount = Vec3(0.f);
        waves = 2;
        elasticity = 1.f;
        keys.clear();
        target = TweenTarget();
        id = TweenId();
        transform = nullptr;
        getter = nullptr;
        setter = nullptr;
        onComplete = nullptr;
        onUpdate = nullptr;
        onKill = nullptr;
        items.clear();
    }
};

} // namespace Engine
