// An authored animation state machine: the states an Animator can be in and the parameters that
// choose between them. Read-only content, shared by every Animator that uses it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false; // bools only; triggers always start unset
};

struct AnimatorState {
    std::string name;
    // The parameter that selects this state (a bool that is true, or a trigger that is set);
    // empty for states reached only as the default or as another state's exit.
    std::string parameter;
    AnimatorParameterType parameterType = AnimatorParameterType::Bool;
    float length = 1.f; // clip length in seconds at speed 1
    float speed = 1.f;  // the state's own playback multiplier
    bool loop = true;
    // The procedural pose the renderer draws; the state's name unless authored.
    std::string pose;
    // Where a non-looping clip goes when it ends; -1 holds its last frame.
    int exitState = -1;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
};

// Reads a controller from content. The form:
//   { "name": "Shopper", "defaultState": "Idle",
//     "parameters": [ { "name": "Idle", "type": "bool", "default": true } ],      (optional)
//     "states": [ { "name": "Idle", "bool": "Idle", "length": 1.2, "loop": true, "pose": "Stand" },
//                 { "name": "Hand", "trigger": "Hand", "length": 2, "loop": false, "exit": "Idle",
//                   "speed": 1 } ] }
// Parameters named by states are declared implicitly (bools default to false). On failure it
// returns false with a message naming the JSON path, and leaves `out` untouched.
bool ParseAnimatorController(const nlohmann::json& source, AnimatorController& out, std::string& error);

} // namespace Engine
