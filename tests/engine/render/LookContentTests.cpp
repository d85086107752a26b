// The authored look reads cleanly with the renderer's registrations alone.
#include "engine/content/ContentLibrary.h"
#include "engine/render/PoseLibrary.h"
#include "engine/render/RenderContent.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The registries are declared above the content library because its constructor takes both, so
// they are built first and destroyed last. SetUp fills them only after that, before a test loads
// anything.
class LookContent : public testing::Test {
protected:
    void SetUp() override {
        RegisterRenderContent(components, assets);
        RegisterRenderContent(components, assets); // a second call changes nothing
    }
    ComponentRegistry components;
    AssetRegistry assets;
    ContentLibrary content{BAGDASH_CONTENT_DIR, components, assets};
    ContentErrors errors;
};

TEST_F(LookContent, ThePoseLibraryHasEveryPoseTheAnimatorsName) {
    const PoseLibrary* poses = content.LoadAsset<PoseLibrary>("look/Poses", errors);
    ASSERT_TRUE(poses) << errors.ToString();
    // EXPECT rather than ASSERT, so that one run names each missing pose instead of stopping at
    // the first.
    for (const char* name : {"Idle", "Walk", "WalkWithBags", "TurnLeft", "TurnRight", "OpenLeftArm", "OpenRightArm",
                             "OpenBothArms", "Throw", "Disguise", "Kick", "Fall", "Hit", "StepUp", "Win", "AltWin",
                             "Fail", "StairBagDrop"}) {
        EXPECT_TRUE(poses->Find(name)) << name;
    }
    // The fallback is what plays when a pose name is unknown, so its own name has to be found.
    EXPECT_TRUE(poses->Find(poses->fallbackPose));
}

TEST_F(LookContent, TheExampleFigureLoads) {
    EXPECT_TRUE(content.LoadTemplate("look/ExampleFigure", errors)) << errors.ToString();
    EXPECT_EQ(errors.Count(), 0) << errors.ToString();
}

TEST_F(LookContent, BadShapeNamesAndRangesAreReported) {
    // Layers are bits of a 32-bit culling mask, so layer 40 has none. The two checks on the report
    // need reading to go on past the first bad field.
    auto json = Json::parse(R"({"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {
        "shape": {"kind": "Pyramid", "segments": 1}, "layer": 40}}]})");
    EXPECT_FALSE(content.LoadTemplateFromJson("bad/Shape", json, errors));
    std::string report = errors.ToString();
    EXPECT_NE(report.find("Pyramid"), std::string::npos) << report;
    EXPECT_NE(report.find("layer"), std::string::npos) << report;
}

} // namespace
} // namespace Engine
