/*
 * Describes the rendering assets and components to the two registries, tying field names to
 * members along with the ranges and required marks that go with them. Each type is looked up by
 * name first, so calling this again with the same registries does not register it twice. Plain
 * structs used inside those types are described as records, looked up by C++ type, ahead of the
 * type that needs them. The look content is handed on at the end.
 */
#include "engine/render/RenderContent.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LookContent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PoseLibrary.h"
#include "engine/render/ProceduralPose.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/TextMesh.h"

namespace Engine {

void RegisterRenderContent(ComponentRegistry& components, AssetRegistry& assets) {
    if (!assets.Find("Material")) {
        assets.Register<Material>("Material")
            .Field("color", &Material::color)
            .Field("texture", &Material::texture)
            .Field("lit", &Material::lit)
            .Field("transparent", &Material::transparent)
            .Field("doubleSided", &Material::doubleSided);
    }
    if (!assets.Find("RenderQuality")) {
        // Has its own check because the record may be present even when RenderQuality is not.
        if (!assets.FindRecord(typeid(QualityLevel))) {
            assets.Record<QualityLevel>("QualityLevel")
                .Field("name", &QualityLevel::name)
                .Required()
                .Field("maxPixelRatio", &QualityLevel::maxPixelRatio)
                .Range(0.25, 8)
                .Field("msaaSamples", &QualityLevel::msaaSamples)
                .Range(0, 16);
        }
        assets.Register<RenderQuality>("RenderQuality").Field("levels", &RenderQuality::levels);
    }
    if (!assets.Find("PoseLibrary")) {
        // This one check stands for all three pose records, which are added together. They go from
        // the inside out: a definition holds parts, and a part holds keys.
        if (!assets.FindRecord(typeid(PoseKey))) {
            // The underscore members of PoseKey are left out, as Rotation() fills them from
            // rotation on first use.
            assets.Record<PoseKey>("PoseKey")
                .Field("t", &PoseKey::t).Range(0, 1)
                .Field("offset", &PoseKey::offset)
                .Field("rotation", &PoseKey::rotation)
                .Field("scale", &PoseKey::scale);
            // Both fields are required: the path is how ProceduralPose finds the part to move, and
            // the keys are what it plays.
            assets.Record<PosePart>("PosePart")
                .Field("part", &PosePart::part).Required()
                .Field("keys", &PosePart::keys).Required();
            assets.Record<PoseDefinition>("PoseDefinition")
                .Field("name", &PoseDefinition::name).Required()
                .Field("parts", &PoseDefinition::parts);
        }
        // A blendSeconds of 0 is allowed and makes ProceduralPose switch poses at once instead of
        // blending.
        assets.Register<PoseLibrary>("PoseLibrary")
            .Field("poses", &PoseLibrary::poses)
            .Field("blendSeconds", &PoseLibrary::blendSeconds).Range(0, 5)
            .Field("fallbackPose", &PoseLibrary::fallbackPose);
    }
    if (!components.Find("MeshRenderer")) {
        // The shape is a nested record named "Shape", not ShapeParams. Its kind is mapped from
        // names, so a new ShapeKind needs an entry in this table before it can be chosen by name.
        if (!components.FindRecord(typeid(ShapeParams))) {
            components.Record<ShapeParams>("Shape")
                .Field("kind", &ShapeParams::kind,
                       {{"Box", ShapeKind::Box},
                        {"RoundedBox", ShapeKind::RoundedBox},
                        {"Cylinder", ShapeKind::Cylinder},
                        {"Sphere", ShapeKind::Sphere},
                        {"Capsule", ShapeKind::Capsule},
                        {"Quad", ShapeKind::Quad},
                        {"PathMesh", ShapeKind::PathMesh}})
                .Field("size", &ShapeParams::size)
                .Field("cornerRadius", &ShapeParams::cornerRadius).Range(0, 1000)
                .Field("segments", &ShapeParams::segments).Range(3, 128);
        }
        // The layer stops at 31 because it selects one bit of a 32-bit culling mask;
        // ProceduralPose keeps only the low five bits, so 32 would count as layer 0 there. A
        // shadowSize of 0 stays legal, as it means the size of the shape's footprint. The cached
        // mesh members are working state and are not listed.
        components.Register<MeshRenderer>("MeshRenderer")
            .Field("shape", &MeshRenderer::shape)
            .Field("offset", &MeshRenderer::offset)
            .Field("material", &MeshRenderer::material)
            .Field("color", &MeshRenderer::color)
            .Field("layer", &MeshRenderer::layer).Range(0, 31)
            .Field("castShadow", &MeshRenderer::castShadow)
            .Field("shadowSize", &MeshRenderer::shadowSize).Range(0, 1000);
    }
    if (!components.Find("TextMesh")) {
        components.Register<TextMesh>("TextMesh")
            .Field("text", &TextMesh::text)
            .Field("size", &TextMesh::size).Range(0, 1000)
            .Field("color", &TextMesh::color)
            .Field("anchor", &TextMesh::anchor)
            .Field("layer", &TextMesh::layer).Range(0, 31);
    }
    // Only intensity and shadowStrength carry limits; the two other fields are taken without a
    // range.
    if (!components.Find("DirectionalLight")) {
        components.Register<DirectionalLight>("DirectionalLight")
            .Field("color", &DirectionalLight::color)
            .Field("intensity", &DirectionalLight::intensity).Range(0, 10)
            .Field("ambient", &DirectionalLight::ambient)
            .Field("shadowStrength", &DirectionalLight::shadowStrength).Range(0, 1);
    }
    if (!components.Find("BlobShadow")) {
        components.Register<BlobShadow>("BlobShadow")
            .Field("size", &BlobShadow::size).Range(0, 1000)
            .Field("strength", &BlobShadow::strength).Range(-1, 1)
            .Field("layer", &BlobShadow::layer).Range(0, 31);
    }
    // The lower limit of idleCycleSeconds keeps the length of the cycle above zero, since
    // LateUpdate divides by it to get the fraction. With a cycle of 2 seconds, an idle time of 5
    // gives fraction 0.5.
    if (!components.Find("ProceduralPose")) {
        components.Register<ProceduralPose>("ProceduralPose")
            .Field("poses", &ProceduralPose::poses)
            .Field("idlePose", &ProceduralPose::idlePose)
            .Field("idleCycleSeconds", &ProceduralPose::idleCycleSeconds).Range(0.01, 100)
            .Field("reach", &ProceduralPose::reach).Range(0, 100);
    }
    // Runs on every call, with no check on this side.
    RegisterLookContent(components, assets);
}

} // namespace Engine
