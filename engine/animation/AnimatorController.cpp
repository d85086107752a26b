/*
 * Turns a JSON description into a controller whose states refer to each other by index, and looks
 * up states and parameters by name. Parsing reads the parameters first, then the states, which may
 * add parameters of their own, and last resolves exit and default names, once all states are
 * known. A Reader carries the caller's error string through these steps, and the first failure
 * ends the parse. Everything is gathered in a local controller that replaces the output only on
 * success.
 */
#include "engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>

namespace Engine {

// Compares exact names in authored order and returns -1 when none matches. The index stays
// meaningful only while the order of the states is unchanged.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

using Json = nlohmann::json;

// Small checks that return true to go on and false after writing a message, so that calls can be
// chained with || and stop at the first problem.
struct Reader {
    std::string& error;

    // Returns false at all times, so a caller can report and leave in one statement.
    bool Fail(const std::string& path, const std::string& what) {
        error = path + ": " + what;
        return false;
    }

    // Unknown keys are refused so that a misspelt "lenght" does not silently become the default.
    bool OnlyKeys(const Json& object, const std::string& path, std::initializer_list<const char*> known) {
        // The caller must have checked that this is an object, because key() is not available when
        // iterating other JSON types.
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* k : known) {
                found = found || it.key() == k;
            }
            if (!found) {
                return Fail(path + "." + it.key(), "unknown key");
            }
        }
        return true;
    }

    // A pointer, not an iterator: GCC's optimiser cannot see that a found iterator is non-null.
    static const Json* Value(const Json& object, const char* key) {
        return object.contains(key) ? &object.at(key) : nullptr;
    }

    // A missing optional key leaves out as it was, so a value placed there beforehand acts as the
    // default. Empty strings are refused even for optional keys, which lets the parser read an
    // empty result as "not given".
    bool String(const Json& object, const char* key, const std::string& path, std::string& out, bool required) {
        const Json* v = Value(object, key);
        if (!v) {
            return required ? Fail(path + "." + key, "expected a string") : true;
        }
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            return Fail(path + "." + key, "expected a non-empty string");
        }
        out = v->get_ref<const std::string&>();
        return true;
    }

    bool Bool(const Json& object, const char* key, const std::string& path, bool& out) {
        const Json* v = Value(object, key);
        if (!v) {
            return true;
        }
        if (!v->is_boolean()) {
            return Fail(path + "." + key, "expected true or false");
        }
        out = v->get<bool>();
        return true;
    }

    // Zero is refused along with negative and non-finite numbers, since Animator divides by the
    // length. As with the other readers, a missing optional key keeps the value already in out.
    bool Positive(const Json& object, const char* key, const std::string& path, float& out, bool required) {
        const Json* v = Value(object, key);
        if (!v) {
            return required ? Fail(path + "." + key, "expected a positive number of seconds") : true;
        }
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() <= 0.0) {
            return Fail(path + "." + key, "expected a positive number");
        }
        out = v->get<float>();
        return true;
    }

    // Declares a parameter, or checks that an earlier declaration agrees on its type.
    bool Declare(AnimatorController& c, const std::string& name, AnimatorParameterType type, const std::string& path) {
        // Several states may share one parameter as long as they agree on its type. A name seen
        // for the first time is added with a false default; one listed under "parameters" keeps
        // its authored default.
        int index = c.FindParameter(name);
        if (index < 0) {
            c.parameters.push_back({name, type, false});
            return true;
        }
        if (c.parameters[static_cast<size_t>(index)].type != type) {
            return Fail(path, "parameter \"" + name + "\" is used both as a bool and as a trigger");
        }
        return true;
    }
};

} // namespace

