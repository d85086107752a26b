// The OpenGL ES 3.0 backend (GLSL ES 3.00, so WebGL 2 and EGL offscreen run the same shaders):
// uploads meshes and textures on first use and submits render queues and UI meshes. Needs a
// current context for its whole life.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/UiMesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class FontAtlas;

class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Compiles the shaders and makes the built-in textures; false with the GL log on failure.
    bool Initialize(std::string& error);
    // Where texture and sprite files are found ("<folder>/sprites/<key>.png" for sprites).
    void SetContentFolder(std::string folder) { contentFolder = std::move(folder); }
    void SetFont(const FontAtlas* atlas);

    void BeginFrame(int width, int height);
    // Sets the viewport to the pixel rect and clears it as the camera asks.
    void BeginCamera(const Rect& pixelRect, CameraClearFlags flags, const Color& background);
    void DrawQueue(const RenderQueue& queue, const MeshCache& meshes, const Mat4& viewProjection,
                   const LightSetup& light);
    void DrawUi(const UiMesh& mesh);
    // A sprite's texture exists (loaded on first ask); missing ones are asked about only once.
    bool HasSprite(const std::string& key);

private:
    struct GpuMesh;
    struct Texture {
        unsigned id = 0;
        bool ok = false;
    };
    GpuMesh& Upload(const MeshCache& meshes, int id);
    const Texture& TextureFor(const std::string& key, bool sprite);

    std::string contentFolder;
    const FontAtlas* font = nullptr;
    unsigned meshProgram = 0, uiProgram = 0;
    // Uniform locations, looked up once when the programs are linked.
    struct MeshUniforms {
        int viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, texture = -1, lit = -1;
    } meshUniforms;
    int uiTextureUniform = -1;
    unsigned instanceBuffer = 0, uiBuffer = 0, uiVao = 0;
    size_t instanceCapacity = 0, uiCapacity = 0;
    std::vector<std::unique_ptr<GpuMesh>> gpuMeshes;
    std::map<std::string, Texture> textures;
    int frameWidth = 1, frameHeight = 1;
};

} // namespace Engine
