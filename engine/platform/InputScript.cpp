/*
 * Turns the JSON text of an input script into a list of scripted actions, refusing anything it
 * does not fully understand. LoadInputScript guards the file's size, reads it and hands the text
 * to ParseInputScript, which checks nesting, then syntax, then the top-level members, then the
 * events one by one. Results build up in a local script that reaches the caller after the last
 * event has passed, so a failed call leaves the caller's previous script as it was. Failures
 * travel back as a false return plus a message that starts with a JSON path, to which the loader
 * adds the file's path.
 */
#include "engine/platform/InputScript.h"

#include "engine/core/JsonNesting.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Scripts are a list of flat events; anything nested deeper is a mistake, and refusing it before
// parsing keeps every later step (which recurses per level) within a small bound.
constexpr int MaxScriptDepth = 8;

bool TooDeep(std::string_view text) {
    return Engine::FindTooDeepNesting(text, MaxScriptDepth) != std::string_view::npos;
}

// Writes out once both coordinates have passed, so a refused point leaves it unchanged. The range
// is checked as double, before narrowing; at up to 1e7 a float still holds whole numbers exactly.
bool ReadPoint(const Json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        return false;
    }
    const double x = v[0].get<double>();
    const double y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e7 || std::fabs(y) > 1e7) {
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// The members of object that are not in allowed, as "'a', 'b'"; empty when there are none.
std::string UnknownMembers(const Json& object, std::initializer_list<std::string_view> allowed) {
    std::string unknown;
    // The JSON library keeps an object's members sorted by key, so the names come out
    // alphabetically, not as written: {"b": 1, "a": 2} with nothing allowed gives 'a', 'b'.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            unknown += (unknown.empty() ? "'" : ", '") + it.key() + "'";
        }
    }
    return unknown;
}

} // namespace

