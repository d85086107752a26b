/*
 * Checks that a camera shake visibly moves the camera and then leaves it where it belongs, both
 * with a rig that places it every frame and without one. The fixture builds an engine, a tween
 * engine and the camera system; a test adds its camera, starts a shake, and measures how far the
 * camera strays while frames are run.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/cameras/CameraSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveSystem.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace BrindleGames;

class CameraShake : public ::testing::Test {
protected:
    CameraShake() {
        // Both calls clear state that outlives an engine, so they come before the new one is
        // built.
        Brindle::ResetForNewEngine();
        Save::SaveSystem::ResetForNewEngine();
        engine = std::make_unique<Engine::Engine>();
        tweens = std::make_unique<Engine::TweenEngine>(*engine);
        engine->CreateObject("Brindle").AddComponent<Brindle>();
        cameras = &engine->CreateObject("CameraSystem").AddComponent<Cameras::CameraSystem>();
    }
    ~CameraShake() override {
        // The tween engine was built on a reference to the engine, so it has to go first.
        tweens.reset();
        engine.reset();
    }

    Engine::Camera& MainCamera(bool withRig) {
        Engine::SceneObject& object = engine->CreateObject("MainCamera");
        object.SetTag("MAINCamera");
        object.GetTransform().SetPosition({1, 5, -8});
        Engine::Camera& camera = object.AddComponent<Engine::Camera>();
        if (withRig) {
            object.AddComponent<Engine::CameraBrain>();
            Engine::SceneObject& rig = engine->CreateObject("Rig");
            // Differs from the camera's own starting point, so the rig visibly takes over once a
            // frame has run.
            rig.GetTransform().SetPosition({0, 4, -10});
            rig.AddComponent<Engine::VirtualCamera>();
        }
        return camera;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Tick(0.02f);
        }
    }
    // How far the camera strays from where it should stand over the frames run.
    float LargestStray(Engine::Camera& camera, Engine::Vec3 rest, int frames) {
        float largest = 0.f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // The largest distance is kept because a shaking camera may pass close to its rest
            // point in any single frame.
            largest = std::max(largest, glm::length(camera.GetTransform().Position() - rest));
        }
        return largest;
    }

    std::unique_ptr<Engine::Engine> engine;
    std::unique_ptr<Engine::TweenEngine> tweens;
    Cameras::CameraSystem* cameras = nullptr;
};

// The rig puts the camera back every frame: the shake still shows, on top of the rig's pose, and
// a shake that interrupts another ends where the rig wants the camera.
TEST_F(CameraShake, ARigDrivenCameraShakesOnTopOfTheRigAndEndsOnItsPose) {
    Engine::Camera& camera = MainCamera(true);
    // Lets the rig place the camera first, so that rest is the rig's pose and not the starting
    // position.
    Frames(1);
    const Engine::Vec3 rest = camera.GetTransform().Position();
    cameras->Shake(nullptr, 0.4f, 0.5f, 12, 90, true);
    EXPECT_GT(LargestStray(camera, rest, 10), 0.05f);
    // Ten frames of 0.02 s have passed, so this one starts 0.2 s in, over the first shake.
    cameras->Shake(nullptr, 0.4f, 0.5f, 12, 90, true);
    EXPECT_GT(LargestStray(camera, rest, 10), 0.05f);
    Frames(20);
    EXPECT_LT(glm::length(camera.GetTransform().Position() - rest), 1e-5f);
    // Compared exactly: a leftover offset would keep shifting the camera away from the rig's pose.
    EXPECT_EQ(camera.GetComponent<Engine::CameraBrain>()->positionOffset, Engine::Vec3(0.f));
}

TEST_F(CameraShake, ACameraOfItsOwnIsPutBackWhereItWas) {
    Engine::Camera& camera = MainCamera(false);
    // A tilted start shows that the rotation is put back too, which an unrotated camera could not.
    camera.GetTransform().SetRotation(Engine::EulerToQuat({20, 10, 0}));
    const Engine::Vec3 position = camera.GetTransform().Position();
    const Engine::Quat rotation = camera.GetTransform().Rotation();
    cameras->Shake(&camera, 0.3f, 0.4f, 10, 90, false);
    EXPECT_GT(LargestStray(camera, position, 8), 0.05f);
    Frames(20);
    EXPECT_LT(glm::length(camera.GetTransform().Position() - position), 1e-5f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(camera.GetTransform().Rotation(), rotation)), 1.f, 1e-6f);
}

TEST_F(CameraShake, WithoutAnyCameraNothingHappens) {
    cameras->Shake(nullptr, 0.3f, 0.4f, 10, 90, true);
    Frames(3);
    // With no camera in the scene, the request must end without leaving a tween running.
    EXPECT_EQ(tweens->ActiveTweenCount(), 0);
}

} // namespace
