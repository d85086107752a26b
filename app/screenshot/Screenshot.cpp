#include "app/screenshot/Screenshot.h"

#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/content/ContentTemplate.h"
#include "engine/render/GlDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "game/GameModules.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveSystem.h"
#include "game/levels/LevelData.h"
#include "game/levels/PlatformSpawner.h"
#include "game/ui/feedback/EmojiFeedback.h"
#include "game/ui/feedback/IFeedback.h"
#include "game/ui/windows/BaseWindow.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace Screenshot {

namespace {

// A camera a little above and in front of the subject, far enough back to see all of it.
Engine::Camera& FrameSubject(Engine::Engine& engine, Engine::SceneObject& subject) {
    Engine::Vec3 lo(1e9f), hi(-1e9f);
    for (auto* r : subject.GetComponentsInChildren<Engine::MeshRenderer>()) {
        const Engine::Mat4& m = r->GetTransform().LocalToWorldMatrix();
        Engine::Vec3 h = r->shape.size * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            Engine::Vec3 local = r->offset + Engine::Vec3(corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y,
                                                          corner & 4 ? h.z : -h.z);
            Engine::Vec3 w = Engine::Vec3(m * Engine::Vec4(local, 1.f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    }
    if (lo.x > hi.x) {
        lo = Engine::Vec3(-1.f);
        hi = Engine::Vec3(1.f);
    }
    const Engine::Vec3 centre = (lo + hi) * 0.5f;
    auto& object = engine.CreateObject("ScreenshotCamera");
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.lens.fieldOfView = 35.f;
    camera.backgroundColor = {0.78f, 0.86f, 0.93f, 1.f};
    // Back off until every corner of the bounds is inside both the vertical field of view and the
    // horizontal one (the narrower on a portrait picture, where a wide subject such as a stair
    // was cut off), with a tenth to spare.
    const Engine::Screen& screen = engine.GetScreen();
    const float aspect =
        screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.f;
    const float tanV = std::tan(glm::radians(camera.lens.fieldOfView * 0.5f));
    const float tanH = tanV * aspect;
    const Engine::Vec3 toCamera = glm::normalize(Engine::Vec3(0.35f, 0.45f, -1.f));
    const Engine::Vec3 right = glm::normalize(glm::cross(toCamera, Engine::Vec3(0.f, 1.f, 0.f)));
    const Engine::Vec3 up = glm::cross(right, toCamera);
    const Engine::Vec3 half = glm::max((hi - lo) * 0.5f, Engine::Vec3(0.25f));
    float distance = 1.f;
    for (int corner = 0; corner < 8; ++corner) {
        const Engine::Vec3 q(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                             corner & 4 ? half.z : -half.z);
        const float sideways = std::abs(glm::dot(q, right)) * 1.1f / tanH;
        const float upwards = std::abs(glm::dot(q, up)) * 1.1f / tanV;
        distance = std::max(distance, std::max(sideways, upwards) + glm::dot(q, toCamera));
    }
    Engine::Vec3 eye = centre + toCamera * distance;
    object.GetTransform().SetPositionAndRotation(eye, Engine::LookRotation(centre - eye));
    return camera;
}

// Straight down on the whole first platform, start on the left and the stairs on the right, with
// room beside the track for the girls' side platforms.
Engine::Camera& FrameTrackFromAbove(Engine::Engine& engine) {
    float length = 20.f;
    if (auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>()) {
        if (const auto* level =
                dynamic_cast<const BrindleGames::Levels::LevelData*>(levels->CurrentLevel())) {
            if (!level->PlatformData().empty()) {
                length = level->PlatformData()[0].Length();
            }
        }
    }
    auto& object = engine.CreateObject("ScreenshotCameraAbove");
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetOrthographic(true);
    camera.backgroundColor = {0.78f, 0.86f, 0.93f, 1.f};
    camera.depth = 100.f;
    const float shown = length + 8.f; // the stairs and the top platform beyond the end
    const Engine::Screen& screen = engine.GetScreen();
    const float aspect =
        screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.f;
    camera.lens.orthographicSize = std::max(8.f, shown / aspect * 0.5f);
    camera.lens.farClipPlane = 200.f;
    const Engine::Vec3 centre(0.f, 0.f, length * 0.5f + 2.f);
    // Looking down with world +z to the right of the picture.
    object.GetTransform().SetPositionAndRotation(
        centre + Engine::Vec3(0.f, 80.f, 0.f),
        Engine::LookRotation(Engine::Vec3(0.f, -1.f, 0.f), Engine::Vec3(-1.f, 0.f, 0.f)));
    return camera;
}

} // namespace

// The GL driver unloads its libraries when the display is terminated, and the leaks it keeps till
// then would be reported against "unknown module", beyond any suppression. Pinned, they keep their
// names to the end, and the suppressions in Main.cpp (the driver's libraries only) match them.
void PinDriverLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            for (const char* driver : {"/dri/", "libgallium", "_mesa", "libLLVM", "libglapi"}) {
                if (name && std::strstr(name, driver)) {
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

bool InstallForPictures(Runner::Session& session, std::string& error) {
    return Runner::InstallGame(session, error);
}

namespace {

// Runs the frames, drawing only the last one, and reads the picture back.
template <class StepFn>
Result Shoot(const Options& options, Engine::Engine& engine, StepFn step, Engine::OffscreenContext& context,
             Engine::RenderSystem& renderer, Result result) {
    engine.AddModule(renderer);
    const long long frames = std::max(1LL, options.frames);
    for (long long i = 0; i < frames; ++i) {
        renderer.SetEnabled(i + 1 == frames);
        if (!step()) {
            break;
        }
    }
    engine.RemoveModule(renderer);
    result.stats = renderer.LastStats();
    result.image = context.Read();
    std::string error;
    if (!options.out.empty() && !Engine::WritePng(options.out, result.image, error)) {
        result.code = Result::Failed;
        result.message = error;
    }
    return result;
}

// A template is looked at on an empty stage: the game's types and modules, but no boot scene, so
// that a figure can be checked while the rest of the game is still being written. A piece of
// interface (a tutorial hand, an emoji) and a sprite alone are drawn on a canvas of their own over
// the stage, laid out on the game's reference resolution as the game's canvases are, and shown as
// the game shows them: a window appears, and an emoji that has no type yet shows the first of its
// table.
Result TakeTemplate(const Options& options, Engine::OffscreenContext& context, Engine::RenderSystem& renderer,
                    Engine::GlDevice& device, Result result) {
    BrindleGames::Brindle::ResetForNewEngine();
    BrindleGames::Save::SaveSystem::ResetForNewEngine();
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    BrindleGames::RegisterGameContent(components, assets);
    Engine::HeadlessConfig config;
    config.width = options.width;
    config.height = options.height;
    Engine::HeadlessPlatform platform(config);
    Engine::EngineConfig engineConfig;
    engineConfig.seed = options.seed;
    Engine::ContentLibrary content(options.contentDir, components, assets);
    Engine::Engine engine(engineConfig);
    BrindleGames::InstallGameModules(engine);
    engine.Scenes().SetLoader([](Engine::Engine&, Engine::Scene&, std::string&) { return true; });
    engine.Scenes().SetBuildScenes({{"Stage", ""}});
    engine.GetScreen().width = options.width;
    engine.GetScreen().height = options.height;
    engine.Scenes().LoadScene("Stage");
    Engine::SceneObject* stage = nullptr;
    auto makeStage = [&] {
        stage = &engine.CreateObject("ScreenshotCanvas");
        stage->AddComponent<Engine::Canvas>().scaler.mode = Engine::CanvasScaleMode::Expand;
    };
    Engine::SceneObject* subject = nullptr;
    if (!options.sprite.empty()) {
        if (!device.HasSprite(options.sprite)) {
            result.code = Result::Failed;
            result.message = "no sprite '" + options.sprite + "': " + options.contentDir + "/sprites/" +
                             options.sprite + ".png is missing or is not a PNG picture";
            return result;
        }
        makeStage();
        subject = &engine.CreateObject(options.sprite, &stage->GetTransform());
        subject->AddComponent<Engine::RectTransform>().SetSizeDelta({720.f, 720.f});
        auto& image = subject->AddComponent<Engine::Image>();
        image.sprite = options.sprite;
        image.preserveAspect = true;
        image.raycastTarget = false;
    } else {
        Engine::ContentErrors errors;
        const Engine::ContentTemplate* source = content.LoadTemplate(options.templateKey, errors);
        if (!source) {
            result.code = Result::Failed;
            result.message = errors.ToString();
            return result;
        }
        const Engine::ObjectRecipe& root = Engine::EffectiveRecipe(source->Recipe());
        const bool isInterface =
            std::any_of(root.components.begin(), root.components.end(),
                        [](const auto& c) { return c.type && c.type->Name() == "RectTransform"; });
        if (isInterface) {
            makeStage();
        }
        subject = &engine.Instantiate(*source, stage ? &stage->GetTransform() : nullptr);
        for (auto* emoji : subject->GetComponentsInChildren<BrindleGames::Feedback::EmojiFeedback>()) {
            if (emoji->emojiType == BrindleGames::Feedback::EmojiType::None && emoji->emojiSpriteData &&
                !emoji->emojiSpriteData->emojiDetails.empty()) {
                emoji->SetEmojiType(emoji->emojiSpriteData->emojiDetails.front().type);
            }
        }
        if (auto* window = subject->GetComponent<BrindleGames::Windows::BaseWindow>()) {
            // A feedback pops up where it is told to: in the middle of the picture here.
            if (auto* feedback = dynamic_cast<BrindleGames::Feedback::IFeedback*>(window); feedback && stage) {
                feedback->SetAppearPosition(stage->GetTransform().Position());
            }
            window->Appear();
        }
    }
    Engine::Camera& camera = FrameSubject(engine, *subject);
    renderer.SetStage(&camera, stage ? stage : subject);
    return Shoot(
        options, engine, [&] { return Engine::RunFrame(platform, engine); }, context, renderer,
        std::move(result));
}

} // namespace

bool CheckOptions(const Options& options, std::string& error) {
    if (options.width < 1 || options.width > MaxPictureSide || options.height < 1 ||
        options.height > MaxPictureSide) {
        error = "--width, --height: expected a picture from 1 to " + std::to_string(MaxPictureSide) +
                " pixels a side, got " + std::to_string(options.width) + " x " +
                std::to_string(options.height);
        return false;
    }
    if (options.frames < 1 || options.frames > MaxFrames) {
        error = "--frames: expected 1 to " + std::to_string(MaxFrames) + " frames, got " +
                std::to_string(options.frames);
        return false;
    }
    return true;
}

Result Take(const Options& options) {
    Result result;
    std::string error;
    if (!CheckOptions(options, error)) {
        result.code = Result::Failed;
        result.message = error;
        return result;
    }
    Engine::OffscreenContext context;
    if (!context.Create(options.width, options.height, error)) {
        result.code = Result::NoGpu;
        result.message = error;
        return result;
    }
    result.renderer = context.RendererName();
    PinDriverLibraries();
    Engine::GlDevice device;
    if (!device.Initialize(error)) {
        result.code = Result::Failed;
        result.message = error;
        return result;
    }
    Engine::RenderSystem renderer(&device);
    if (!renderer.SetContentFolder(options.contentDir, error)) {
        result.message = "no text: " + error;
    }

    if (!options.templateKey.empty() || !options.sprite.empty()) {
        return TakeTemplate(options, context, renderer, device, std::move(result));
    }
    Runner::Options run;
    run.contentDir = options.contentDir;
    run.scene = options.scene;
    run.inputScript = options.inputScript;
    run.width = options.width;
    run.height = options.height;
    run.seed = options.seed;
    run.frames = options.frames;
    Runner::Session session(run);
    session.SetInstaller(InstallForPictures);
    if (!options.level.empty()) {
        session.AddAfterBoot([&options](Runner::Session&) {
            if (auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>()) {
                levels->SetCurrentLevelNumberViaID(options.level);
            }
        });
    }
    if (!session.Boot(error)) {
        result.code = Result::Failed;
        result.message = error;
        return result;
    }
    if (!options.level.empty()) {
        auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>();
        if (!levels || levels->CurrentLevelNumber() < 0) {
            result.code = Result::Failed;
            result.message = "no catalogue entry has the id '" + options.level + "'";
            return result;
        }
    }
    if (options.fromAbove) {
        // The level is built a few frames into the run; the camera frames it on the last one.
        const long long last = std::max(1LL, options.frames);
        long long frame = 0;
        return Shoot(
            options, session.GetEngine(),
            [&] {
                if (++frame == last) {
                    // Only the track and what stands on it: no screens or prompts over the picture.
                    Engine::Engine& engine = session.GetEngine();
                    auto* spawner =
                        engine.FindFirstOfType<BrindleGames::GamePlay::LevelCreation::PlatformSpawner>();
                    Engine::Transform* track = spawner ? spawner->GetTransform().Parent() : nullptr;
                    renderer.SetStage(&FrameTrackFromAbove(engine),
                                      track ? &track->GetSceneObject() : nullptr);
                }
                return session.Step();
            },
            context, renderer, std::move(result));
    }
    return Shoot(
        options, session.GetEngine(), [&] { return session.Step(); }, context, renderer, std::move(result));
}
} // namespace Screenshot
