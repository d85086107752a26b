// Small components, assets and registries shared by the content suites.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ContentTest {

using namespace Engine;

// JSON gives these by name; the name tables are passed along with the fields in RegisterTestTypes.
enum class Mode { Walk, Run };

// A plain record, not a component or an asset. It is used inside lists of both, in Kitchen::route
// and LevelAsset::waypoints, and its wait is bounded to 0 to 5.
struct Waypoint {
    Vec3 position{0.f};
    float wait = 0.f;
};

class Currency : public Asset {
public:
    std::string symbol;
};

// Points to other assets by key in JSON and by raw pointer here. Through next, two levels may
// refer to each other in a circle.
class LevelAsset : public Asset {
public:
    int number = 0;
    const Currency* reward = nullptr;
    std::vector<Waypoint> waypoints;
    const LevelAsset* next = nullptr;
};

// Empty on purpose: it lets a typed reference be met by an object that has it and refused for one
// that does not.
class Target : public Component {};

// A class whose default lies outside the bounds its field is registered with.
struct Span {
    float width = 0.f;
};
// Like Span, its depth starts at 0 while the registered minimum is 1, so leaving the field out is
// an error.
class Shelf : public Component {
public:
    float depth = 0.f;
    std::vector<Span> spans;
};

// Has a field for each kind of value the tests bind. Adding one means registering it below and
// extending the field list expected in the error table.
class Kitchen : public Component {
public:
    // Not zero, and inside the bounds 0 to 10, so a test can tell a kept default from a cleared
    // value.
    int count = 7;
    float speed = 1.f;
    double precise = 0;
    bool flag = false;
    std::string label;
    Vec2 v2{0.f};
    Vec3 v3{0.f};
    Vec4 v4{0.f};
    Quat turn = IdentityQuat;
    Color tint;
    Mode mode = Mode::Walk;
    std::vector<int> numbers;
    std::vector<Mode> modes;
    std::vector<std::string> words;
    Ref<SceneObject> object;
    Ref<Target> target;
    std::vector<Ref<SceneObject>> objects;
    const Template* spawn = nullptr;
    const LevelAsset* level = nullptr;
    std::vector<Waypoint> route;

    // Records what the references read when the engine woke it, to check the build order.
    bool targetSetAtAwake = false;
    int awakeCount = 0;
    void Awake() override {
        ++awakeCount;
        // True only if the reference was already filled in and its target alive when Awake ran.
        targetSetAtAwake = target.IsAlive();
    }
    // Does nothing, but overriding it gives the class a frame hook for the hook comparison in the
    // binding tests.
    void Update() override {}
};

// Range and Required apply to the field named just before them in the chain. On a list such as
// numbers, the range holds for each element: [1, 9] fails at element 1 because 9 is above 5.
inline void RegisterTestTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Record<Waypoint>("Waypoint").Field("position", &Waypoint::position).Field("wait", &Waypoint::wait).Range(0, 5);
    components.Register<Target>("Target");
    components.Record<Span>("Span").Field("width", &Span::width).Range(1, 10);
    components.Register<Shelf>("Shelf").Field("depth", &Shelf::depth).Range(1, 10).Field("spans", &Shelf::spans);
    components.Register<Kitchen>("Kitchen")
        .Field("count", &Kitchen::count).Range(0, 10)
        .Field("speed", &Kitchen::speed)
        .Field("precise", &Kitchen::precise)
        .Field("flag", &Kitchen::flag)
        .Field("label", &Kitchen::label)
        .Field("v2", &Kitchen::v2)
        .Field("v3", &Kitchen::v3)
        .Field("v4", &Kitchen::v4)
        .Field("turn", &Kitchen::turn)
        .Field("tint", &Kitchen::tint)
        .Field("mode", &Kitchen::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}})
        .Field("numbers", &Kitchen::numbers).Range(-5, 5)
        .Field("modes", &Kitchen::modes, {{"Walk", Mode::Walk}, {"Run", Mode::Run}})
        .Field("words", &Kitchen::words)
        .Field("object", &Kitchen::object)
        .Field("target", &Kitchen::target)
        .Field("objects", &Kitchen::objects)
        .Field("spawn", &Kitchen::spawn)
        .Field("level", &Kitchen::level)
        .Field("route", &Kitchen::route);
    assets.Register<Currency>("Currency").Field("symbol", &Currency::symbol).Required();
    assets.Register<LevelAsset>("Level")
        .Field("number", &LevelAsset::number).Required()
        .Field("reward", &LevelAsset::reward)
        .Field("waypoints", &LevelAsset::waypoints)
        .Field("next", &LevelAsset::next);
}

// A library over the fixture folder with the test types registered, and an engine to build in.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() : library(BAGDASH_CONTENT_FIXTURES, components, assets) {
        RegisterTestTypes(components, assets);
    }

    // Null means refused, either by the parser or by the library, with the reason in errors. The
    // file name is made from the key, so "T" shows up in messages as templates/T.json, although no
    // such file is read.
    const ContentTemplate* TemplateFromText(const std::string& key, const std::string& text) {
        Json json;
        if (!ParseJsonText(text, "templates/" + key + ".json", errors, json)) {
            return nullptr;
        }
        return library.LoadTemplateFromJson(key, json, errors);
    }

    // The order of these members matters: the registries are built before the library that is
    // constructed on them, and destruction runs the other way, so the engine and its objects go
    // before the library.
    ComponentRegistry components;
    AssetRegistry assets;
    ContentLibrary library;
    ContentErrors errors;
    ::Engine::Engine engine;
};

} // namespace ContentTest
