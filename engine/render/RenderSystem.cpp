/*
 * Plans a frame on the CPU and then hands it to the device. Plan sorts the cameras, fills and
 * batches one pass for each, then adds every root canvas to the passes that show it or to the
 * overlay. OnRender plans first and replays the result: the passes in order, the overlay last. The
 * font, the mesh cache and the text layouts are shared by all passes, and the plan and its lists
 * are reused from frame to frame.
 */
#include "engine/render/RenderSystem.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlDevice.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/UiCollector.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <filesystem>

namespace Engine {

RenderSystem::RenderSystem(GlDevice* device) : device(device) {}
RenderSystem::~RenderSystem() = default;

bool RenderSystem::SetContentFolder(const std::string& folder, std::string& error) {
    // The web build ships the font baked ahead of time (bagdash-fontbake) instead of the font file.
    const std::string baked = folder + "/fonts/" + BakedFontFile;
    texts.Clear(); // laid out with the font that goes now
    bool ok = std::filesystem::exists(baked)
                  ? font.LoadBaked(baked, error)
                  : font.LoadFile(folder + "/fonts/DejaVuSans.ttf", 48.f, 1024, error);
    // Kept even when the font could not be read, so that a device set later is still told where
    // the content is.
    contentFolder = folder;
    if (device) {
        device->SetContentFolder(folder);
        device->SetFont(ok ? &font : nullptr);
    }
    return ok;
}

void RenderSystem::SetDevice(GlDevice* next) {
    // With no content folder set yet, the new device is told nothing here; SetContentFolder does
    // it later.
    device = next;
    if (device && !contentFolder.empty()) {
        device->SetContentFolder(contentFolder);
        device->SetFont(font.Ready() ? &font : nullptr);
    }
}

void RenderSystem::SetStage(Camera* camera, SceneObject* subject) {
    stageCamera = camera;
    stageSubject = subject;
    // Kept apart from the two refs: when a stage is set but stageCamera gives nothing, Plan uses
    // no camera instead of going back to all the enabled ones.
    staged = camera || subject;
}

namespace {
// The root counts as being under itself. A null root matches nothing, so callers test for null
// first.
bool Under(const SceneObject& o, const SceneObject* root) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        if (&t->GetSceneObject() == root) {
            return true;
        }
    }
    return false;
}
} // namespace

namespace {
// Few items, mostly in order already; std::stable_sort would allocate a buffer every frame.
template <class T, class Less> void InsertionSort(std::vector<T>& v, Less less) {
    // Stable as long as less is strict: an item stops behind its equals. With depths 0, 2, 1 the
    // last item moves past 2 and stops at 0.
    for (size_t i = 1; i < v.size(); ++i) {
        T item = v[i];
        size_t j = i;
        for (; j > 0 && less(item, v[j - 1]); --j) {
            v[j] = v[j - 1];
        }
        v[j] = item;
    }
}

// The light of the scene: the first in scene order among the enabled ones.
DirectionalLight* FirstLight(Engine& engine) {
    // Stays null when no light is enabled, and LightFrom is given that null.
    DirectionalLight* first = nullptr;
    for (DirectionalLight* l : engine.Enabled<DirectionalLight>()) {
        if (!first || engine.SceneOrderBefore(l->GetSceneObject(), first->GetSceneObject())) {
            first = l;
        }
    }
    return first;
}
} // namespace

