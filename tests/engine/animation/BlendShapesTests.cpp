/*
 * Checks how a component with two named shapes keeps its weights: they are set and read by index
 * or by name, stay between 0 and 100, and return to zero when the names are replaced. gtest builds
 * a new fixture for each test, so no weight carries over.
 */
#include "engine/animation/BlendShapes.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class BlendShapesTest : public ::testing::Test {
protected:
    BlendShapesTest() {
        engine.Scenes().SetBuildScenes({{"Test", "scenes/Test.json"}});
        engine.Scenes().LoadScene("Test");
        // A name's place in this list is its index: Open is 0, Crumple is 1.
        shapes = &engine.CreateObject("Bag").AddComponent<Engine::BlendShapes>(std::vector<std::string>{"Open", "Crumple"});
    }
    Engine::Engine engine;
    Engine::BlendShapes* shapes = nullptr;
};

TEST_F(BlendShapesTest, WeightsStartAtZeroAndAreReachableByIndexAndName) {
    EXPECT_EQ(shapes->BlendShapeCount(), 2);
    EXPECT_FLOAT_EQ(shapes->GetBlendShapeWeight(0), 0.f);
    shapes->SetBlendShapeWeight(0, 42.f);
    EXPECT_FLOAT_EQ(shapes->GetBlendShapeWeight("Open"), 42.f);
    shapes->SetBlendShapeWeight("Crumple", 7.f);
    EXPECT_FLOAT_EQ(shapes->GetBlendShapeWeight(1), 7.f);
    EXPECT_EQ(shapes->GetBlendShapeIndex("Crumple"), 1);
    EXPECT_EQ(shapes->GetBlendShapeIndex("Missing"), -1);
}

TEST_F(BlendShapesTest, WeightsAreClampedToTheFullRange) {
    // Pairs of input and stored value. NaN has its own row because it compares false with every
    // number, so ordinary limit tests can let it through; here it must become 0.
    const float cases[][2] = {{-5.f, 0.f}, {100.f, 100.f}, {250.f, 100.f},
                              {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const auto& c : cases) {
        shapes->SetBlendShapeWeight(0, c[0]);
        EXPECT_FLOAT_EQ(shapes->GetBlendShapeWeight(0), c[1]) << "input " << c[0];
    }
}

TEST_F(BlendShapesTest, BadIndexOrNameRaises) {
    // With two shapes, 2 is the first index past the end. Looking up an unknown name gives -1, but
    // setting a weight through it throws.
    EXPECT_THROW(shapes->SetBlendShapeWeight(2, 1.f), std::out_of_range);
    EXPECT_THROW(shapes->GetBlendShapeWeight(-1), std::out_of_range);
    EXPECT_THROW(shapes->SetBlendShapeWeight("Missing", 1.f), std::out_of_range);
}

TEST_F(BlendShapesTest, ReplacingTheShapesResetsTheWeights) {
    shapes->SetBlendShapeWeight(1, 50.f);
    shapes->SetShapeNames({"A", "B", "C"});
    EXPECT_EQ(shapes->BlendShapeCount(), 3);
    EXPECT_FLOAT_EQ(shapes->GetBlendShapeWeight(1), 0.f);
    EXPECT_EQ(shapes->BlendShapeName(2), "C");
}

} // namespace
