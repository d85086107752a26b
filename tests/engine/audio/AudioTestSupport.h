// Shared pieces of the audio suites: an engine with the silent device and clips of a given length.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace AudioTests {

// A silent mono clip; 1000 frames a second keeps lengths exact.
inline std::shared_ptr<const Engine::AudioClip> MakeClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000.f + 0.5f), 0.f);
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        engine.Scenes().SetBuildScenes({{"Test", "scenes/Test.json"}});
        engine.Scenes().LoadScene("Test");
        system = &engine.GetOrAddModule<Engine::AudioSystem>();
        device = dynamic_cast<Engine::SilentAudioBackend*>(&system->Backend());
    }

    Engine::AudioSource& MakeSource(const std::string& name = "Speaker") {
        auto& source = engine.CreateObject(name).AddComponent<Engine::AudioSource>();
        source.playOnAwake = false;
        return source;
    }

    Engine::Engine engine;
    Engine::AudioSystem* system = nullptr;
    Engine::SilentAudioBackend* device = nullptr;
};

} // namespace AudioTests