// Rebuilds the one plan in place, so the returned reference shows the new frame after the next
// call. The camera passes come before the canvases, which need each pass's viewProjection.
const FramePlan& RenderSystem::Plan(Engine& engine) {
    const Screen& screen = engine.GetScreen();
    plan.screenWidth = screen.width;
    plan.screenHeight = screen.height;
    plan.overlay.Clear();
    stats = {};

    // The engine's lists are in enable order; drawing goes by depth, then by scene order.
    std::vector<Camera*>& cameras = cameraList;
    cameras.clear();
    if (staged && stageCamera.Get()) {
        cameras.push_back(stageCamera.Get());
    } else if (!staged) {
        for (Camera* c : engine.Enabled<Camera>()) {
            cameras.push_back(c);
        }
        InsertionSort(cameras, [&](Camera* a, Camera* b) {
            return a->depth != b->depth ? a->depth < b->depth
                                        : engine.SceneOrderBefore(a->GetSceneObject(), b->GetSceneObject());
        });
    }
    const SceneObject* subject = staged ? stageSubject.Get() : nullptr;
    const LightSetup light = LightFrom(FirstLight(engine));

    // Passes that survive the resize still hold the last frame's contents, hence the three Clear
    // calls below; keeping them lets their buffers be used again.
    plan.passes.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera& camera = *cameras[i];
        CameraPass& pass = plan.passes[i];
        pass.queue.Clear();
        pass.worldText.Clear();
        pass.canvases.Clear();
        CollectSettings settings;
        settings.view = camera.View();
        settings.cullingMask = camera.cullingMask;
        settings.subject = subject;
        settings.shadowStrength = light.shadowStrength;
        settings.texts = &texts;
        pass.pixelRect = settings.view.pixelRect;
        pass.clearFlags = static_cast<int>(camera.clearFlags);
        pass.background = camera.backgroundColor;
        pass.viewProjection = ViewProjectionMatrix(settings.view);
        pass.culled = CollectScene(engine, settings, meshes, pass.queue, &font, pass.worldText);
        // Build has to run between collecting and Stats, because the draw calls and triangles are
        // counted from the batches it makes.
        pass.queue.Build();
        stats += pass.queue.Stats(meshes);
        stats.culled += pass.culled;
    }

    // Canvases, each with the pass that draws it, lowest sorting order first.
    std::vector<Canvas*>& canvases = canvasList;
    canvases.clear();
    for (Canvas* c : engine.Enabled<Canvas>()) {
        // A canvas that is not a root gets no entry of its own here. With a stage subject,
        // canvases outside its subtree are dropped as well.
        if (c->IsRootCanvas() && (!subject || Under(c->GetSceneObject(), subject))) {
            canvases.push_back(c);
        }
    }
    InsertionSort(canvases, [&](Canvas* a, Canvas* b) {
        return a->sortingOrder != b->sortingOrder
                   ? a->sortingOrder < b->sortingOrder
                   : engine.SceneOrderBefore(a->GetSceneObject(), b->GetSceneObject());
    });
    UiCollectSettings ui;
    ui.font = &font;
    ui.texts = &texts;
    // Without a device there is nothing to ask about sprites, so hasSprite stays unset.
    if (device) {
        ui.hasSprite = [this](const std::string& key) { return device->HasSprite(key); };
    }
    for (Canvas* canvas : canvases) {
        const RenderMode mode = canvas->RenderMode();
        Camera* own = canvas->WorldCamera();
        // A camera canvas with no camera assigned is drawn as an overlay, so it still appears.
        if (mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && !own)) {
            ui.viewProjection =
                OverlayViewProjection(static_cast<float>(screen.width), static_cast<float>(screen.height));
            ui.depthTest = false;
            CollectCanvas(*canvas, ui, plan.overlay);
            continue;
        }
        for (size_t i = 0; i < cameras.size(); ++i) {
            // A camera canvas goes only to its own camera. A world canvas does too if it has one;
            // otherwise it goes to each camera whose mask has bit 0, so a mask of 5 draws it and a
            // mask of 4 does not.
            bool draws = mode == RenderMode::ScreenSpaceCamera
                             ? cameras[i] == own
                             : (own ? cameras[i] == own : (cameras[i]->cullingMask & 1u) != 0);
            if (draws) {
                ui.viewProjection = plan.passes[i].viewProjection;
                // Only world canvases can be hidden by the scene; a camera canvas is drawn over
                // it.
                ui.depthTest = mode == RenderMode::WorldSpace;
                CollectCanvas(*canvas, ui, plan.passes[i].canvases);
            }
        }
    }
    for (const CameraPass& pass : plan.passes) {
        stats.drawCalls += pass.worldText.DrawCalls() + pass.canvases.DrawCalls();
        // UI meshes are counted as plain triangle lists: 6 vertices make 2 triangles.
        stats.triangles +=
            static_cast<long long>(pass.worldText.vertices.size() + pass.canvases.vertices.size()) / 3;
    }
    stats.drawCalls += plan.overlay.DrawCalls();
    stats.triangles += static_cast<long long>(plan.overlay.vertices.size()) / 3;
    // Must follow the scene walk and the canvases, since both are given this cache to lay out
    // their text.
    texts.EndFrame();
    return plan;
}

void RenderSystem::OnRender(Engine& engine) {
    if (!enabled) {
        return;
    }
    // Runs before the device check, so LastStats is up to date even when nothing can be drawn.
    Plan(engine);
    if (!device) {
        return;
    }
    // The plan does not carry the light, so it is looked up again; Plan itself needs only its
    // shadow strength.
    const LightSetup light = LightFrom(FirstLight(engine));
    device->BeginFrame(plan.screenWidth, plan.screenHeight);
    // With no camera in the plan, one dark grey pass over the whole screen gives the overlay a
    // background.
    if (plan.passes.empty()) {
        device->BeginCamera(
            {0, 0, static_cast<float>(plan.screenWidth), static_cast<float>(plan.screenHeight)},
            CameraClearFlags::SolidColor, Color(0.1f, 0.1f, 0.12f, 1.f));
    }
    for (const CameraPass& pass : plan.passes) {
        device->BeginCamera(pass.pixelRect, static_cast<CameraClearFlags>(pass.clearFlags), pass.background);
        device->DrawQueue(pass.queue, meshes, pass.viewProjection, light);
        device->DrawUi(pass.worldText);
        device->DrawUi(pass.canvases);
    }
    device->BeginFrame(plan.screenWidth, plan.screenHeight);
    device->DrawUi(plan.overlay);
}

} // namespace Engine
