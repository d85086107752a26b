/*
 * Registers the pose records and the two look components, with their field names and limits, in
 * the component registry. Each group is checked first, so a repeated call adds nothing twice.
 */
#include "engine/render/LookContent.h"

#include "engine/render/BlendShapePose.h"
#include "engine/render/PaletteTint.h"
#include "engine/render/PoseLibrary.h"

namespace Engine {

void RegisterLookContent(ComponentRegistry& components, AssetRegistry& assets) {
    (void)assets;
    // PoseKey stands for both records, as they are registered together; a registry that already
    // has PoseKey gets no PosePart from here.
    if (!components.FindRecord(typeid(PoseKey))) {
        components.Record<PoseKey>("PoseKey")
            .Field("t", &PoseKey::t)
            .Range(0, 1)
            .Field("offset", &PoseKey::offset)
            .Field("rotation", &PoseKey::rotation)
            .Field("scale", &PoseKey::scale);
        components.Record<PosePart>("PosePart")
            .Field("part", &PosePart::part)
            .Field("keys", &PosePart::keys)
            .Required();
    }
    if (!components.Find("BlendShapePose")) {
        components.Register<BlendShapePose>("BlendShapePose")
            .Field("shape", &BlendShapePose::shape)
            .Required()
            .Field("parts", &BlendShapePose::parts)
            .Required();
    }
    // Checked apart from BlendShapePose, so either component can already be present and the other
    // is still added.
    if (!components.Find("PaletteTint")) {
        components.Register<PaletteTint>("PaletteTint")
            .Field("colors", &PaletteTint::colors)
            .Required()
            .Field("parts", &PaletteTint::parts)
            .Field("cellSize", &PaletteTint::cellSize)
            .Range(0.001, 100)
            .Field("neighbourRadius", &PaletteTint::neighbourRadius)
            .Range(0, 1000);
    }
}

} // namespace Engine
