/*
 * Runs a state machine whose flags, indexed like the controller's parameters, pick a state, and
 * keeps a clock for that state from which the pose and length queries are computed. The setters
 * just store a flag; Advance later turns the flags into a change of state through Choose and
 * Enter. Rebind has to fill the per-parameter and per-state vectors first, because the other
 * methods index them without checking sizes. Enabling joins the per-frame AnimationSystem, and
 * disabling or destroying leaves it.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

Animator::Animator(std::shared_ptr<const AnimatorController> value) {
    SetController(std::move(value));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    Rebind();
}

void Animator::Rebind() {
    values.clear();
    stateParameters.clear();
    currentState = -1;
    stateTime = 0.f;
    endedState = -1;
    // Leaving currentState at -1 here is what makes Current() return null and Advance do nothing.
    if (!controller || controller->states.empty()) {
        return;
    }
    for (const AnimatorParameter& p : controller->parameters) {
        // One entry is pushed per parameter, so a parameter's index also finds its value; triggers
        // get false whatever their defaultValue says.
        values.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
    }
    // Looked up once here rather than by name for every state in every frame.
    for (const AnimatorState& s : controller->states) {
        stateParameters.push_back(s.parameter.empty() ? -1 : controller->FindParameter(s.parameter));
    }
    Enter(controller->defaultState);
}

// Since parameters are kept, a bool that is still true can move the animator out of the default
// state again at the next Advance.
void Animator::WriteDefaultValues() {
    if (controller && !controller->states.empty()) {
        Enter(controller->defaultState);
    }
}

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const {
    int index = controller ? controller->FindParameter(name) : -1;
    // The index test comes first: without a controller the index is -1, so the null pointer is not
    // followed.
    if (index < 0 || controller->parameters[static_cast<size_t>(index)].type != type) {
        const char* kind = type == AnimatorParameterType::Bool ? "bool" : "trigger";
        Debug::LogWarning(std::string(operation) + ": animator controller \"" +
                          (controller ? controller->name : std::string()) + "\" has no " + kind +
                          " parameter \"" + std::string(name) + "\"");
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    int index = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool");
    if (index >= 0) {
        values[static_cast<size_t>(index)] = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    int index = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return index >= 0 && values[static_cast<size_t>(index)];
}

void Animator::SetTrigger(std::string_view name) {
    int index = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (index >= 0) {
        // A flag, not a counter: setting the trigger twice before an update enters its state once.
        values[static_cast<size_t>(index)] = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    int index = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (index >= 0) {
        values[static_cast<size_t>(index)] = false;
    }
}

// Looks the name up directly instead of through ParameterIndex, so asking about an unknown trigger
// returns false without a warning.
bool Animator::IsTriggerSet(std::string_view name) const {
    int index = controller ? controller->FindParameter(name) : -1;
    return index >= 0 &&
           controller->parameters[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger &&
           values[static_cast<size_t>(index)];
}

const AnimatorState* Animator::Current() const {
    if (!controller || currentState < 0) {
        return nullptr;
    }
    return &controller->states[static_cast<size_t>(currentState)];
}

float Animator::EffectiveSpeed() const {
    const AnimatorState* s = Current();
    // The sign is dropped, so negative speeds play forwards: speed -2 with a state speed of 0.5
    // gives a rate of 1.
    return std::fabs(speed * (s ? s->speed : 1.f));
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer != 0) {
        throw std::out_of_range("Animator layer " + std::to_string(layer) +
                                " does not exist; only layer 0 does");
    }
    // The name and pose are views into the controller's strings, so they must not be used after
    // that controller is gone.
    AnimatorStateInfo info;
    if (const AnimatorState* s = Current()) {
        info.name = s->name;
        info.pose = s->pose;
        info.length = CurrentStateLength();
        // stateTime already includes the speeds, so it is divided by the clip length and not by
        // info.length. For a 2 second clip at rate 2, half a second of frames gives stateTime 1
        // and a result of 0.5, while info.length is 1.
        info.normalizedTime = stateTime / s->length;
        info.loop = s->loop;
    }
    return info;
}

float Animator::CurrentStateLength() const {
    const AnimatorState* s = Current();
    if (!s) {
        return 0.f;
    }
    float rate = EffectiveSpeed();
    // A frozen animator never finishes; the clip length is the more useful answer for a waiter.
    return rate > 0.f ? s->length / rate : s->length;
}

std::string_view Animator::CurrentStateName() const {
    const AnimatorState* s = Current();
    return s ? std::string_view(s->name) : std::string_view();
}

std::string_view Animator::PoseName() const {
    const AnimatorState* s = Current();
    return s ? std::string_view(s->pose) : std::string_view();
}

float Animator::PoseFraction() const {
    const AnimatorState* s = Current();
    if (!s) {
        return 0.f;
    }
    float f = stateTime / s->length;
    if (!s->loop) {
        return f < 1.f ? f : 1.f;
    }
    // Keeps the part after the last full pass: 5 seconds into a 2 second clip is 2.5 passes, so
    // 0.5. Exactly at the end it wraps to 0.
    return f - std::floor(f);
}

// Needs a controller, which Advance checks beforehand. Triggers get a pass of their own before
// bools, so a set trigger wins even over a bool state authored earlier. The trigger's index goes
// back to the caller, which clears it; nothing is changed here.
int Animator::Choose(int& triggerParameter) const {
    triggerParameter = -1;
    const auto& states = controller->states;
    for (size_t i = 0; i < states.size(); ++i) {
        const int p = stateParameters[i];
        if (states[i].parameterType == AnimatorParameterType::Trigger && p >= 0 &&
            values[static_cast<size_t>(p)]) {
            triggerParameter = p;
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const int p = stateParameters[i];
        if (states[i].parameterType == AnimatorParameterType::Bool && p >= 0 &&
            values[static_cast<size_t>(p)]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Leaves endedState alone, because Advance records it just before entering the exit state.
void Animator::Enter(int state) {
    currentState = state;
    stateTime = 0.f;
    triggerHold = false;
}

void Animator::Advance(float deltaTime) {
    if (!controller || currentState < 0) {
        return;
    }
    int trigger = -1;
    int chosen = Choose(trigger);
    // The block on replaying an ended state lasts only while that state is still the choice. Once
    // its bool goes false, or another state is chosen, it may play again.
    if (chosen != endedState) {
        endedState = -1;
    }
    if (trigger >= 0) {
        values[static_cast<size_t>(trigger)] = false;
        Enter(chosen);
        // Must follow Enter, which clears the hold.
        triggerHold = true;
        return;
    }
    if (!triggerHold && chosen >= 0 && chosen != currentState && chosen != endedState) {
        Enter(chosen);
        return;
    }
    const AnimatorState& s = controller->states[static_cast<size_t>(currentState)];
    stateTime += deltaTime * std::fabs(speed * s.speed);
    // The hold ends after one pass for looping states too. A waiting bool takes effect at the next
    // update, since this update's choice was made above.
    if (stateTime >= s.length) {
        triggerHold = false;
    }
    if (!s.loop && stateTime >= s.length && s.exitState >= 0) {
        // Without this, a state whose bool stays true would be entered again at the next update,
        // bouncing between it and its exit. Time past the end is dropped, as Enter starts the exit
        // state at 0.
        endedState = currentState;
        Enter(s.exitState);
    }
}

void Animator::OnEnable() {
    // The first enable skips this, so parameters set before it are kept.
    if (wasDisabled && writeDefaults) {
        Rebind();
    }
    wasDisabled = false;
    GetEngine().GetOrAddModule<AnimationSystem>().Register(*this);
}

void Animator::OnDisable() {
    wasDisabled = true;
    if (auto* system = GetEngine().GetModule<AnimationSystem>()) {
        system->Unregister(*this);
    }
}

void Animator::OnDestroy() {
    // The system holds raw pointers, so this one must be gone before the animator is.
    // Unregistering again after OnDisable changes nothing.
    if (auto* system = GetEngine().GetModule<AnimationSystem>()) {
        system->Unregister(*this);
    }
}

} // namespace Engine
