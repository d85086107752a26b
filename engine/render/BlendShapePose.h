// Draws a blend-shape weight as a pose: parts of a model (the body of a bag, its handles) move,
// turn and scale through key frames over the weight of one named shape of the nearest BlendShapes
// on this object or above it (weight 0..100 read as t 0..1). Which parts move and how is content,
// so a bag can unfold from flat, a lid can swing open, and so on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/PoseLibrary.h"

#include <string>
#include <vector>

namespace Engine {

class BlendShapes;
class SceneObject;

class BlendShapePose : public Component {
public:
    std::string shape;
    // Keys over t = weight / 100; part "" is this object itself.
    std::vector<PosePart> parts;

    // Poses the parts for a weight now (LateUpdate calls it with the shape's weight).
    void Apply(float weight);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Rest {
        Ref<SceneObject> object;
        Vec3 position{0.f};
        Quat rotation = IdentityQuat;
        Vec3 scale{1.f};
    };
    void TakeRest();

    std::vector<Rest> rests; // one per part, in order; an empty ref where the part is missing
    Ref<Component> blendShapes;
    bool restTaken = false;
    bool warned = false;
};

} // namespace Engine
