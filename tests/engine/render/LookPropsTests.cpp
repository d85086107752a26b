// The components that dress props: a pose driven by a blend-shape weight, a palette tint by place.
#include "engine/animation/BlendShapes.h"
#include "engine/core/Engine.h"
#include "engine/render/BlendShapePose.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaletteTint.h"
#include "engine/render/SceneCollector.h"

#include <gtest/gtest.h>
#include <set>

namespace Engine {
namespace {

// Builds Bag (the blend shapes), Mesh (the pose component) and Model (the part it moves), one
// under the other. The component therefore has to find the shapes on an object above its own and
// the part by a path below it.
class BlendShapePoseTest : public testing::Test {
protected:
    void SetUp() override {
        auto& bag = engine.CreateObject("Bag");
        shapes = &bag.AddComponent<BlendShapes>(std::vector<std::string>{"Crumple", "Open"});
        auto& mesh = engine.CreateObject("Mesh", &bag.GetTransform());
        model = &engine.CreateObject("Model", &mesh.GetTransform());
        // A rest scale of 2 tells a key's scale multiplied into the rest from one that replaces
        // it: the last key's 1 must give 2.
        model->GetTransform().SetLocalScale(Vec3(2.f));
        pose = &mesh.AddComponent<BlendShapePose>();
        pose->shape = "Open";
        PosePart part;
        part.part = "Model";
        // A key is its time, offset, rotation and scale. Between these two only the y offset and
        // the y scale change, both from 0 to 1, so x has to stay at rest throughout.
        part.keys = {{0.f, Vec3(0.f), Vec3(0.f), Vec3(1.f, 0.f, 1.f)},
                     {1.f, Vec3(0, 1, 0), Vec3(0.f), Vec3(1.f)}};
        pose->parts = {part};
        // Awake is called by hand once the fields are set; the tests then call LateUpdate
        // themselves and never tick the engine.
        pose->Awake();
    }
    Engine engine;
    BlendShapes* shapes = nullptr;
    SceneObject* model = nullptr;
    BlendShapePose* pose = nullptr;
};

TEST_F(BlendShapePoseTest, TheWeightOfItsShapeMovesThePartFromItsRest) {
    struct Case {
        // Weights run from 0 to 100 and keys from 0 to 1. Weight 50 samples halfway: a key scale
        // of 0.5 times the rest's 2 gives 1, and the lift is 0.5.
        float weight, scaleY, liftY;
    } cases[] = {{0.f, 0.f, 0.f}, {50.f, 1.f, 0.5f}, {100.f, 2.f, 1.f}};
    for (const Case& c : cases) {
        shapes->SetBlendShapeWeight("Open", c.weight);
        shapes->SetBlendShapeWeight("Crumple", 100.f - c.weight); // another shape is not read
        pose->LateUpdate();
        EXPECT_NEAR(model->GetTransform().LocalScale().y, c.scaleY, 1e-4f) << c.weight;
        EXPECT_NEAR(model->GetTransform().LocalScale().x, 2.f, 1e-4f) << c.weight;
        EXPECT_NEAR(model->GetTransform().LocalPosition().y, c.liftY, 1e-4f) << c.weight;
    }
    pose->OnDisable();
    EXPECT_EQ(model->GetTransform().LocalScale(), Vec3(2.f)) << "back to rest when disabled";
}

TEST_F(BlendShapePoseTest, AShapeTheMeshLacksLeavesThePartAlone) {
    // Reading a missing shape as weight 0 would sample the first key and flatten the model to a y
    // scale of 0.
    pose->shape = "Fold";
    pose->LateUpdate();
    EXPECT_EQ(model->GetTransform().LocalScale(), Vec3(2.f));
}

TEST(PaletteTint, APropKeepsItsColourWhenAnotherTakesItsPlace) {
    Engine engine;
    // Each prop gets its own Body child with a renderer, and the tint reaches it through the name
    // in parts. The position is set before any LateUpdate, which is when the place decides the
    // colour.
    auto make = [&](const char* name, Vec3 at) {
        auto& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& body = engine.CreateObject("Body", &o.GetTransform());
        body.AddComponent<MeshRenderer>();
        auto& tint = o.AddComponent<PaletteTint>();
        tint.colors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0), Color(0, 1, 1)};
        tint.parts = {"Body"};
        return &tint;
    };
    PaletteTint* onTrack = make("Track", {1.06f, 0.f, 7.3f});
    PaletteTint* carried = make("Carried", {0.f, 1.f, 2.f});
    onTrack->LateUpdate();
    // An assertion, because the index is cast to size_t further down and a negative one would read
    // far outside the palette.
    ASSERT_GE(onTrack->CurrentIndex(), 0);
    PaletteTint::CopyColour(onTrack->GetSceneObject(), carried->GetSceneObject());
    EXPECT_EQ(carried->CurrentIndex(), onTrack->CurrentIndex());
    carried->LateUpdate(); // already coloured: its own place does not count
    EXPECT_EQ(carried->CurrentIndex(), onTrack->CurrentIndex());
    const Color expected = onTrack->colors[static_cast<size_t>(onTrack->CurrentIndex())];
    // Equal indices do not show that the colour reached the renderer, so the Body's own colour is
    // compared as well.
    EXPECT_EQ(carried->GetTransform().Find("Body")->GetSceneObject().GetComponent<MeshRenderer>()->color.g,
              expected.g);

