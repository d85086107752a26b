/*
 * Turns a controller's JSON into one immutable shared object, or reports the parser's message to
 * the reader and fails.
 */
#include "engine/registry/AnimatorControllerAsset.h"

namespace Engine {

bool Codec<std::shared_ptr<const AnimatorController>>::Parse(const Json& value, ContentReader& reader,
                                                            std::shared_ptr<const AnimatorController>& out) const {
    AnimatorController controller;
    std::string error;
    if (!ParseAnimatorController(value, controller, error)) {
        reader.Error("bad animator controller: " + error);
        return false;
    }
    // Reached only after a successful parse, so a failure leaves out as it was.
    out = std::make_shared<const AnimatorController>(std::move(controller));
    return true;
}

} // namespace Engine
