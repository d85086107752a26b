/*
 * Checks what templates and scenes become once they are built in an engine. Template tests load a
 * key from the fixture folder, instantiate it and follow the references inside the copy. Scene
 * tests first attach a library to the engine, which is how the engine learns of the scenes, and
 * then ask it to load one by name. They look at when objects wake and at what remains after a
 * scene is refused.
 */
#include "ContentTestSupport.h"

#include <gtest/gtest.h>

namespace ContentTest {
namespace {

class TemplatesAndScenes : public ContentFixture {};

TEST_F(TemplatesAndScenes, EachInstanceRefersToItsOwnChildren) {
    const ContentTemplate* bag = library.LoadTemplate("Bag", errors);
    ASSERT_TRUE(bag) << errors.ToString();
    SceneObject& a = engine.Instantiate(*bag);
    SceneObject& b = engine.Instantiate(*bag);
    auto* ka = a.GetComponent<Kitchen>();
    auto* kb = b.GetComponent<Kitchen>();
    ASSERT_TRUE(ka && kb);
    // The expected object is found by walking down from the same instance. If references were
    // resolved once for the template, both instances would point at the same handle.
    EXPECT_EQ(ka->object.Get(), &a.GetTransform().Find("Handle")->GetSceneObject());
    EXPECT_EQ(kb->object.Get(), &b.GetTransform().Find("Handle")->GetSceneObject());
    EXPECT_EQ(kb->target.Get(), b.GetTransform().Find("Handle")->GetSceneObject().GetComponent<Target>());
    EXPECT_NE(ka->object.Get(), kb->object.Get());
}

TEST_F(TemplatesAndScenes, TwoInstancesAreIndependent) {
    const ContentTemplate* bag = library.LoadTemplate("Bag", errors);
    ASSERT_TRUE(bag);
    SceneObject& a = engine.Instantiate(*bag);
    SceneObject& b = engine.Instantiate(*bag);
    // Only the first instance is changed. The second must still have the values of the template,
    // in its component as well as its transform.
    a.GetComponent<Kitchen>()->count = 1;
    a.GetTransform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(b.GetComponent<Kitchen>()->count, 7);
    EXPECT_EQ(b.GetTransform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(b.GetTransform().LocalScale(), Vec3(0.5f));
    EXPECT_EQ(b.Tag(), "Bag");
    engine.DestroyImmediate(a);
    // References are cleared when their object dies, so this would turn false if the second bag
    // shared any part of the destroyed one.
    EXPECT_TRUE(b.GetComponent<Kitchen>()->object);
}

TEST_F(TemplatesAndScenes, NestedKeysAndInstancesInsideTemplates) {
    const ContentTemplate* menu = library.LoadTemplate("windows/MainMenu", errors);
    ASSERT_TRUE(menu) << errors.ToString();
    SceneObject& o = engine.Instantiate(*menu);
    // The template is inactive, yet its children exist and can be found, and its references are
    // set.
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_EQ(o.Name(), "MainMenu");
    Transform* inner = o.GetTransform().Find("MenuBag");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->LocalPosition(), Vec3(3, 0, 0));
    // The nested instance resolved its paths against itself.
    EXPECT_EQ(inner->GetSceneObject().GetComponent<Kitchen>()->object.Get(), &inner->Find("Handle")->GetSceneObject());
    // A template has one object per key: loading it again returns the pointer the field already
    // holds.
    EXPECT_EQ(o.GetComponent<Kitchen>()->spawn, library.LoadTemplate("Bag", errors));
}

TEST_F(TemplatesAndScenes, SceneWakesOnlyOnceItIsWholeAndInBuildOrder) {
    // Has to come before any scene is asked for.
    ASSERT_TRUE(library.AttachTo(engine, errors)) << errors.ToString();
    ASSERT_EQ(engine.Scenes().SceneCountInBuild(), 2);
    EXPECT_EQ(engine.Scenes().BuildScene(1)->path, "scenes/Game.json");
    Scene* scene = engine.Scenes().LoadScene("Boot");
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->RootCount(), 3);
    auto* services = scene->GetRoot(0).GetComponent<Kitchen>();
    ASSERT_TRUE(services);
    // Its reference points at the last root, built after it: fields are all set before any Awake.
    EXPECT_EQ(services->awakeCount, 1);
    EXPECT_TRUE(services->targetSetAtAwake);
    EXPECT_EQ(services->object.Get(), &scene->GetRoot(2));
    // The menu template is inactive: nothing in it woke.
    SceneObject& menu = scene->GetRoot(1);
    EXPECT_EQ(menu.Name(), "Menu");
    EXPECT_FALSE(menu.ActiveInHierarchy());
    EXPECT_EQ(menu.GetComponent<Kitchen>()->awakeCount, 0);
}

TEST_F(TemplatesAndScenes, ABrokenSceneIsRefusedWithLoggedErrors) {
    // These registries take the place of the fixture's own, so the same valid files become content
    // with unknown types.
    ComponentRegistry bare; // no Kitchen: every component of the scene is unknown
    AssetRegistry noAssets;
    ContentLibrary strict(BAGDASH_CONTENT_FIXTURES, bare, noAssets);
    // Attaching still succeeds. The unknown types come to light only when the scene itself is
    // loaded.
    ASSERT_TRUE(strict.AttachTo(engine, errors));
    // LoadScene takes no error list, so its reasons can be read only from the log, and the capture
    // must start before the call.
    LogCapture capture;
    EXPECT_EQ(engine.Scenes().LoadScene("Boot"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "scenes/Boot.json: /objects/0/components/0/type: unknown component type 'Kitchen'"));
    // A refused scene leaves nothing half built in the engine.
    EXPECT_EQ(engine.Scenes().SceneCount(), 0);
}

TEST_F(TemplatesAndScenes, AsyncLoadBuildsTheSceneNextFrame) {
    ASSERT_TRUE(library.AttachTo(engine, errors));
    auto op = engine.Scenes().LoadSceneAsync("Game");
    // The request alone builds nothing. The operation is finished by the next Tick, and until then
    // the scene cannot be used.
    EXPECT_FALSE(op->IsDone());
    engine.Tick(0.016f);
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed()) << op->Error();
    Scene* game = engine.Scenes().GetSceneByName("Game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetRoot(0).Name(), "FirstBag");
    EXPECT_EQ(game->GetRoot(0).GetTransform().LocalPosition(), Vec3(0, 0, 4));
    EXPECT_TRUE(game->GetRoot(0).ActiveInHierarchy());
}

TEST_F(TemplatesAndScenes, TheFixtureFolderLoadsClean) {
    // The other tests in this folder build on the same fixture files, so if this one fails too,
    // look at its errors first.
    EXPECT_TRUE(library.LoadAll(errors)) << errors.ToString();
}

} // namespace
} // namespace ContentTest
