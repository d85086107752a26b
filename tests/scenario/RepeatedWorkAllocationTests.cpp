// Work that every frame may repeat must not touch the heap once it has warmed up: a sound started
// on the headless device, the pointer's raycast as it moves across the UI. Counted exactly by the
// counting operator new of this program.
#include "bench/support/AllocationCounter.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct RepeatedWork {
    const char* key;
    const char* name;
    // Builds the work and returns one repetition of it; `i` varies what each repetition does.
    std::function<std::function<void(int i)>()> make;
};

// Holds what the cases build for as long as their repetitions run.
struct World {
    Engine::Engine engine;
    Engine::SilentAudioBackend device;
    Engine::UiRaycaster raycaster;
    std::shared_ptr<const Engine::AudioClip> clips[3];
};
World* world = nullptr;

std::shared_ptr<const Engine::AudioClip> Clip(std::string name) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(4410, 0.f);
    return clip;
}

const RepeatedWork cases[] = {
    {"SilentDeviceSound", "a sound started and stopped on the silent device",
     [] {
         world->clips[0] = Clip("a long name past the short-string buffer");
         world->clips[1] = Clip("Coin");
         world->clips[2] = Clip("the footstep of a girl on the stairs");
         for (int c = 0; c < 3; ++c) {
             world->device.Start(1, world->clips[c], {}); // each clip's counter is made once
         }
         return [](int i) {
             const auto id = static_cast<Engine::VoiceId>(i + 2);
             world->device.Start(id, world->clips[i % 3], {});
             world->device.Advance(0.016);
             if (i % 2 == 1) {
                 world->device.Stop(id - 1);
                 world->device.Stop(id);
             }
         };
     }},
    {"MovingPointerRaycast", "the pointer's raycast as it moves over stacked UI elements",
     [] {
         Engine::Engine& engine = world->engine;
         Engine::SceneObject& root = engine.CreateObject("Canvas");
         root.AddComponent<Engine::Canvas>();
         // Stacks of elements down the screen's middle: a point may fall on none or on up to 12.
         for (int i = 0; i < 24; ++i) {
             Engine::SceneObject& o =
                 engine.CreateObject("Element" + std::to_string(i), &root.GetTransform());
             auto& rect = o.AddComponent<Engine::RectTransform>();
             rect.SetSizeDelta({400.f, 80.f * static_cast<float>(i % 12 + 1)});
             rect.SetAnchoredPosition({0.f, 0.f});
             o.AddComponent<Engine::Image>();
         }
         engine.Tick(0.016f);
         world->raycaster.RaycastAll(engine, {10.f, 10.f}); // the first, over nothing
         return [](int i) {
             const float y = 960.f + static_cast<float>(i % 25 - 12) * 40.f;
             world->raycaster.RaycastAll(world->engine, {540.f, y});
         };
     }},
};

void PrintTo(const RepeatedWork& work, std::ostream* out) {
    *out << work.key;
}

class RepeatedWorkAllocations : public testing::TestWithParam<RepeatedWork> {};

TEST_P(RepeatedWorkAllocations, AllocateNothingOnceWarm) {
    World w;
    world = &w;
    const auto repeat = GetParam().make();
    const long long before = BenchSupport::Allocations();
    // More repetitions than the silent device keeps records of, so its ring wraps.
    for (int i = 0; i < 5000; ++i) {
        repeat(i);
    }
    EXPECT_EQ(BenchSupport::Allocations() - before, 0) << GetParam().name;
    world = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Each, RepeatedWorkAllocations, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<RepeatedWork>& info) {
                             return std::string(info.param.key);
                         });

} // namespace
