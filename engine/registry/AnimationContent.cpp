/*
 * Makes animator controllers, animators and blend shapes creatable from content. A controller
 * asset holds one parsed controller, and an animator that refers to the asset receives that same
 * object through SetController.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/BlendShapes.h"
#include "engine/registry/AnimatorControllerAsset.h"
#include "engine/registry/EngineContent.h"

namespace Engine {

void RegisterAnimationContent(ComponentRegistry& components, AssetRegistry& assets) {
    assets.Register<AnimatorControllerAsset>("AnimatorControllerAsset")
        .Field("controller", &AnimatorControllerAsset::controller).Required();

    components.Register<Animator>("Animator")
        .Property<const AnimatorControllerAsset*>("controller",
                                                  [](Animator& a, const AnimatorControllerAsset* asset) {
                                                      // An empty reference hands over null; otherwise the
                                                      // shared pointer is passed on, so nothing is parsed
                                                      // again per animator.
                                                      a.SetController(asset ? asset->controller : nullptr);
                                                  })
        .Field("speed", &Animator::speed)
        .Field("writeDefaults", &Animator::writeDefaults)
        .Field("useUnscaledTime", &Animator::useUnscaledTime);

    // Weights follow the names ("shapeNames" sorts first), index by index.
    components.Register<BlendShapes>("BlendShapes")
        .Property("shapeNames", &BlendShapes::SetShapeNames)
        .Property<std::vector<float>>("weights", [](BlendShapes& b, std::vector<float> weights) {
            // Entry i sets shape i: weights of 0 and 50 give the first shape 0 and the second 50,
            // and shapes past the end of the list are not touched.
            for (size_t i = 0; i < weights.size(); ++i) {
                b.SetBlendShapeWeight(static_cast<int>(i), weights[i]);
            }
        })
        .Range(0, 100);
}

} // namespace Engine
