#include "game/GameModules.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/pool/ObjectPool.h"
#include "engine/services/ReviewService.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiInput.h"
#include "game/framework/AppPlatform.h"

#include <vector>

namespace BrindleGames {

namespace {

// The application settings' view of the engine: tween capacity, memory clean-up through the asset
// service, and the quality level, screen sleep and touch switches handed to the platform
// (engine/platform/PlatformSettings says which platform does what with them).
class EngineAppPlatform final : public App::AppPlatform {
public:
    explicit EngineAppPlatform(Engine::Engine& e) : engine(e) {}

    void SetQualityLevel(int index) override {
        AppPlatform::SetQualityLevel(index);
        const std::vector<std::string> names = QualityLevelNames();
        auto& settings = Engine::PlatformSettings::Of(engine);
        settings.qualityName =
            index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : "";
        ++settings.revision;
    }
    void SetScreenNeverSleeps() override {
        AppPlatform::SetScreenNeverSleeps();
        auto& settings = Engine::PlatformSettings::Of(engine);
        settings.screenNeverSleeps = true;
        ++settings.revision;
    }
    void SetTouchesAsMouse(bool enabled) override {
        AppPlatform::SetTouchesAsMouse(enabled);
        auto& settings = Engine::PlatformSettings::Of(engine);
        settings.touchesAsMouse = enabled;
        ++settings.revision;
    }

    void SetTweenCapacity(int tweens, int sequences) override {
        AppPlatform::SetTweenCapacity(tweens, sequences);
        if (auto* tweenEngine = engine.GetModule<Engine::TweenEngine>()) {
            tweenEngine->SetCapacity(tweens, sequences);
        }
    }
    void CollectGarbage() override {
        AppPlatform::CollectGarbage();
        Engine::Assets::Of(engine).FullCleanup();
    }
    void UnloadUnusedAssets(std::function<void()> done) override {
        ++unloadRequests;
        pending.push_back({Engine::Assets::Of(engine).UnloadUnusedAssets(), std::move(done)});
    }
    // Hands back finished unloads; the asset service completes them in its own animation step.
    void OnAnimate(Engine::Engine&) override {
        for (size_t i = 0; i < pending.size();) {
            if (pending[i].operation.IsDone()) {
                auto done = std::move(pending[i].done);
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                if (done) {
                    Engine::Guard("unload unused assets", done);
                }
            } else {
                ++i;
            }
        }
    }

private:
    struct Pending {
        Engine::UnloadOperation operation;
        std::function<void()> done;
    };
    Engine::Engine& engine;
    std::vector<Pending> pending;
};

} // namespace

void InstallGameModules(Engine::Engine& engine, GameModuleOptions options) {
    if (engine.GetModule<Engine::UiInput>()) {
        return;
    }
    // Input first so that pointer routing sees this frame's events before anything else runs.
    engine.AdoptModule(std::make_unique<Engine::UiInput>());
    auto& physics = engine.AdoptModule(std::make_unique<Engine::PhysicsWorld>());
    physics.Install(engine);
    // The settings raise the capacity at start-up; these are the library defaults.
    engine.AdoptModule(std::make_unique<Engine::TweenEngine>(engine));
    engine.GetOrAddModule<Engine::AnimationSystem>();
    Engine::Assets::Of(engine);
    if (options.audioBackend) {
        engine.AdoptModule(std::make_unique<Engine::AudioSystem>(engine, std::move(options.audioBackend)));
    } else {
        engine.AdoptModule(std::make_unique<Engine::AudioSystem>(engine));
    }
    if (options.hapticsBackend) {
        engine.AdoptModule(std::make_unique<Engine::Haptics>(std::move(options.hapticsBackend)));
    } else {
        engine.GetOrAddModule<Engine::Haptics>();
    }
    Engine::ReviewService::Of(engine);
    Engine::ObjectPool::Of(engine);
    engine.AdoptModule(std::make_unique<EngineAppPlatform>(engine));
}

} // namespace BrindleGames