bool ParseAnimatorController(const Json& source, AnimatorController& out, std::string& error) {
    Reader r{error};
    // Filled in place of out, so a failure halfway leaves the caller's controller as it was.
    AnimatorController c;
    if (!source.is_object()) {
        return r.Fail("$", "expected an object");
    }
    if (!r.OnlyKeys(source, "$", {"name", "defaultState", "parameters", "states"}) ||
        !r.String(source, "name", "$", c.name, false)) {
        return false;
    }

    // Read before the states, so that Declare finds these entries and checks against them instead
    // of adding its own.
    if (auto it = source.find("parameters"); it != source.end()) {
        if (!it->is_array()) {
            return r.Fail("$.parameters", "expected a list");
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& p = (*it)[i];
            const std::string path = "$.parameters[" + std::to_string(i) + "]";
            if (!p.is_object()) {
                return r.Fail(path, "expected an object");
            }
            AnimatorParameter parameter;
            // Stands when "type" is missing, making the parameter a bool.
            std::string type = "bool";
            if (!r.OnlyKeys(p, path, {"name", "type", "default"}) || !r.String(p, "name", path, parameter.name, true) ||
                !r.String(p, "type", path, type, false) || !r.Bool(p, "default", path, parameter.defaultValue)) {
                return false;
            }
            if (type == "bool") {
                parameter.type = AnimatorParameterType::Bool;
            } else if (type == "trigger") {
                parameter.type = AnimatorParameterType::Trigger;
                if (parameter.defaultValue) {
                    return r.Fail(path + ".default", "a trigger cannot start set");
                }
            } else {
                return r.Fail(path + ".type", "expected \"bool\" or \"trigger\", got \"" + type + "\"");
            }
            // FindParameter returns the first match, so a second entry with the same name could
            // never be reached.
            if (c.FindParameter(parameter.name) >= 0) {
                return r.Fail(path + ".name", "duplicate parameter \"" + parameter.name + "\"");
            }
            c.parameters.push_back(parameter);
        }
    }

    auto states = source.find("states");
    if (states == source.end() || !states->is_array() || states->empty()) {
        return r.Fail("$.states", "expected a non-empty list of states");
    }
    // Exit names wait here because a state may name one that comes later in the list. Each pass of
    // the loop adds exactly one state or fails, so exits[i] belongs to c.states[i].
    std::vector<std::string> exits(states->size());
    for (size_t i = 0; i < states->size(); ++i) {
        const Json& s = (*states)[i];
        const std::string path = "$.states[" + std::to_string(i) + "]";
        if (!s.is_object()) {
            return r.Fail(path, "expected an object");
        }
        AnimatorState state;
        std::string boolName, triggerName;
        // The order of the checks decides which problem is reported when a state has several:
        // unknown keys come first, then the fields from left to right.
        if (!r.OnlyKeys(s, path, {"name", "bool", "trigger", "length", "speed", "loop", "pose", "exit"}) ||
            !r.String(s, "name", path, state.name, true) || !r.String(s, "bool", path, boolName, false) ||
            !r.String(s, "trigger", path, triggerName, false) || !r.Positive(s, "length", path, state.length, true) ||
            !r.Positive(s, "speed", path, state.speed, false) || !r.Bool(s, "loop", path, state.loop) ||
            !r.String(s, "pose", path, state.pose, false) || !r.String(s, "exit", path, exits[i], false)) {
            return false;
        }
        if (!boolName.empty() && !triggerName.empty()) {
            return r.Fail(path, "a state is selected by a bool or by a trigger, not both");
        }
        // Looping is the default, so a state with an exit has to say "loop": false explicitly.
        if (!exits[i].empty() && state.loop) {
            return r.Fail(path + ".exit", "a looping state never ends, so it cannot have an exit");
        }
        if (c.FindState(state.name) >= 0) {
            return r.Fail(path + ".name", "duplicate state \"" + state.name + "\"");
        }
        // With neither name given, the parameter stays empty and Animator stores -1 for the state,
        // so Choose passes over it.
        if (!boolName.empty()) {
            state.parameter = boolName;
            state.parameterType = AnimatorParameterType::Bool;
        } else if (!triggerName.empty()) {
            state.parameter = triggerName;
            state.parameterType = AnimatorParameterType::Trigger;
        }
        if (!state.parameter.empty() && !r.Declare(c, state.parameter, state.parameterType, path)) {
            return false;
        }
        if (state.pose.empty()) {
            state.pose = state.name;
        }
        c.states.push_back(std::move(state));
    }
    // With states Idle and Hand, where Hand has the exit "Idle", exits is {"", "Idle"}: the first
    // is skipped and keeps exitState -1, the second gets 0. A state may also name itself and then
    // restarts when it ends.
    for (size_t i = 0; i < exits.size(); ++i) {
        if (exits[i].empty()) {
            continue;
        }
        int target = c.FindState(exits[i]);
        if (target < 0) {
            return r.Fail("$.states[" + std::to_string(i) + "].exit", "no state named \"" + exits[i] + "\"");
        }
        c.states[i].exitState = target;
    }

    std::string defaultName;
    if (!r.String(source, "defaultState", "$", defaultName, false)) {
        return false;
    }
    // Without a name defaultState stays 0, the first state, which exists because an empty list was
    // refused above.
    if (!defaultName.empty()) {
        c.defaultState = c.FindState(defaultName);
        if (c.defaultState < 0) {
            return r.Fail("$.defaultState", "no state named \"" + defaultName + "\"");
        }
    }
    // The last step, after which nothing can fail; Animator can then use the exit and default
    // indices without range checks.
    out = std::move(c);
    return true;
}

} // namespace Engine
