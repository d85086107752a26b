// Registers the renderer's authored types: the MeshRenderer, TextMesh, BlobShadow, DirectionalLight
// and ProceduralPose components and the Material and PoseLibrary assets. Safe to call twice.
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace Engine {

void RegisterRenderContent(ComponentRegistry& components, AssetRegistry& assets);

} // namespace Engine
