// The renderer as an engine module: at the render step it walks the open scenes for every camera
// (in depth order), draws the meshes, blob shadows and world text each sees, then the canvases
// (world and camera canvases with their camera, overlays last over everything). It reads the
// scene and never changes it. Without a GPU device it still plans the frame, which is what tests
// and benchmarks measure.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextLayoutCache.h"
#include "engine/render/UiMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Canvas;
class GlDevice;

// One camera's share of a frame.
struct CameraPass {
    Rect pixelRect;
    int clearFlags = 0; // CameraClearFlags
    Color background;
    Mat4 viewProjection{1.f};
    RenderQueue queue;
    UiMesh worldText;
    UiMesh canvases;
    int culled = 0;
};

struct FramePlan {
    std::vector<CameraPass> passes;
    UiMesh overlay;
    int screenWidth = 0, screenHeight = 0;
};

class RenderSystem : public EngineModule {
public:
    // device may be null: frames are planned and counted but not drawn.
    explicit RenderSystem(GlDevice* device = nullptr);
    ~RenderSystem() override;

    // The font baked ahead of time, in place of the font file, where a build ships it.
    static constexpr const char* BakedFontFile = "DejaVuSans.bdfont";

    // Loads the default font (<contentFolder>/fonts/DejaVuSans.bdfont when present, else bakes
    // DejaVuSans.ttf) and tells the device where textures live. False (with the reason) when the
    // font cannot be read; drawing goes on without text.
    bool SetContentFolder(const std::string& folder, std::string& error);
    FontAtlas& Font() { return font; }
    // A new device (the browser gave the GPU back after taking it away) or none (it is gone); the
    // font and content folder are handed to the new one. Nothing is drawn while there is none.
    void SetDevice(GlDevice* device);

    // Draws only this camera and this subtree (a screenshot of one template); nulls draw all.
    void SetStage(Camera* camera, SceneObject* subject);
    void SetEnabled(bool value) { enabled = value; }
    bool Enabled() const { return enabled; }

    // The CPU half of a frame: the scene walk, culling, sorting and batching.
    const FramePlan& Plan(Engine& engine);
    // What the last planned frame costs the GPU.
    RenderStats LastStats() const { return stats; }

    void OnRender(Engine& engine) override;

private:
    GlDevice* device;
    std::string contentFolder;
    FontAtlas font;
    MeshCache meshes;
    FramePlan plan;
    RenderStats stats;
    TextLayoutCache texts;
    std::vector<Camera*> cameraList;
    std::vector<Canvas*> canvasList;
    Ref<Camera> stageCamera;
    Ref<SceneObject> stageSubject;
    bool staged = false;
    bool enabled = true;
};

} // namespace Engine
