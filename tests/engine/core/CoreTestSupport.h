// Shared fixture pieces for the core suites: a component that records its hooks into a journal.
#pragma once

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EngineTests {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    Recorder(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }

    Journal& journal;
    std::string label;
};

inline void ExpectNear(const Engine::Vec3& a, const Engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A scene to put objects in, opened through the scene manager like a real one.
inline Engine::Scene& OpenEmptyScene(Engine::Engine& engine, const std::string& name = "Test") {
    engine.Scenes().SetBuildScenes({{name, "scenes/" + name + ".json"}});
    return *engine.Scenes().LoadScene(name);
}

} // namespace EngineTests
