#include "engine/platform/InputScript.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Engine {

namespace {

bool ReadPoint(const nlohmann::json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

} // namespace

bool ParseInputScript(std::string_view jsonText, InputScript& out, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "/: expected an object with \"events\"";
        return false;
    }
    InputScript script;
    if (auto u = doc.find("units"); u != doc.end()) {
        if (*u == "fraction") {
            script.fractionUnits = true;
        } else if (*u != "pixels") {
            error = "/units: expected \"pixels\" or \"fraction\"";
            return false;
        }
    }
    auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) {
        error = "/events: expected a list of events";
        return false;
    }
    for (size_t i = 0; i < events->size(); ++i) {
        const nlohmann::json& e = (*events)[i];
        std::string at = "/events/" + std::to_string(i);
        if (!e.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        ScriptedAction a;
        bool hasFrame = e.contains("frame");
        bool hasTime = e.contains("time");
        if (hasFrame == hasTime) {
            error = at + ": give exactly one of \"frame\" or \"time\"";
            return false;
        }
        if (hasFrame) {
            if (!e["frame"].is_number_integer() || e["frame"].get<long long>() < 0) {
                error = at + "/frame: expected a whole number >= 0";
                return false;
            }
            a.frame = e["frame"].get<long long>();
        } else {
            if (!e["time"].is_number() || e["time"].get<double>() < 0) {
                error = at + "/time: expected a number of seconds >= 0";
                return false;
            }
            a.time = e["time"].get<double>();
        }
        int kinds = 0;
        auto point = [&](const char* key, ScriptedAction::Kind kind) -> bool {
            if (!e.contains(key)) {
                return true;
            }
            ++kinds;
            a.kind = kind;
            if (!ReadPoint(e[key], a.position)) {
                error = at + "/" + key + ": expected [x, y]";
                return false;
            }
            a.hasPosition = true;
            return true;
        };
        auto flag = [&](const char* key, ScriptedAction::Kind kind) {
            if (e.contains(key)) {
                ++kinds;
                a.kind = kind;
            }
        };
        if (!point("press", ScriptedAction::Kind::Press) || !point("move", ScriptedAction::Kind::Move)) {
            return false;
        }
        if (e.contains("release")) {
            ++kinds;
            a.kind = ScriptedAction::Kind::Release;
            if (e["release"].is_array()) {
                if (!ReadPoint(e["release"], a.position)) {
                    error = at + "/release: expected true or [x, y]";
                    return false;
                }
                a.hasPosition = true;
            }
        }
        if (e.contains("drag")) {
            ++kinds;
            a.kind = ScriptedAction::Kind::Drag;
            const auto& d = e["drag"];
            if (!d.is_object() || !d.contains("to") || !ReadPoint(d["to"], a.position)) {
                error = at + "/drag: expected { \"to\": [x, y], \"seconds\": s }";
                return false;
            }
            a.hasPosition = true;
            a.seconds = d.contains("seconds") && d["seconds"].is_number() ? d["seconds"].get<float>() : 0.f;
            if (a.seconds < 0) {
                error = at + "/drag/seconds: expected a number >= 0";
                return false;
            }
        }
        flag("pause", ScriptedAction::Kind::Pause);
        flag("resume", ScriptedAction::Kind::Resume);
        flag("quit", ScriptedAction::Kind::Quit);
        if (kinds != 1) {
            error = at + ": expected exactly one of press, move, drag, release, pause, resume, quit";
            return false;
        }
        script.actions.push_back(a);
    }
    out = std::move(script);
    return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseInputScript(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace Engine
