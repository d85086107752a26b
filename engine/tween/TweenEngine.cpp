/*
 * Runs tweens from a pool of reusable records and plays sequences by moving a playhead over their
 * children. Each frame OnAnimate adds the frame time to running root records and hands the sum to
 * Advance, which works out loop and fraction and then writes a value or sweeps the sequence's
 * items, advancing the children in turn. Ending has two steps: a record is marked dead at once but
 * returns to the pool only when depth is zero, because callers up the stack may still hold
 * references to it. Its generation then rises, which makes old handles and list entries stale.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

constexpr float Infinite = std::numeric_limits<float>::infinity();
constexpr float Pi = 3.14159265358979f;

// Picks points in a cube until one falls inside the unit ball, because normalising cube points
// directly would favour the corners. Very short vectors are refused so that the division stays
// accurate. With evenly spread numbers about half the tries succeed, so eight failures in a row
// are rare; the answer is then Up.
Vec3 RandomDirection(Random& random) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Vec3 v(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), random.Range(-1.f, 1.f));
        const float length = glm::length(v);
        if (length > 0.1f && length <= 1.f) {
            return v / length;
        }
    }
    return Axis::Up;
}

// The reverse of the last jolt, turned by up to maxDegrees about a random perpendicular axis, so that
// a shake goes back and forth rather than drifting.
Vec3 NextShakeDirection(Random& random, const Vec3& last, float maxDegrees) {
    const Vec3 back = -last;
    Vec3 axis = glm::cross(back, RandomDirection(random));
    // The random direction was almost parallel to back, so the cross product cannot be normalised.
    // Up serves instead, unless back itself is nearly vertical, where Right does.
    if (glm::length(axis) < 1e-3f) {
        axis = glm::cross(back, std::abs(back.y) < 0.9f ? Axis::Up : Axis::Right);
    }
    // A rotation keeps the length, so a unit vector in gives a unit vector out.
    const float angle = glm::radians(random.Range(-maxDegrees, maxDegrees));
    return glm::angleAxis(angle, glm::normalize(axis)) * back;
}

} // namespace

TweenEngine::TweenEngine(Engine& e, int tweenCap, int sequenceCap) : engine(e) {
    // The pool has to exist before the engine can call this module.
    SetCapacity(tweenCap, sequenceCap);
    engine.AddModule(*this);
}

TweenEngine::~TweenEngine() { engine.RemoveModule(*this); }

TweenEngine& TweenEngine::Get() {
    TweenEngine* module = Engine::Current().GetModule<TweenEngine>();
    if (!module) {
        throw std::logic_error("The running engine has no tween module");
    }
    return *module;
}

// The capacities size the pool and set the point at which Allocate warns and grows. Lowering them
// removes no records, since EnsureRecords only adds.
void TweenEngine::SetCapacity(int tweens, int sequences) {
    tweenCapacity = std::max(tweens, 1);
    sequenceCapacity = std::max(sequences, 1);
    EnsureRecords(static_cast<size_t>(tweenCapacity + sequenceCapacity));
}

void TweenEngine::EnsureRecords(size_t total) {
    if (records.size() >= total) {
        return;
    }
    // Records sit behind unique_ptr, so a TweenRecord reference stays valid when this vector
    // grows, for example when a callback creates tweens while Advance works on another record.
    records.reserve(total);
    freeRecords.reserve(total);
    pendingRelease.reserve(total);
    active.reserve(total);
    while (records.size() < total) {
        auto r = std::make_unique<TweenRecord>();
        r->self = static_cast<uint32_t>(records.size());
        freeRecords.push_back(r->self);
        records.push_back(std::move(r));
    }
    // Lowest indices first, so that a small game touches few records.
    std::sort(freeRecords.begin(), freeRecords.end(), std::greater<uint32_t>());
}

// Counts the new tween first, then doubles the capacity if the count exceeds it: with a capacity
// of 200, the 201st live tween raises it to 400. The limit is a soft one that warns and does not
// refuse.
uint32_t TweenEngine::Allocate(bool sequence) {
    int& live = sequence ? liveSequences : liveTweens;
    int& capacity = sequence ? sequenceCapacity : tweenCapacity;
    if (++live > capacity) {
        const int raised = capacity * 2;
        Debug::LogWarning(std::string("TweenEngine: more than ") + std::to_string(capacity) +
                          (sequence ? " live sequences" : " live tweens") + ", capacity raised to " +
                          std::to_string(raised) + "; set a larger one with SetCapacity");
        if (sequence) {
            SetCapacity(tweenCapacity, raised);
        } else {
            SetCapacity(raised, sequenceCapacity);
        }
    }
    if (freeRecords.empty()) {
        // Killed records still waiting for release: keep the pool above the live count.
        EnsureRecords(records.size() + 16);
    }
    const uint32_t index = freeRecords.back();
    freeRecords.pop_back();
    TweenRecord& r = *records[index];
    r.Reset();
    r.alive = true;
    if (sequence) {
        r.kind = TweenKind::Sequence;
        r.ease = Ease::Linear;
    } else {
        r.ease = defaultEase;
    }
    // The generation goes with the index so that an entry left over from an earlier use of the
    // slot no longer matches.
    active.push_back({index, r.generation});
    return index;
}

// Children go first, while r.items still names them. Child is used rather than Find because the
// children are already marked dead.
void TweenEngine::Release(uint32_t index) {
    TweenRecord& r = *records[index];
    for (const SequenceItem& item : r.items) {
        if (TweenRecord* c = Child(item.child, item.generation)) {
            Release(c->self);
        }
    }
    r.Reset();
    // From here on handles and entries with the old generation find nothing, even after the slot
    // is reused.
    ++r.generation;
    freeRecords.push_back(index);
}

void TweenEngine::ReleasePending() {
    // A depth above zero means that an update, a completion or an OnKill callback is on the stack
    // and may be using one of these records. They stay queued for a later call.
    if (depth > 0) {
        return;
    }
    for (uint32_t index : pendingRelease) {
        Release(index);
    }
    pendingRelease.clear();
}

// Gives null for a handle of another engine, for a reused slot and for a record that was killed
// but is not yet released.
TweenRecord* TweenEngine::Find(const Tween& h) const {
    if (h.engine != this || h.index >= records.size()) {
        return nullptr;
    }
    TweenRecord* r = records[h.index].get();
    return r->generation == h.generation && r->alive ? r : nullptr;
}

// For operations that make sense on a root only: a child takes its time from its sequence, so it
// gets a warning and null.
TweenRecord* TweenEngine::FindRoot(const Tween& h, const char* operation) const {
    TweenRecord* r = Find(h);
    if (r && r->parent != NoParent) {
        Debug::LogWarning(std::string("Tween: ") + operation +
                          " has no effect on a tween inside a sequence; control the sequence instead");
        return nullptr;
    }
    return r;
}

// Unlike Find it accepts dead records, which Release needs to return the children of a killed
// sequence to the pool.
TweenRecord* TweenEngine::Child(uint32_t index, uint32_t generation) const {
    if (index >= records.size()) {
        return nullptr;
    }
    TweenRecord* r = records[index].get();
    return r->generation == generation ? r : nullptr;
}

// --- Creation --------------------------------------------------------------------------------

Tween TweenEngine::CreateValue(TweenTarget target, int dims, Getter getter, Setter setter, Vec4 to,
                               float duration) {
    (void)dims;
    // The start value is not read here. Startup reads it once time has passed the delay, so a
    // tween queued in a sequence begins from whatever the earlier items left.
    const uint32_t index = Allocate(false);
    TweenRecord& r = *records[index];
    r.target = std::move(target);
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.end = to;
    r.duration = std::max(duration, 0.f);
    return Tween(this, index, r.generation);
}

Tween TweenEngine::CreateOscillation(TweenTarget target, Getter getter, Setter setter, bool shake, Vec3 amount,
                                     float duration, int vibrato, float elasticityOrRandomness, bool fadeOut) {
    Tween t = CreateValue(std::move(target), 3, std::move(getter), std::move(setter), Vec4(0.f), duration);
    TweenRecord& r = *records[t.index];
    r.motion = shake ? TweenMotion::Shake : TweenMotion::Punch;
    r.ease = Ease::Linear;
    r.amount = amount;
    // Grows with the duration: a vibrato of 10 over 0.5 s gives 5. The minimum of two leaves a
    // shake at least one jolt between its zero keys.
    r.waves = std::max(2, static_cast<int>(static_cast<float>(vibrato) * r.duration));
    // Matters for a punch only. For a shake the same argument is an angle in degrees, clamped to 0
    // to 180 further down.
    r.elasticity = std::clamp(elasticityOrRandomness, 0.f, 1.f);
    if (shake) {
        Random& random = engine.GetRandom();
        r.keys.reserve(static_cast<size_t>(r.waves + 1));
        // Zero keys at both ends make the shake leave from the start value and return to it.
        r.keys.push_back(Vec3(0.f));
        // Directions stay in the axes that have a strength, so a flat (UI) shake keeps its jolts
        // in the plane instead of spending them on an axis that does not move.
        const Vec3 mask(amount.x != 0.f ? 1.f : 0.f, amount.y != 0.f ? 1.f : 0.f, amount.z != 0.f ? 1.f : 0.f);
        auto flatten = [&mask](const Vec3& d) {
            const Vec3 f = d * mask;
            const float length = glm::length(f);
            // A direction with almost nothing in the allowed axes is returned as it is, to avoid
            // dividing by a near-zero length; the product with amount still silences the unused
            // axes.
            return length > 1e-3f ? f / length : d;
        };
        Vec3 direction = flatten(RandomDirection(random));
        for (int i = 1; i < r.waves; ++i) {
            // With 5 waves and fading, the four jolts have strengths 0.8, 0.6, 0.4 and 0.2.
            const float fade = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(r.waves) : 1.f;
            r.keys.push_back(direction * amount * fade);
            direction = flatten(
                NextShakeDirection(random, direction, std::clamp(elasticityOrRandomness, 0.f, 180.f)));
        }
        r.keys.push_back(Vec3(0.f));
    }
    return t;
}

// Passes no getter or setter because Startup and Write reach the transform by its kind. They use
// the raw pointer only after checking the target's owner, so pointer and owner must belong
// together.
Tween TweenEngine::CreateTransform(Transform& transform, uint8_t kind, Vec4 to, float duration) {
    Tween t = CreateValue(TweenTarget::Of(transform), 3, nullptr, nullptr, to, duration);
    TweenRecord& r = *records[t.index];
    r.kind = static_cast<TweenKind>(kind);
    r.transform = &transform;
    return t;
}

Tween TweenEngine::Move(Transform& transform, Vec3 to, float duration) {
    return CreateTransform(transform, static_cast<uint8_t>(TweenKind::Position), Vec4(to, 0.f), duration);
}

Tween TweenEngine::LocalMove(Transform& transform, Vec3 to, float duration) {
    return CreateTransform(transform, static_cast<uint8_t>(TweenKind::LocalPosition), Vec4(to, 0.f), duration);
}

Tween TweenEngine::LocalScale(Transform& transform, Vec3 to, float duration) {
    return CreateTransform(transform, static_cast<uint8_t>(TweenKind::LocalScale), Vec4(to, 0.f), duration);
}

Tween TweenEngine::LocalScale(Transform& transform, float uniform, float duration) {
    return LocalScale(transform, Vec3(uniform), duration);
}

Tween TweenEngine::LocalScaleAxis(Transform& transform, int axis, float to, float duration) {
    // The single value travels in x, where Startup and Write also expect it.
    Tween t = CreateTransform(transform, static_cast<uint8_t>(TweenKind::LocalScaleAxis), Vec4(to, 0.f, 0.f, 0.f),
                              duration);
    records[t.index]->axis = std::clamp(axis, 0, 2);
    return t;
}

// The angles given are not used as the end value directly: Startup replaces them with the start
// angle plus DeltaAngle on each axis.
Tween TweenEngine::LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration) {
    return CreateTransform(transform, static_cast<uint8_t>(TweenKind::LocalEuler), Vec4(eulerDegrees, 0.f),
                           duration);
}

Tween TweenEngine::PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween t = CreateOscillation(TweenTarget::Of(transform), nullptr, nullptr, false, punch, duration, vibrato,
                                elasticity, false);
    // The kind can be set this late because the start value is not read until Startup. The swing
    // is then added to the scale found there.
    records[t.index]->kind = TweenKind::LocalScale;
    records[t.index]->transform = &transform;
    return t;
}

Tween TweenEngine::PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween t = CreateOscillation(TweenTarget::Of(transform), nullptr, nullptr, false, punch, duration, vibrato,
                                elasticity, false);
    records[t.index]->kind = TweenKind::LocalPosition;
    records[t.index]->transform = &transform;
    return t;
}

Tween TweenEngine::ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
    Tween t = CreateOscillation(TweenTarget::Of(transform), nullptr, nullptr, true, strength, duration, vibrato,
                                randomness, fadeOut);
    // As with the punches, the jolts are offsets from the local position that Startup reads.
    records[t.index]->kind = TweenKind::LocalPosition;
    records[t.index]->transform = &transform;
    return t;
}

// Sequences count against their own capacity and begin with a Linear ease, set in Allocate, so the
// playhead moves evenly by default.
Sequence TweenEngine::CreateSequence() {
    const uint32_t index = Allocate(true);
    return Sequence(this, index, records[index]->generation);
}

// --- Sequences -------------------------------------------------------------------------------

void TweenEngine::AddItem(TweenRecord& s, float atTime, uint32_t child, std::function<void()> callback) {
    SequenceItem item;
    item.at = std::max(atTime, 0.f);
    item.child = child;
    // Lets Child reject the item if the record has since been reused.
    item.generation = child != NoParent ? records[child]->generation : 0;
    item.callback = std::move(callback);
    // Ties keep the order in which they were added, so a later item wins on a shared property.
    auto where = std::upper_bound(s.items.begin(), s.items.end(), item.at,
                                  [](float at, const SequenceItem& i) { return at < i.at; });
    // Sweep stops at the first item past the playhead, so the items must stay sorted by time.
    s.items.insert(where, std::move(item));
}

void TweenEngine::AddToSequence(const Sequence& sh, float atTime, const Tween& th, bool join) {
    TweenRecord* s = Find(sh);
    TweenRecord* t = Find(th);
    if (!s || !t || !s->IsSequence()) {
        return;
    }
    if (s->started) {
        Debug::LogError("Sequence: items can only be added before the sequence starts playing");
        return;
    }
    if (t == s || t->parent != NoParent || t->started) {
        Debug::LogError("Sequence: a tween can join one sequence only, before it starts playing");
        return;
    }
    if (t->loops < 0) {
        Debug::LogWarning("Sequence: infinite loops are not allowed inside a sequence; the tween plays once");
        // An endless child would make the length of the sequence infinite as well.
        t->loops = 1;
    }
    float at = join ? s->lastInsert : atTime;
    // The tween's own delay becomes an offset on the timeline.
    at = std::max(at, 0.f) + t->delay;
    // Cleared once it is part of the start time, otherwise TotalTime below would count it twice.
    t->delay = 0.f;
    // Hands the tween over: OnAnimate now skips it and drops it from the active list, and only the
    // sequence advances it.
    t->parent = s->self;
    // Pause and Play refuse children, so a flag left set could not be cleared later.
    t->paused = false;
    // Includes the delay, so a following Join starts together with the delayed tween.
    s->lastInsert = at;
    s->duration = std::max(s->duration, at + TotalTime(*t));
    AddItem(*s, at, t->self, nullptr);
}

void TweenEngine::AddCallback(const Sequence& sh, float atTime, std::function<void()> callback) {
    TweenRecord* s = Find(sh);
    if (!s || !s->IsSequence()) {
        return;
    }
    if (s->started) {
        Debug::LogError("Sequence: items can only be added before the sequence starts playing");
        return;
    }
    // A callback has no length, but it extends the sequence when it is placed past the end.
    atTime = std::max(atTime, 0.f);
    s->lastInsert = atTime;
    s->duration = std::max(s->duration, atTime);
    AddItem(*s, atTime, NoParent, std::move(callback));
}

// An interval is stored as time only, without an item. After 1 s of items, appending 0.5 s makes
// the next Append start at 1.5 but a Join at 1.
void TweenEngine::AddInterval(const Sequence& sh, float seconds, bool prepend) {
    TweenRecord* s = Find(sh);
    if (!s || !s->IsSequence()) {
        return;
    }
    if (s->started) {
        Debug::LogError("Sequence: items can only be added before the sequence starts playing");
        return;
    }
    seconds = std::max(seconds, 0.f);
    if (prepend) {
        // Shifting the items by the same amount keeps them sorted.
        for (SequenceItem& item : s->items) {
            item.at += seconds;
        }
        s->lastInsert = 0.f;
    } else {
        s->lastInsert = s->duration;
    }
    s->duration += seconds;
}

// --- The timeline ----------------------------------------------------------------------------

float TweenEngine::TotalTime(const TweenRecord& r) const {
    // Leaves the clamp in Advance without an upper bound.
    if (r.loops < 0) {
        return Infinite;
    }
    return r.delay + r.duration * static_cast<float>(r.loops);
}

// Brings a record to an absolute time, delay included, rather than by a step, so a sequence can
// move it both ways. The value is applied first, then OnUpdate runs, then OnComplete. Setters and
// callbacks can kill the record, hence the alive checks; callers keep depth above zero, so r is
// not recycled meanwhile.
void TweenEngine::Advance(TweenRecord& r, float time) {
    const float total = TotalTime(r);
    time = std::clamp(time, 0.f, total);
    // A finished child is sent to its clamped end time again by later sweeps; returning here keeps
    // its callbacks from repeating.
    if (time == r.position) {
        return;
    }
    r.position = time;
    const float local = time - r.delay;
    if (local < 0.f) {
        return;
    }
    // A rewind does not clear started, so later loops reuse the start value read the first time.
    if (!r.started) {
        r.started = true;
        Startup(r);
    }
    int loop;
    float fraction;
    if (r.duration <= 0.f) {
        // There is no length to divide by, so go straight to the end of the last loop.
        loop = r.loops > 0 ? r.loops - 1 : 0;
        fraction = 1.f;
    } else if (r.loops >= 0 && local >= r.duration * static_cast<float>(r.loops)) {
        // The exact end belongs to the last loop at fraction 1; dividing would give the next loop
        // at fraction 0. With 3 loops of 0.5 s, a local time of 1.5 is loop 2 at 1, and 1.2 is
        // loop 2 at 0.4.
        loop = r.loops - 1;
        fraction = 1.f;
    } else {
        loop = static_cast<int>(local / r.duration);
        fraction = std::clamp((local - static_cast<float>(loop) * r.duration) / r.duration, 0.f, 1.f);
    }
    if (r.IsSequence()) {
        SequenceGoto(r, loop, fraction);
    } else {
        Apply(r, fraction, loop);
    }
    if (!r.alive) {
        return;
    }
    if (r.onUpdate) {
        Guard("tween OnUpdate", r.onUpdate);
        if (!r.alive) {
            return;
        }
    }
    const bool done = r.loops >= 0 && time >= total;
    if (done && !r.completed) {
        r.completed = true;
        if (r.onComplete) {
            Guard("tween OnComplete", r.onComplete);
        }
    } else if (!done) {
        // Time has moved back from the end, as in a yoyo sequence, so OnComplete may run again on
        // the next arrival.
        r.completed = false;
    }
}

void TweenEngine::Startup(TweenRecord& r) {
    // A sequence has no start value of its own; its children read theirs when the playhead reaches
    // them.
    if (r.IsSequence() || (r.target.hasOwner && !r.target.owner)) {
        return;
    }
    const Vec4 target = r.end;
    switch (r.kind) {
    case TweenKind::Value:
        if (r.getter) {
            Guard("tween getter", [&] { r.start = r.getter(); });
        }
        break;
    case TweenKind::Position: r.start = Vec4(r.transform->Position(), 0.f); break;
    case TweenKind::LocalPosition: r.start = Vec4(r.transform->LocalPosition(), 0.f); break;
    case TweenKind::LocalScale: r.start = Vec4(r.transform->LocalScale(), 0.f); break;
    case TweenKind::LocalScaleAxis: r.start = Vec4(r.transform->LocalScale()[r.axis], 0.f, 0.f, 0.f); break;
    case TweenKind::LocalEuler:
        r.start = Vec4(r.transform->LocalEulerAngles(), 0.f);
        for (int i = 0; i < 3; ++i) {
            r.end[i] = r.start[i] + DeltaAngle(r.start[i], target[i]);
        }
        break;
    case TweenKind::Sequence: break;
    }
}

void TweenEngine::Apply(TweenRecord& r, float fraction, int loop) {
    // Flipped before easing, so the way back retraces the same curve: fraction 0.25 of an odd loop
    // shows what 0.75 shows on the way out.
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) {
        fraction = 1.f - fraction;
    }
    const float e = EvaluateEase(r.ease, fraction);
    Vec4 value = r.start;
    switch (r.motion) {
    // Back and Elastic eases push e past 0 or 1, which carries the value beyond its ends.
    case TweenMotion::Lerp: value = r.start + (r.end - r.start) * e; break;
    case TweenMotion::Punch: {
        // Swings of decaying size; the backward half of each swing is scaled by the elasticity.
        const float wave = std::sin(static_cast<float>(r.waves) * Pi * e);
        // With 5 waves, e = 0.1 puts the sine at 1 and the swing at 0.9; e = 0.3 puts it at -1 and
        // the swing at -0.7 times the elasticity. The factor 1 - e brings the value back to the
        // start.
        const float swing = (wave >= 0.f ? wave : wave * r.elasticity) * (1.f - e);
        value += Vec4(r.amount * swing, 0.f);
        break;
    }
    case TweenMotion::Shake: {
        const int segments = static_cast<int>(r.keys.size()) - 1;
        if (segments > 0) {
            const float at = e * static_cast<float>(segments);
            // The clamp lets e = 1 use the last segment with a mix weight of 1 instead of reading
            // past the keys. With 5 segments, e = 0.5 falls halfway between keys 2 and 3.
            const int i = std::clamp(static_cast<int>(at), 0, segments - 1);
            value += Vec4(glm::mix(r.keys[static_cast<size_t>(i)], r.keys[static_cast<size_t>(i) + 1],
                                   at - static_cast<float>(i)),
                          0.f);
        }
        break;
    }
    }
    if (r.snapping) {
        value = glm::round(value);
    }
    Write(r, value);
}

void TweenEngine::Write(TweenRecord& r, const Vec4& v) {
    // The transform must not be touched once its owner is gone.
    if (r.target.hasOwner && !r.target.owner) {
        return;
    }
    switch (r.kind) {
    case TweenKind::Value:
        if (r.setter) {
            Guard("tween setter", [&] { r.setter(v); });
        }
        break;
    case TweenKind::Position: r.transform->SetPosition(Vec3(v)); break;
    case TweenKind::LocalPosition: r.transform->SetLocalPosition(Vec3(v)); break;
    case TweenKind::LocalScale: r.transform->SetLocalScale(Vec3(v)); break;
    case TweenKind::LocalScaleAxis: {
        // The scale is read afresh for each write, so tweens on the other axes can run at the same
        // time.
        Vec3 s = r.transform->LocalScale();
        s[r.axis] = v.x;
        r.transform->SetLocalScale(s);
        break;
    }
    case TweenKind::LocalEuler: r.transform->SetLocalEulerAngles(Vec3(v)); break;
    case TweenKind::Sequence: break;
    }
}

// Turns loop and fraction into a playhead position and plays what lies between, so a long frame
// skips no loop or callback. Take a length of 1 s, linear ease, the playhead at 0.9 in loop 0 and
// a step to 0.2 into loop 1. Restart sweeps 0.9 to 1, rewinds and sweeps -1 to 0.2; yoyo sweeps
// 0.9 to 1, then 1 to 0.8.
void TweenEngine::SequenceGoto(TweenRecord& r, int loop, float fraction) {
    const bool yoyo = r.loopType == LoopType::Yoyo;
    if (yoyo && loop % 2 == 1) {
        fraction = 1.f - fraction;
    }
    const float head =
        r.duration > 0.f ? std::clamp(r.duration * EvaluateEase(r.ease, fraction), 0.f, r.duration) : 0.f;
    while (r.loopIndex < loop) {
        const bool backward = yoyo && r.loopIndex % 2 == 1;
        const float end = backward ? 0.f : r.duration;
        Sweep(r, r.head, end);
        if (!r.alive) {
            return;
        }
        if (yoyo) {
            r.head = end;
        } else {
            RewindChildren(r);
            // Below zero, so that callbacks at time 0 fire again: a forward sweep wants them
            // strictly after its starting point.
            r.head = -1.f;
        }
        ++r.loopIndex;
    }
    Sweep(r, r.head, head);
    r.head = head;
}

// Moves the playhead from one time to another: forwards, every item reached is brought to its
// time in the order of the timeline and callbacks passed over fire; backwards, the reverse.
void TweenEngine::Sweep(TweenRecord& r, float from, float to) {
    if (to >= from) {
        // Items cannot be added once the sequence has started, so references into r.items hold
        // while callbacks run.
        for (size_t i = 0; i < r.items.size(); ++i) {
            SequenceItem& item = r.items[i];
            if (item.at > to) {
                break;
            }
            if (item.callback) {
                // The range leaves out from and includes to, so a callback exactly where the last
                // sweep stopped does not fire twice.
                if (item.at > from) {
                    Guard("sequence callback", item.callback);
                }
            } else if (TweenRecord* c = Child(item.child, item.generation)) {
                Advance(*c, to - item.at);
            }
            if (!r.alive) {
                return;
            }
        }
        return;
    }
    for (size_t i = r.items.size(); i-- > 0;) {
        SequenceItem& item = r.items[i];
        // Not reached on the way forward, so there is nothing to undo.
        if (item.at > from) {
            continue;
        }
        if (item.callback) {
            // The mirrored range: sweeping from 1 to 0.8 fires callbacks at 0.9 and 0.8, but not
            // one at 1, which fired on the way forward.
            if (item.at >= to && item.at < from) {
                Guard("sequence callback", item.callback);
            }
        } else if (TweenRecord* c = Child(item.child, item.generation)) {
            // A child that starts after the new playhead is held at time 0 and so shows its start
            // value.
            Advance(*c, std::max(to - item.at, 0.f));
        }
        if (!r.alive) {
            return;
        }
    }
}

void TweenEngine::RewindChildren(TweenRecord& r) {
    // Last to first, so that when children share a property the start value of the earliest is
    // written last and remains.
    for (size_t i = r.items.size(); i-- > 0;) {
        const SequenceItem& item = r.items[i];
        if (TweenRecord* c = item.callback ? nullptr : Child(item.child, item.generation)) {
            ResetChild(*c);
        }
    }
}

// Back to the state before the timeline reached it, showing its start value again.
void TweenEngine::ResetChild(TweenRecord& c) {
    if (!c.started) {
        return;
    }
    if (c.IsSequence()) {
        RewindChildren(c);
    } else {
        // Applied directly and not through Advance, so a rewind runs neither OnUpdate nor
        // OnComplete.
        Apply(c, 0.f, 0);
    }
    // Clamped times are never negative, so the next Advance to 0 is not taken for a standstill.
    c.position = -1.f;
    c.completed = false;
    c.loopIndex = 0;
    c.head = -1.f;
}

// --- Ending ----------------------------------------------------------------------------------

void TweenEngine::CompleteRecord(TweenRecord& r) {
    if (r.loops < 0) {
        return;
    }
    // Holds back release while callbacks run inside Advance; a record killed there can still be
    // read when the caller checks alive.
    ++depth;
    r.elapsed = TotalTime(r);
    Advance(r, r.elapsed);
    --depth;
}

// Only flags the record and its children and lowers the live counts. Items and callbacks stay in
// place until Release, since code up the stack may be using them.
void TweenEngine::MarkDead(TweenRecord& r) {
    if (!r.alive) {
        return;
    }
    r.alive = false;
    --(r.IsSequence() ? liveSequences : liveTweens);
    for (const SequenceItem& item : r.items) {
        if (TweenRecord* c = item.callback ? nullptr : Child(item.child, item.generation)) {
            MarkDead(*c);
        }
    }
}

// The record is dead before OnKill runs, so a Kill on the same handle from that callback finds
// nothing and cannot recurse. Only the root is queued, as Release walks down to the children.
void TweenEngine::KillRecord(TweenRecord& r, bool complete) {
    if (!r.alive) {
        return;
    }
    // A tween whose owner is gone ends silently: its callbacks may point into the owner.
    if (complete && !(r.target.hasOwner && !r.target.owner)) {
        CompleteRecord(r);
        if (!r.alive) {
            return;
        }
    }
    MarkDead(r);
    pendingRelease.push_back(r.self);
    if (r.onKill) {
        // Without this, killing another tween inside the callback could release r and destroy the
        // function while it runs.
        ++depth;
        Guard("tween OnKill", r.onKill);
        --depth;
    }
    ReleasePending();
}

int TweenEngine::KillTarget(const void* target, bool complete) {
    // Tweens without a target have a null key, so null would match them.
    if (!target) {
        return 0;
    }
    const TweenId asId(target);
    int killed = 0;
    // Tweens made by the callbacks of those killed are left alone.
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, because callbacks may create tweens and make the list reallocate.
        const Entry e = active[i];
        TweenRecord& r = *records[e.index];
        // Children are not matched by their own target or id; they end with their sequence.
        if (r.generation == e.generation && r.alive && r.parent == NoParent &&
            (r.target.key == target || r.id == asId)) {
            KillRecord(r, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenEngine::KillId(TweenId id, bool complete) {
    // Zero is the value carried by tweens without an id.
    if (!id.IsSet()) {
        return 0;
    }
    int killed = 0;
    // Tweens made by the callbacks of those killed are left alone.
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active[i];
        TweenRecord& r = *records[e.index];
        if (r.generation == e.generation && r.alive && r.parent == NoParent && r.id == id) {
            KillRecord(r, complete);
            ++killed;
        }
    }
    return killed;
}

// The result counts roots: a sequence counts once, however many children it has.
int TweenEngine::KillAll(bool complete) {
    int killed = 0;
    // Tweens made by the callbacks of those killed are left alone.
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active[i];
        TweenRecord& r = *records[e.index];
        if (r.generation == e.generation && r.alive && r.parent == NoParent) {
            KillRecord(r, complete);
            ++killed;
        }
    }
    return killed;
}

// Paused tweens and those still in their delay count as well.
bool TweenEngine::IsTweening(const void* target) const {
    const TweenId asId(target);
    for (const Entry& e : active) {
        const TweenRecord& r = *records[e.index];
        if (r.generation == e.generation && r.alive && r.parent == NoParent &&
            (r.target.key == target || r.id == asId)) {
            return true;
        }
    }
    return false;
}

// --- The frame -------------------------------------------------------------------------------

void TweenEngine::OnAnimate(Engine& e) {
    const float scaled = e.GetTime().deltaTime;
    const float unscaled = e.GetTime().unscaledDeltaTime;
    // Kills during the pass only queue records, so the references below stay valid until it ends.
    ++depth;
    // Tweens created by callbacks during this pass start on the next frame.
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry entry = active[i];
        TweenRecord& r = *records[entry.index];
        // Entries of dead or reused records, and of tweens now driven by a sequence, remain in the
        // list until the cleanup after the loop.
        if (r.generation != entry.generation || !r.alive || r.parent != NoParent) {
            continue;
        }
        if (r.target.hasOwner && !r.target.owner) {
            KillRecord(r, false);
            continue;
        }
        if (r.paused) {
            continue;
        }
        // The sum may run past the end, which Advance clamps.
        r.elapsed += r.unscaled ? unscaled : scaled;
        Advance(r, r.elapsed);
        if (r.alive && r.completed) {
            // No completing here: the end value is applied and OnComplete has already run.
            KillRecord(r, false);
        }
    }
    --depth;
    // Entries are removed only here, after the pass, because the loops over active go by index.
    // The rest keep their order, so tweens run in order of creation and the newest writes last on
    // a shared property.
    std::erase_if(active, [this](const Entry& entry) {
        const TweenRecord& r = *records[entry.index];
        return r.generation != entry.generation || !r.alive || r.parent != NoParent;
    });
    ReleasePending();
}

} // namespace Engine
