// Shared fixture for the physics suites: an engine with a physics world and helpers to place shapes.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PhysicsTests {

using namespace Engine;

// Writes the trigger entries it receives into a shared journal as "<object> <- <other object>".
class TriggerProbe : public Component {
public:
    explicit TriggerProbe(std::vector<std::string>& journal) : journal(journal) {}
    void OnTriggerEnter(Collider& other) override {
        journal.push_back(GetSceneObject().Name() + " <- " + other.GetSceneObject().Name());
    }
    std::vector<std::string>& journal;
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { world.Install(engine); }
    ~PhysicsFixture() override { world.Uninstall(engine); }

    SceneObject& Object(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        return o;
    }
    BoxCollider& Box(SceneObject& o, const Vec3& size, bool trigger = false) {
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    SphereCollider& Sphere(SceneObject& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    Rigidbody& Body(SceneObject& o, bool kinematic = false) {
        auto& b = o.AddComponent<Rigidbody>();
        b.isKinematic = kinematic;
        return b;
    }
    TriggerProbe& Probe(SceneObject& o) { return o.AddComponent<TriggerProbe>(journal); }
    // Physics steps at the engine's fixed step, through the engine's frame.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick(engine.GetTime().fixedDeltaTime);
        }
    }
    float Dt() const { return 0.02f; }

    ::Engine::Engine engine;
    PhysicsWorld world;
    std::vector<std::string> journal;
};

} // namespace PhysicsTests
