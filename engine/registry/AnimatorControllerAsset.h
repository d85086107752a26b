// An animator state machine as a data asset, shared by every Animator that names its key:
//   { "type": "AnimatorControllerAsset", "fields": { "controller": { <ParseAnimatorController form> } } }
// The controller sits under its own field so that a problem in it is reported at its own path.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/content/Asset.h"
#include "engine/content/FieldCodecs.h"

#include <memory>

namespace Engine {

class AnimatorControllerAsset : public Asset {
public:
    std::shared_ptr<const AnimatorController> controller;
};

// A controller field: its JSON read with ParseAnimatorController, once, and shared by every owner.
template <> struct Codec<std::shared_ptr<const AnimatorController>>
    : PlainCodec<std::shared_ptr<const AnimatorController>> {
    static std::string TypeName() { return "animator controller"; }
    bool Parse(const Json& value, ContentReader& reader, std::shared_ptr<const AnimatorController>& out) const;
};

} // namespace Engine
