/*
 * Implements the handles through which callers configure and control tweens. A handle carries only
 * an engine pointer, an index and a generation, so its methods look the record up again on each
 * call and skip the work when the lookup fails. Settings mostly go through Find; operations that
 * belong to the parent sequence, such as pausing and killing, go through FindRoot, which refuses
 * children. Building a sequence is passed on to the engine.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenRecord.h"

#include <stdexcept>
#include <string>

namespace Engine {

TweenId TweenId::Named(std::string_view name) {
    // FNV-1a; the top bit keeps named ids apart from small numbers.
    uint64_t h = 1469598103934665603ULL;
    for (char c : name) {
        // Without the cast a negative char would be sign-extended and flip the upper bits of the
        // hash as well.
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ULL;
    }
    TweenId id;
    // The forced bit also makes the value non-zero, so IsSet holds and KillId accepts it.
    id.value = h | (1ULL << 63);
    return id;
}

// Keyed by the transform but owned by its scene object, whose destruction ends the tween.
TweenTarget TweenTarget::Of(Transform& transform) { return TweenTarget(&transform, &transform.GetSceneObject()); }

// A tween in a sequence stays alive until the whole sequence is killed, so awaiting its Completion
// waits for the sequence.
bool Tween::IsActive() const { return engine && engine->Find(*this); }

bool Tween::IsPlaying() const {
    const TweenRecord* r = engine ? engine->Find(*this) : nullptr;
    return r && !r->paused;
}

// A 0.5 s tween with 3 loops gives 1.5, or 0.5 without loops; a dead handle gives 0.
float Tween::Duration(bool includeLoops) const {
    const TweenRecord* r = engine ? engine->Find(*this) : nullptr;
    if (!r) {
        return 0.f;
    }
    if (!includeLoops) {
        return r->duration;
    }
    return r->loops < 0 ? -1.f : r->duration * static_cast<float>(r->loops);
}

// Stands still for a tween in a sequence, since the engine adds frame time to root tweens only.
float Tween::Elapsed() const {
    const TweenRecord* r = engine ? engine->Find(*this) : nullptr;
    return r ? r->elapsed : 0.f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        r->ease = ease;
    }
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    Ease ease;
    // Parsed before the handle is looked up, so a bad name throws even on a dead handle.
    if (!ParseEase(name, ease)) {
        throw std::invalid_argument("Unknown ease '" + std::string(name) + "'");
    }
    return SetEase(ease);
}

Tween& Tween::SetDelay(float seconds) {
    // A child is refused because its delay has already been folded into its start time on the
    // timeline.
    if (TweenRecord* r = engine ? engine->FindRoot(*this, "SetDelay") : nullptr) {
        if (!r->started) {
            r->delay = seconds > 0.f ? seconds : 0.f;
        }
    }
    return *this;
}

// Set loops before adding the tween to a sequence, which measures the tween's total time at that
// moment.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        if (loops < 0 && r->parent != NoParent) {
            Debug::LogWarning("Sequence: infinite loops are not allowed inside a sequence; the tween plays once");
            loops = 1;
        }
        r->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        r->id = id;
    }
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        r->target = std::move(target);
    }
    return *this;
}

// Read for root tweens only; children follow the clock of their sequence.
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        r->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        r->snapping = snapping;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        r->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        r->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenRecord* r = engine ? engine->Find(*this) : nullptr) {
        r->onKill = std::move(callback);
    }
    return *this;
}

void Tween::Pause() {
    if (TweenRecord* r = engine ? engine->FindRoot(*this, "Pause") : nullptr) {
        r->paused = true;
    }
}

void Tween::Play() {
    if (TweenRecord* r = engine ? engine->FindRoot(*this, "Play") : nullptr) {
        r->paused = false;
    }
}

void Tween::Complete() {
    if (TweenRecord* r = engine ? engine->FindRoot(*this, "Complete") : nullptr) {
        engine->CompleteRecord(*r);
        // A callback may have killed the tween already, and one with infinite loops has not
        // completed; neither is killed here.
        if (r->alive && r->completed) {
            engine->KillRecord(*r, false);
        }
    }
}

void Tween::Kill(bool complete) {
    if (TweenRecord* r = engine ? engine->FindRoot(*this, "Kill") : nullptr) {
        engine->KillRecord(*r, complete);
    }
}

Sequence& Sequence::Append(Tween tween) {
    if (engine) {
        if (TweenRecord* s = engine->Find(*this)) {
            // With 1 s on the timeline, a 0.5 s tween with a 0.2 s delay starts at 1.2 and extends
            // the sequence to 1.7.
            engine->AddToSequence(*this, s->duration, tween, false);
        }
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (engine) {
        // The 0 is ignored: with join set, the engine takes the start time of the last item.
        engine->AddToSequence(*this, 0.f, tween, true);
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (engine) {
        engine->AddToSequence(*this, atTime, tween, false);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (engine) {
        engine->AddInterval(*this, seconds, false);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (engine) {
        engine->AddInterval(*this, seconds, true);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (engine) {
        if (TweenRecord* s = engine->Find(*this)) {
            engine->AddCallback(*this, s->duration, std::move(callback));
        }
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (engine) {
        engine->AddCallback(*this, atTime, std::move(callback));
    }
    return *this;
}

} // namespace Engine
