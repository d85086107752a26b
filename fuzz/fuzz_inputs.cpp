// One fuzz input read as an input script for the headless runner. Besides not crashing or
// hanging, a refused script must say where and why, and an accepted one must hold only what the
// platform can deliver: one of frame or time within the bounds, finite positions where the event
// has one, a drag length that is finite and not negative.
#include "engine/platform/InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace Engine;

void Require(bool condition, const char* broken) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_inputs: %s\n", broken);
        std::abort();
    }
}

bool HasPosition(ScriptedAction::Kind kind) {
    return kind == ScriptedAction::Kind::Press || kind == ScriptedAction::Kind::Move ||
           kind == ScriptedAction::Kind::Drag;
}

void CheckAction(const ScriptedAction& a) {
    Require((a.frame >= 0) != (a.time >= 0.0), "an event has both or neither of frame and time");
    Require(a.frame <= MaxScriptFrame, "an event lies beyond the last frame");
    Require(std::isfinite(a.time) && a.time <= MaxScriptSeconds, "an event lies beyond the last second");
    Require(!HasPosition(a.kind) || a.hasPosition, "a press, move or drag came without a position");
    Require(std::isfinite(a.position.x) && std::isfinite(a.position.y), "a position is not finite");
    Require(std::isfinite(a.seconds) && a.seconds >= 0.f, "a drag lasts an impossible time");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    script.actions.resize(1);
    std::string error;
    if (!ParseInputScript(text, script, error)) {
        Require(!error.empty(), "a script was refused without a reason");
        Require(error.find("json.exception") == std::string::npos || text.find("json.exception") != text.npos,
                "a JSON library message leaked through");
        Require(script.actions.size() == 1, "a refused script changed what was there before");
        return 0;
    }
    for (const ScriptedAction& a : script.actions) {
        CheckAction(a);
    }
    return 0;
}