    // Places along a track spread over the palette rather than piling on one colour.
    std::set<int> used;
    // Twelve places: x goes round -1, 0 and 1 while z grows by 4 from 0 to 44. At least four of
    // the five indices have to turn up.
    for (int i = 0; i < 12; ++i) {
        used.insert(PaletteTint::IndexFor({(i % 3) - 1.f, 0.f, 4.f * static_cast<float>(i)}, 0.05f, 5));
    }
    EXPECT_GE(used.size(), 4u);
    EXPECT_EQ(PaletteTint::IndexFor({1.f, 0.f, 2.f}, 0.05f, 5),
              PaletteTint::IndexFor({1.001f, 3.f, 2.f}, 0.05f, 5))
        << "height and tiny offsets do not change the colour";
}

TEST(PaletteTint, NeighboursTakeDifferentColours) {
    Engine engine;
    std::vector<PaletteTint*> bags;
    // The bags differ only in z (0, 4.5, 9, 13.5 and 18), so z alone has to change the index. They
    // have no Body to tint, since only the index is read.
    for (int i = 0; i < 5; ++i) {
        auto& o = engine.CreateObject("Bag");
        o.GetTransform().SetPosition({0.f, 0.f, 4.5f * static_cast<float>(i)});
        auto& tint = o.AddComponent<PaletteTint>();
        tint.colors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0), Color(0, 1, 1)};
        bags.push_back(&tint);
    }
    for (PaletteTint* bag : bags) {
        bag->LateUpdate();
    }
    // Only bags next to each other are compared; those further apart may share a colour.
    for (size_t i = 1; i < bags.size(); ++i) {
        EXPECT_NE(bags[i]->CurrentIndex(), bags[i - 1]->CurrentIndex()) << "bags " << i - 1 << " and " << i;
    }
}

TEST(BlobShadow, OnlyCamerasThatSeeItsLayerDrawIt) {
    // The UI camera stands at the origin: drawing a figure's shadow there showed it edge-on, as a
    // dark line across the middle of every gameplay frame.
    Engine engine;
    // The figure has no mesh renderer, so whatever the queue counts is its shadow.
    engine.CreateObject("Figure").AddComponent<BlobShadow>();
    CollectSettings settings;
    // The camera is 3 up and 5 back, and the slope to the origin is about 31 degrees, so a pitch
    // of 30 puts the figure near the middle of the view. A count of 0 then comes from the mask and
    // not from frustum culling.
    settings.view.position = {0.f, 3.f, -5.f};
    settings.view.rotation = EulerToQuat({30.f, 0.f, 0.f});
    struct Case {
        // The shadow is on layer 0: masks with bit 0 set draw it, and 1u << 5 has only bit 5.
        uint32_t mask;
        int shadows;
    } cases[] = {{0xffffffffu, 1}, {1u, 1}, {1u << 5, 0}};
    for (const Case& c : cases) {
        MeshCache meshes;
        RenderQueue queue;
        UiMesh text;
        settings.cullingMask = c.mask;
        CollectScene(engine, settings, meshes, queue, nullptr, text);
        EXPECT_EQ(queue.ItemCount(), c.shadows) << std::hex << c.mask;
    }
}

} // namespace
} // namespace Engine
