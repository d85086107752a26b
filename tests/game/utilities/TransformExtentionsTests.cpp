/*
 * Checks the position, rotation axes and scale that each TransformExtentions snapshot copies out
 * of a transform. A fixture builds one parent and child whose local and world values differ, and
 * the tests compare the snapshots of the child with values worked out by hand. The tests only read
 * the child, so each expected number follows from the setup.
 */
#include "engine/core/Engine.h"
#include "game/utilities/TransformExtentions.h"

#include <gtest/gtest.h>

namespace {

using namespace BrindleGames;
using namespace BrindleGames::Utilities::Extentions;

// Compares by component within 1e-4, because turning by 90 degrees goes through floating-point
// trigonometry and seldom gives exact zeros and ones.
void ExpectNear(Engine::Vec3 a, Engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A child turned a quarter right and scaled, under a parent that is moved and doubled.
class Snapshots : public testing::Test {
protected:
    Engine::Engine engine;
    Engine::SceneObject* child = nullptr;
    void SetUp() override {
        // The scene has to be listed under its name before LoadScene can ask for it by that name.
        engine.Scenes().SetBuildScenes({{"S", "s"}});
        engine.Scenes().LoadScene("S");
        Engine::SceneObject& parent = engine.CreateObject("Parent");
        parent.GetTransform().SetPosition({10, 0, 0});
        parent.GetTransform().SetLocalScale({2, 2, 2});
        child = &engine.CreateObject("Child", &parent.GetTransform());
        // These are local values, so the parent's move and doubling apply on top: the world
        // position is (10 + 2*0, 0, 2*1) = (10, 0, 2), and the lossy scale is 2*3 = 6 on each
        // axis.
        child->GetTransform().SetLocalPosition({0, 0, 1});
        child->GetTransform().SetLocalEulerAngles({0, 90, 0});
        child->GetTransform().SetLocalScale({3, 3, 3});
    }
};

} // namespace

TEST_F(Snapshots, WorldOrLocalPlacementAndLocalOrLossyScale) {
    const Engine::Transform& t = child->GetTransform();
    struct Case {
        TransformData data;
        Engine::Vec3 position;
        Engine::Vec3 scale;
    };
    // Snapshots that also carry directions are cut down to their plain TransformData, so one table
    // can check them all. Position tells world (10, 0, 2) from local (0, 0, 1), and scale tells
    // local 3 from lossy 6.
    const Case cases[] = {
        {TransformExtentions::GetTransformData(t), {10, 0, 2}, {3, 3, 3}},
        {TransformExtentions::GetLocalTransformData(t), {0, 0, 1}, {3, 3, 3}},
        {TransformExtentions::GetTransformDataWithLossyScale(t), {10, 0, 2}, {6, 6, 6}},
        {TransformExtentions::GetTransformDataWithDirection(t).TransformData(), {10, 0, 2}, {3, 3, 3}},
        {TransformExtentions::GetLocalTransformDataWithDirections(t).TransformData(), {0, 0, 1}, {3, 3, 3}},
        {TransformExtentions::GetTransformDataWithDirectionsAndLossyScale(t).TransformData(), {10, 0, 2}, {6, 6, 6}},
    };
    for (const Case& c : cases) {
        ExpectNear(c.data.Position(), c.position);
        ExpectNear(c.data.Scale(), c.scale);
    }
}

TEST_F(Snapshots, DirectionsAreAlwaysTheWorldAxes) {
    const Engine::Transform& t = child->GetTransform();
    // Even the local snapshots carry world axes: a quarter turn right makes forward +x.
    ExpectNear(TransformExtentions::GetLocalTransformDataWithDirection(t).Ray().direction, Engine::Axis::Right);
    auto all = TransformExtentions::GetLocalTransformDataWithDirections(t);
    ExpectNear(all.Forward(), Engine::Axis::Right);
    // The same quarter turn that takes forward (+z) to +x takes right (+x) to -z, which is Back;
    // up is the axis of the turn and stays put.
    ExpectNear(all.Right(), Engine::Axis::Back);
    ExpectNear(all.Up(), Engine::Axis::Up);
}
