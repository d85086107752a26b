/*
 * Checks that values written in JSON arrive in the C++ fields of components and assets. The
 * template tests go from text to a template, from there to a live object through the engine, and
 * then read the Kitchen on it. The asset tests leave the engine out and load by key from the
 * fixture folder, so their expected values depend on the files there. The fixture's error list is
 * printed when a load fails unexpectedly.
 */
#include "ContentTestSupport.h"

#include <gtest/gtest.h>

namespace ContentTest {
namespace {

class FieldBinding : public ContentFixture {};

// The values differ from Kitchen's defaults, so a field that was skipped would show up as a
// failure.
TEST_F(FieldBinding, EveryFieldKindReachesTheComponent) {
    const ContentTemplate* t = TemplateFromText("Everything", R"({
      "name": "Everything",
      "components": [ { "type": "Kitchen", "fields": {
        "count": 3, "speed": 2.5, "precise": 0.125, "flag": true, "label": "hi",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
        "tint": "#FF000080", "mode": "Run", "numbers": [1, -2, 4.0], "modes": ["Run", "Walk"],
        "words": ["a", "b"], "object": "Child", "target": "Child", "objects": ["", "Child", null],
        "spawn": "Bag", "level": "levels/Level1",
        "route": [ { "position": [0, 0, 1], "wait": 2 } ] } } ],
      "children": [ { "name": "Child", "components": [ { "type": "Target" } ] } ]
    })");
    ASSERT_TRUE(t) << errors.ToString();
    SceneObject& o = engine.Instantiate(*t);
    auto* k = o.GetComponent<Kitchen>();
    ASSERT_TRUE(k);
    // References must lead to this object, the child of the built instance.
    SceneObject& child = o.GetTransform().GetChild(0).GetSceneObject();
    EXPECT_EQ(k->count, 3);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_DOUBLE_EQ(k->precise, 0.125);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->label, "hi");
    EXPECT_EQ(k->v2, Vec2(1, 2));
    EXPECT_EQ(k->v3, Vec3(1, 2, 3));
    EXPECT_EQ(k->v4, Vec4(1, 2, 3, 4));
    // Three numbers for a quaternion are angles in degrees: [0, 90, 0] is a quarter turn about y,
    // which carries Forward onto the x axis.
    Vec3 forward = k->turn * Axis::Forward;
    EXPECT_NEAR(forward.x, 1.f, 1e-5f);
    EXPECT_NEAR(k->tint.r, 1.f, 1e-6f);
    EXPECT_NEAR(k->tint.g, 0.f, 1e-6f);
    // The last pair of "#FF000080" is the alpha: hex 80 is 128, and 128 / 255 is about 0.502, not
    // exactly one half.
    EXPECT_NEAR(k->tint.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(k->mode, Mode::Run);
    // 4.0 is accepted for an int because it is a whole number, whereas 2.5 is refused in the error
    // tests.
    EXPECT_EQ(k->numbers, (std::vector<int>{1, -2, 4}));
    EXPECT_EQ(k->modes, (std::vector<Mode>{Mode::Run, Mode::Walk}));
    EXPECT_EQ(k->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(k->object.Get(), &child);
    EXPECT_EQ(k->target.Get(), child.GetComponent<Target>());
    // The null entry keeps its place in the list, so there are three references and not two.
    ASSERT_EQ(k->objects.size(), 3u);
    // An empty path means the root of the template itself.
    EXPECT_EQ(k->objects[0].Get(), &o);
    EXPECT_EQ(k->objects[1].Get(), &child);
    EXPECT_FALSE(k->objects[2]);
    ASSERT_TRUE(k->spawn);
    EXPECT_EQ(k->spawn->Key(), "Bag");
    ASSERT_TRUE(k->level);
    EXPECT_EQ(k->level->number, 1);
    ASSERT_EQ(k->route.size(), 1u);
    EXPECT_FLOAT_EQ(k->route[0].wait, 2.f);
}

TEST_F(FieldBinding, LeftOutFieldsKeepTheClassDefaults) {
    const ContentTemplate* t = TemplateFromText("Plain", R"({"name": "Plain", "components": [{"type": "Kitchen"}]})");
    ASSERT_TRUE(t) << errors.ToString();
    auto* k = engine.Instantiate(*t).GetComponent<Kitchen>();
    EXPECT_EQ(k->count, 7);
    // Kitchen gives tint no initial value, so this is the default of Color.
    EXPECT_EQ(k->tint, Color::White());
    EXPECT_FALSE(k->target);
}

TEST_F(FieldBinding, ColourForms) {
    struct Case {
        const char* json;
        // In "#336699" the pairs are 51, 102 and 153, which divided by 255 give 0.2, 0.4 and 0.6.
        // Alpha is 1 when left out, both in the hex form and in an array of three.
        Color expected;
    } cases[] = {{R"("#336699")", {0.2f, 0.4f, 0.6f, 1.f}}, {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1.f, 1.f}},
                 {"[0, 0, 0, 0.5]", {0.f, 0.f, 0.f, 0.5f}}};
    int i = 0;
    for (const Case& c : cases) {
        // Colour0, Colour1 and so on, so that no case depends on what happens when a key is loaded
        // twice.
        std::string key = "Colour" + std::to_string(i++);
        // The colour is pasted in as raw JSON, which is why the hex case brings its own quotes and
        // the arrays have none.
        const ContentTemplate* t = TemplateFromText(
            key, std::string(R"({"name": "C", "components": [{"type": "Kitchen", "fields": {"tint": )") + c.json + "}}]}");
        ASSERT_TRUE(t) << c.json << errors.ToString();
        Color got = engine.Instantiate(*t).GetComponent<Kitchen>()->tint;
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.json;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.json;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.json;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.json;
    }
}

TEST_F(FieldBinding, AssetsReferToEachOtherByKeyAndAreSharedOnce) {
    const LevelAsset* one = library.LoadAsset<LevelAsset>("levels/Level1", errors);
    ASSERT_TRUE(one) << errors.ToString();
    EXPECT_EQ(one->Key(), "levels/Level1");
    EXPECT_EQ(one->TypeName(), "Level");
    ASSERT_TRUE(one->reward);
    EXPECT_EQ(one->reward->symbol, "C");
    ASSERT_TRUE(one->next);
    EXPECT_EQ(one->next->number, 2);
    EXPECT_EQ(one->next->next, one); // a cycle of references is fine
    ASSERT_EQ(one->waypoints.size(), 2u);
    EXPECT_EQ(one->waypoints[1].position, Vec3(2, 0, 9));
    // Compares pointers: loading Coins by key must give the very object that the level's reward
    // already points to, not a second copy.
    EXPECT_EQ(library.LoadAsset("Coins", errors), one->reward);
    EXPECT_TRUE(errors.Empty());
}

TEST_F(FieldBinding, AssetOfAnotherTypeIsRefused) {
    // The asset exists and loads well as a Currency; only the type asked for makes this fail.
    EXPECT_FALSE(library.LoadAsset<LevelAsset>("Coins", errors));
    EXPECT_TRUE(errors.Contains("assets/Coins.json: /type: asset 'Coins' is a Currency, expected a")) << errors.ToString();
}

// Keys that begin with levels/ are looked up directly under the content folder, while others such
// as Coins live under assets/.
TEST_F(FieldBinding, AMissingLevelAssetIsReportedAtTheTopOfTheContentFolder) {
    EXPECT_FALSE(library.LoadAsset<LevelAsset>("levels/catalogue", errors));
    EXPECT_TRUE(errors.Contains("levels/catalogue.json: /: the file does not exist")) << errors.ToString();
    // Needed beside the check above, since "assets/levels/catalogue.json: /: ..." would contain
    // the shorter text as well.
    EXPECT_FALSE(errors.Contains("assets/levels/catalogue.json")) << errors.ToString();
}

TEST_F(FieldBinding, ComponentsAreCreatedWithTheirFrameHooksAndEnabledFlag) {
    const ContentTemplate* t = TemplateFromText(
        "Hooks", R"({"name": "H", "components": [{"type": "Kitchen", "enabled": false}, {"type": "Target"}]})");
    ASSERT_TRUE(t) << errors.ToString();
    SceneObject& o = engine.Instantiate(*t);
    // Components keep their order from the JSON, so index 0 is the Kitchen and index 1 the Target.
    EXPECT_EQ(o.GetComponentAt(0).State().hooks, HooksOf<Kitchen>());
    EXPECT_FALSE(o.GetComponentAt(0).Enabled());
    // No "enabled" was given for this one, and a component is enabled unless told otherwise.
    EXPECT_TRUE(o.GetComponentAt(1).Enabled());
}

} // namespace
} // namespace ContentTest