bool ParseInputScript(std::string_view jsonText, InputScript& out, std::string& error) {
    if (TooDeep(jsonText)) {
        error = "arrays and objects nest deeper than " + std::to_string(MaxScriptDepth) + " levels";
        return false;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which must
    // be tested before doc is used.
    Json doc = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "/: expected an object with \"events\"";
        return false;
    }
    if (std::string unknown = UnknownMembers(doc, {"units", "events"}); !unknown.empty()) {
        error = "/: unknown member " + unknown + " (expected units, events)";
        return false;
    }
    InputScript script;
    if (auto u = doc.find("units"); u != doc.end()) {
        // A value that is not a string compares unequal to both names, so "units": 5 ends in the
        // error below without a separate type check.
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
    // Used twice per event: to find which action it names, and in the default case below to get
    // from the kind back to its key.
    static constexpr std::pair<const char*, ScriptedAction::Kind> actions[] = {
        {"press", ScriptedAction::Kind::Press}, {"move", ScriptedAction::Kind::Move},
        {"drag", ScriptedAction::Kind::Drag},   {"release", ScriptedAction::Kind::Release},
        {"pause", ScriptedAction::Kind::Pause}, {"resume", ScriptedAction::Kind::Resume},
        {"quit", ScriptedAction::Kind::Quit},
    };
    for (size_t i = 0; i < events->size(); ++i) {
        const Json& e = (*events)[i];
        const std::string at = "/events/" + std::to_string(i);
        // Returns false so that a check can report and leave in one statement. The index counts
        // from 0 in written order: a bad frame in the third event reads "/events/2/frame: ...".
        auto fail = [&](const std::string& where, const std::string& what) {
            error = at + where + ": " + what;
            return false;
        };
        if (!e.is_object()) {
            return fail("", "expected an object");
        }
        if (std::string unknown = UnknownMembers(
                e, {"frame", "time", "press", "move", "drag", "release", "pause", "resume", "quit"});
            !unknown.empty()) {
            return fail(
                "",
                "unknown member " + unknown +
                    " (expected frame or time, and one of press, move, drag, release, pause, resume, quit)");
        }
        ScriptedAction a;
        const bool hasFrame = e.contains("frame");
        const bool hasTime = e.contains("time");
        // Equal means both or neither was given; past this point exactly one is present, so the
        // else branch below can read "time" without looking for it.
        if (hasFrame == hasTime) {
            return fail("", "give exactly one of \"frame\" or \"time\"");
        }
        if (hasFrame) {
            const Json& f = e["frame"];
            // The parser stores a non-negative whole number as unsigned, and one above the signed
            // range would turn negative if read as long long, so each storage type gets its own
            // comparison. A number written as 10.0 is floating point and is refused.
            if (!f.is_number_integer() ||
                (f.is_number_unsigned() ? f.get<uint64_t>() > MaxScriptFrame
                                        : f.get<long long>() < 0 || f.get<long long>() > MaxScriptFrame)) {
                return fail("/frame", "expected a whole number from 0 to " + std::to_string(MaxScriptFrame));
            }
            a.frame = f.get<long long>();
        } else {
            const Json& t = e["time"];
            // The negated comparison also refuses NaN, which a plain "less than 0" test would let
            // through.
            if (!t.is_number() || !(t.get<double>() >= 0) || t.get<double>() > MaxScriptSeconds) {
                return fail("/time", "expected a number of seconds from 0 to " +
                                         std::to_string(static_cast<long long>(MaxScriptSeconds)));
            }
            a.time = t.get<double>();
        }
        // Counts the keys present whatever their values, so "press" beside "quit": false makes 2
        // and is refused. With a count of 0, kind would still hold its default, Press; it can be
        // relied on only once the count is known to be 1.
        int kinds = 0;
        for (auto [key, kind] : actions) {
            if (e.contains(key)) {
                ++kinds;
                a.kind = kind;
            }
        }
        if (kinds != 1) {
            return fail("", "expected exactly one of press, move, drag, release, pause, resume, quit");
        }
        switch (a.kind) {
        case ScriptedAction::Kind::Press:
        case ScriptedAction::Kind::Move: {
            const char* key = a.kind == ScriptedAction::Kind::Press ? "press" : "move";
            if (!ReadPoint(e[key], a.position)) {
                return fail(std::string("/") + key, "expected [x, y]");
            }
            a.hasPosition = true;
            break;
        }
        case ScriptedAction::Kind::Release: {
            const Json& r = e["release"];
            // An array gives the release a position of its own; plain true leaves hasPosition
            // false, which tells the two forms apart.
            if (r.is_array()) {
                if (!ReadPoint(r, a.position)) {
                    return fail("/release", "expected true or [x, y]");
                }
                a.hasPosition = true;
            } else if (r != true) {
                return fail("/release", "expected true or [x, y]");
            }
            break;
        }
        case ScriptedAction::Kind::Drag: {
            const Json& d = e["drag"];
            // The order matters: looking up "to" in a constant object requires that the key
            // exists, so the type and presence tests come first. The drag's end point goes into
            // position; without "seconds" the length stays 0.
            if (!d.is_object() || !d.contains("to") || !ReadPoint(d["to"], a.position)) {
                return fail("/drag", "expected { \"to\": [x, y], \"seconds\": s }");
            }
            if (std::string unknown = UnknownMembers(d, {"to", "seconds"}); !unknown.empty()) {
                return fail("/drag", "unknown member " + unknown + " (expected to, seconds)");
            }
            a.hasPosition = true;
            if (d.contains("seconds")) {
                const Json& seconds = d["seconds"];
                if (!seconds.is_number() || !(seconds.get<double>() >= 0) ||
                    seconds.get<double>() > MaxScriptSeconds) {
                    return fail("/drag/seconds",
                                "expected a number of seconds from 0 to " +
                                    std::to_string(static_cast<long long>(MaxScriptSeconds)));
                }
                a.seconds = seconds.get<float>();
            }
            break;
        }
        // Pause, resume and quit carry no data, so their value must be literally true; "pause":
        // false is an error, not a way to switch the event off.
        default:
            for (auto [key, kind] : actions) {
                if (kind == a.kind && e[key] != true) {
                    return fail(std::string("/") + key, "expected true");
                }
            }
            break;
        }
        // Kept in written order, without sorting by frame or time.
        script.actions.push_back(a);
    }
    out = std::move(script);
    return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
    // The reader of the data files: only a regular file is read, so a FIFO or a device given as the
    // script is refused at once instead of hanging the run or filling memory. A script is a list of
    // small events; one bigger than this is not a script.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    // On failure file_size returns the largest possible value, so without the sizeError test a
    // missing file would be reported as too big. Such cases go on to the read below, which names
    // the real problem.
    if (!sizeError && size > MaxScriptBytes) {
        error = path + ": cannot be read: " + std::to_string(size) + " bytes, more than an input script may hold (" +
                std::to_string(MaxScriptBytes) + ")";
        return false;
    }
    std::string text;
    std::string problem;
    const ReadResult read = TryReadFile(path, text, problem);
    if (read == ReadResult::NotFound) {
        error = path + ": cannot be opened: no such file";
        return false;
    }
    if (read != ReadResult::Ok) {
        error = problem; // names the file: "cannot read 'x': not a regular file"
        return false;
    }
    // Checked again on what was actually read: the size may have been unavailable above, or the
    // file may have grown since.
    if (text.size() > MaxScriptBytes) {
        error = path + ": cannot be read: more than an input script may hold (" + std::to_string(MaxScriptBytes) +
                " bytes)";
        return false;
    }
    if (!ParseInputScript(text, out, error)) {
        // The parser's message knows only the place inside the document; the result reads like
        // "run.json: /events/2/frame: expected ...".
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace Engine
