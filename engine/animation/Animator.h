// Plays an AnimatorController on its scene object: named bool parameters and triggers choose the
// state, and the renderer draws the chosen state's pose at the state's time.
//
// Requests are applied at the next animation update, not when they are made: right after SetBool
// or SetTrigger the current state is still the one being left, so CurrentStateLength() reads the
// length of that state. At each update:
//   1. A set trigger wins: the first authored state selected by a set trigger is entered (even if
//      it is the current state, which restarts it) and that trigger is consumed. A trigger that no
//      state uses stays set until ResetTrigger. Bools do not interrupt a state entered by a
//      trigger until it has played one pass of its clip.
//   2. Otherwise the first authored state whose bool is true is entered, unless it is already the
//      current state, or it is the non-looping state that just ended and exited while its bool
//      stayed true (the bool has to go false, or another state be chosen, before it plays again).
//      With no bool true the current state keeps playing.
//   3. Without a change the current state advances by the scaled frame time x speed x state
//      speed; a non-looping state that reaches its end moves to its exit state, if it has one, or
//      holds its last frame. A state entered in this update starts at time 0.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AnimatorStateInfo {
    std::string_view name; // empty without a controller
    std::string_view pose;
    float length = 0.f;         // seconds the state takes at the current speeds
    float normalizedTime = 0.f; // 0 at entry, 1 at the end of one pass; keeps growing past 1
    bool loop = false;
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Setting a controller resets parameters and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> value);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

    // Unknown names log a warning and change nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Layer 0 is the only layer; any other raises std::out_of_range.
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // Length in seconds of the current state at the current speeds (see the header comment for
    // when it changes). With a zero speed it reads the clip length.
    float CurrentStateLength() const;
    std::string_view CurrentStateName() const;
    // Seconds of clip time since the state was entered (grows past the length).
    float CurrentStateTime() const { return stateTime; }
    // Where in its clip the drawn pose is, 0..1: wrapped for looping states, held at 1 at the end.
    float PoseFraction() const;
    std::string_view PoseName() const;

    // Puts the default state's pose back (default state at time 0); parameters are kept.
    void WriteDefaultValues();
    // Parameters to their defaults, triggers cleared, default state at time 0.
    void Rebind();

    // Advances the state machine; the AnimationSystem calls it once per frame.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float speed = 1.f;
    // When true (the default) a disabled animator comes back with its parameters at their defaults
    // and in the default state, as if freshly bound; when false it resumes where it stopped.
    bool writeDefaults = true;
    // Advance on unscaled time (UI animation that must run while the game is paused).
    bool useUnscaledTime = false;

private:
    const AnimatorState* Current() const;
    int Choose(int& triggerParameter) const;
    void Enter(int state);
    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const;
    float EffectiveSpeed() const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<bool> values;         // one per controller parameter
    std::vector<int> stateParameters; // per state: the index of the parameter that selects it, or -1
    int currentState = -1;
    float stateTime = 0.f;
    int endedState = -1;      // non-looping state that ended and exited while still chosen
    bool triggerHold = false; // entered by a trigger and not yet through one pass
    bool wasDisabled = false;
};

} // namespace Engine
