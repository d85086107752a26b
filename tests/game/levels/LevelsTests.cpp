/*
 * Follows a level from its JSON records to objects standing on a track, and back into the pools.
 * The fixture registers the content types and two small test elements, loads one level and the
 * templates, and leaves it to each test to put spawners in the scene. Spawning a level stretches
 * platforms to their authored length, and their controllers hand bags and side platforms to the
 * spawners found in the scene. Later tests despawn and spawn again to check that pooled objects
 * are reused and that stale spawners are forgotten.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/registry/EngineContent.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveSystem.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelEndSpawner.h"
#include "game/levels/LevelsContent.h"
#include "game/levels/PlatformDesignElementSpawnersController.h"
#include "game/levels/PlatformSpawner.h"
#include "game/levels/SidePlatform.h"
#include "game/levels/TrackElementSpawners.h"
#include "game/levels/TransformRecords.h"

#include <gtest/gtest.h>
#include <memory>

using namespace BrindleGames;
using namespace BrindleGames::GamePlay;
using DesignElements::Base::AlignmentType;

namespace {

// A test bag: it only takes its place.
class TestBag final
    : public DesignElements::Base::BaseDesignElement<DesignElements::Base::ShoppingBagInitializer> {
public:
    // The base call has to come first: it stores the data that InitializationData reads on the
    // next line, and the parameter has been moved from by then. The counter tells a reused bag
    // from a new one.
    void Initialize(std::shared_ptr<const DesignElements::Base::ShoppingBagInitializer> data) override {
        BaseDesignElement::Initialize(std::move(data));
        GetTransform().SetPosition(InitializationData()->WorldPosition());
        ++initializeCount;
    }
    void DeInitialize() override { ++deInitializeCount; }
    int initializeCount = 0;
    int deInitializeCount = 0;
};

// A test level end: it only takes its place.
class TestLevelEnd final : public DesignElements::LevelEnds::BaseLevelEnd {
public:
    // As with the bag, the base stores the initializer before the position is read from it. The
    // empty overrides below exist because the element has to be concrete.
    void Initialize(std::shared_ptr<const DesignElements::Base::LevelEndInitializer> data) override {
        BaseLevelEnd::Initialize(std::move(data));
        GetTransform().SetPosition(InitializationData()->WorldPosition());
    }
    void DeInitialize() override {}
    void Interact() override {}
};

// The first platform carries everything the placement tests measure: length 40 and width 6 make
// the distances easy to work out, and its three girls use one alignment each. The second is bare,
// so anything counted must come from the first.
const char* LevelJson = R"({"type": "LevelData", "fields": {
  "id": "T1",
  "characterData": {"percent": 0.1, "initialDummyShoppingBagCount": 2},
  "suspectData": {"minFirstSuspectPeriod": 3, "maxFirstSuspectPeriod": 3},
  "levelEndData": {"stepCount": 6},
  "platformData": [
    {"length": 40, "width": 6,
     "shoppingBagData": [{"percent": 0.25, "offset": [1, 0, 0]}, {"percent": 0.5, "offset": [0, 0.5, 0]}],
     "trashData": [],
     "girlData": [{"percent": 0.5, "initialHealth": 2, "alignment": "Left"},
                  {"percent": 0.75, "initialHealth": 1, "alignment": "Mid"},
                  {"percent": 1.0, "initialHealth": 3, "alignment": "Right"}]},
    {"length": 10, "width": 4, "shoppingBagData": [], "trashData": [], "girlData": []}
  ]}})";

// The path is authored one unit long, from z = 0 to z = 1, and takes its real length from the
// level when it is spawned. The model sits under the path, where its controller can turn a
// percentage into a world position.
const char* PlatformTemplate = R"({"name": "Platform", "components": [
    {"type": "Platform"}, {"type": "PlatformRenderController"}, {"type": "PlatformDesignElementSpawnersController"}],
  "children": [{"name": "Path", "components": [
      {"type": "SplinePath", "fields": {"type": "Linear", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 1]}]}}],
    "children": [{"name": "Model", "components": [{"type": "ModelParentTransformController"}]}]}]})";

class TrackFixture : public ::testing::Test {
protected:
    // Types are registered before anything is loaded, because the JSON refers to components and
    // assets by their registered names. That includes the two test elements, which stand in the
    // templates like any other component.
    TrackFixture() {
        Brindle::ResetForNewEngine();
        Save::SaveSystem::ResetForNewEngine();
        Engine::RegisterEngineContent(components, assets);
        RegisterLevelsContent(components, assets);
        components.Register<TestBag>("TestBag");
        components.Register<TestLevelEnd>("TestLevelEnd");
        library = std::make_unique<Engine::ContentLibrary>("/nonexistent", components, assets);
        engine = std::make_unique<Engine::Engine>();
        level = Load<Levels::LevelData>("levels/T1", LevelJson);
        platformTemplate =
            library->LoadTemplateFromJson("track/Platform", Engine::Json::parse(PlatformTemplate), errors);
        sidePlatformTemplate = library->LoadTemplateFromJson(
            "track/SidePlatform",
            Engine::Json::parse(R"({"name": "Side", "components": [{"type": "SidePlatform"}]})"), errors);
        bagTemplate = library->LoadTemplateFromJson(
            "track/Bag", Engine::Json::parse(R"({"name": "Bag", "components": [{"type": "TestBag"}]})"),
            errors);
        // One check covers the level and the three templates, as they all report into the same
        // list. It does not stop the test, so a failed load can show up again later as a null
        // pointer.
        EXPECT_TRUE(errors.Empty()) << errors.ToString();
    }
    // The engine and its objects go first, while the library that loaded their templates still
    // exists.
    ~TrackFixture() override { engine.reset(); }

    // Returns null both when the load fails and when the asset has another type, so tests check
    // the result before using it.
    template <class T> const T* Load(const std::string& key, const char* json) {
        return dynamic_cast<const T*>(library->LoadAssetFromJson(key, Engine::Json::parse(json), errors));
    }

    // The spawners stand in the scene, as authored beside the platform spawner.
    void AddSpawners() {
        // Spawners exist for side platforms and bags but not for trash, so the controllers have to
        // cope with an element kind that has no spawner in the scene. Templates are assigned
        // before the first Spawn, which needs them.
        auto& side = engine->CreateObject("SideSpawner")
                         .AddComponent<DesignElements::Platforms::SidePlatformSpawner>();
        side.elementTemplate = sidePlatformTemplate;
        sideSpawner = &side;
        auto& bags = engine->CreateObject("BagSpawner")
                         .AddComponent<DesignElements::ShoppingBags::ShoppingBagSpawner>();
        bags.elementTemplate = bagTemplate;
        bagSpawner = &bags;
        auto& platforms =
            engine->CreateObject("PlatformSpawner").AddComponent<LevelCreation::PlatformSpawner>();
        platforms.platformTemplate = platformTemplate;
        platformSpawner = &platforms;
    }

    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    std::unique_ptr<Engine::ContentLibrary> library;
    std::unique_ptr<Engine::Engine> engine;
    Engine::ContentErrors errors;
    const Levels::LevelData* level = nullptr;
    const Engine::Template* platformTemplate = nullptr;
    const Engine::Template* sidePlatformTemplate = nullptr;
    const Engine::Template* bagTemplate = nullptr;
    DesignElements::Platforms::SidePlatformSpawner* sideSpawner = nullptr;
    DesignElements::ShoppingBags::ShoppingBagSpawner* bagSpawner = nullptr;
    LevelCreation::PlatformSpawner* platformSpawner = nullptr;
};

TEST_F(TrackFixture, LevelRecordsReadAsAuthored) {
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->CharacterData().Percent(), 0.1f);
    EXPECT_EQ(level->CharacterData().InitialDummyShoppingBagCount(), 2);
    // The authored minimum and maximum are both 3, so the values are equal without any rounding
    // allowance.
    EXPECT_EQ(level->SuspectData().MinFirstSuspectPeriod(), level->SuspectData().MaxFirstSuspectPeriod());
    EXPECT_EQ(level->LevelEndData().StepCount(), 6);
    ASSERT_EQ(level->PlatformData().size(), 2u);
    const auto& first = level->PlatformData()[0];
    EXPECT_FLOAT_EQ(first.Length(), 40.f);
    ASSERT_EQ(first.GirlData().size(), 3u);
    EXPECT_EQ(first.GirlData()[1].Alignment(), AlignmentType::Mid);
    EXPECT_EQ(first.GirlData()[2].InitialHealth(), 3);
    EXPECT_EQ(first.ShoppingBagData()[0].Offset(), Engine::Vec3(1, 0, 0));
    EXPECT_TRUE(level->PlatformData()[1].GirlData().empty());
}

TEST_F(TrackFixture, UnknownAlignmentIsAContentError) {
    // A separate list takes the expected error, which keeps it apart from the fixture's own
    // reports.
    Engine::ContentErrors bad;
    library->LoadAssetFromJson("levels/Bad", Engine::Json::parse(R"({"type": "LevelData", "fields": {
        "characterData": {"percent": 0}, "platformData": [{"length": 5, "width": 4,
        "girlData": [{"percent": 0.5, "alignment": "Centre"}]}]}})"),
                               bad);
    EXPECT_FALSE(bad.Empty());
}

TEST_F(TrackFixture, PlatformsStretchTheirPathAndPlaceElements) {
    AddSpawners();
    platformSpawner->Spawn(*level);
    ASSERT_EQ(platformSpawner->SpawnedPlatforms().size(), 2u);
    auto* model =
        platformSpawner->SpawnedPlatforms()[0]->RenderController()->ModelParentTransformController();
    // The end of the path, percent 1, lies at the platform's length: the template's single unit
    // has been stretched to 40.
    EXPECT_NEAR(model->GetWorldPositionByPercent(1.f).z, 40.f, 1e-3f);
    // Two bags from the first record, none from the second; the offset is added in world axes.
    ASSERT_EQ(bagSpawner->SpawnedElements().size(), 2u);
    Engine::Vec3 bag = bagSpawner->SpawnedElements()[0]->GetTransform().Position();
    // The first bag has percent 0.25, so it stands at z = 0.25 * 40 = 10, and its offset of (1, 0,
    // 0) moves it to x = 1.
    EXPECT_NEAR(bag.x, 1.f, 1e-4f);
    EXPECT_NEAR(bag.z, 10.f, 1e-3f);
    // Left, Mid and Right: only Left stands on the left, and only it is unturned.
    const auto& sides = sideSpawner->SpawnedElements();
    ASSERT_EQ(sides.size(), 3u);
    // Half of the width of 6 is 3, and a further 0.25 puts the side platform outside the edge:
    // -3.25 on the left, 3.25 on the right.
    EXPECT_NEAR(sides[0]->GetTransform().Position().x, -3.25f, 1e-4f);
    EXPECT_NEAR(sides[1]->GetTransform().Position().x, 3.25f, 1e-4f);
    EXPECT_NEAR(sides[2]->GetTransform().Position().x, 3.25f, 1e-4f);
    // The second girl has percent 0.75, and 0.75 * 40 = 30.
    EXPECT_NEAR(sides[1]->GetTransform().Position().z, 30.f, 1e-3f);
    Engine::Vec3 leftForward = sides[0]->GetTransform().Forward();
    Engine::Vec3 midForward = sides[1]->GetTransform().Forward();
    // Left looks along the track and Mid looks back against it, which is the half turn given to
    // the sides on the right.
    EXPECT_NEAR(leftForward.z, 1.f, 1e-4f);
    EXPECT_NEAR(midForward.z, -1.f, 1e-4f);
}

TEST_F(TrackFixture, TeardownPoolsEverythingAndTwiceIsHarmless) {
    AddSpawners();
    platformSpawner->Spawn(*level);
    // The pointer is kept across the despawn. That works because the bag is pooled and
    // deactivated, not destroyed.
    TestBag* first = dynamic_cast<TestBag*>(bagSpawner->SpawnedElements()[0]);
    platformSpawner->Desapwn();
    EXPECT_TRUE(platformSpawner->SpawnedPlatforms().empty());
    EXPECT_TRUE(bagSpawner->SpawnedElements().empty());
    EXPECT_TRUE(sideSpawner->SpawnedElements().empty());
    EXPECT_EQ(first->deInitializeCount, 1);
    EXPECT_FALSE(first->GetSceneObject().ActiveSelf());
    // The second teardown finds empty lists. The count below must stay at 1, since releasing an
    // element twice would put the same object into the pool twice.
    platformSpawner->Desapwn();
    bagSpawner->DeInitialize();
    EXPECT_EQ(first->deInitializeCount, 1);
    // The next level reuses the pooled bag and gives it a new initializer.
    platformSpawner->Spawn(*level);
    // The level needs two bags and two are in the pool, so this one is used again whatever order
    // the pool hands them out in.
    EXPECT_EQ(first->initializeCount, 2);
    EXPECT_TRUE(first->GetSceneObject().ActiveSelf());
}

TEST_F(TrackFixture, APooledPlatformFindsTheSpawnersOfAReopenedScene) {
    AddSpawners();
    platformSpawner->Spawn(*level);
    platformSpawner->Desapwn();
    // The scene with the spawners closes and opens again; the pooled platforms stay.
    engine->DestroyImmediate(bagSpawner->GetSceneObject());
    // From here on the fixture's bagSpawner and sideSpawner point to destroyed components, so the
    // test continues with its own reference to the new spawner.
    engine->DestroyImmediate(sideSpawner->GetSceneObject());
    auto& bags =
        engine->CreateObject("BagSpawner").AddComponent<DesignElements::ShoppingBags::ShoppingBagSpawner>();
    bags.elementTemplate = bagTemplate;
    platformSpawner->Spawn(*level);
    // The pooled platforms met the old spawners during the first spawn. They must look for
    // spawners again when reused, or they would call into destroyed objects.
    EXPECT_EQ(bags.SpawnedElements().size(), 2u) << "the new spawner places the bags";
    for (auto* platform : platformSpawner->SpawnedPlatforms()) {
        auto* controller =
            platform->GetSceneObject()
                .GetComponent<DesignElements::Platforms::PlatformDesignElementSpawnersController>();
        ASSERT_NE(controller, nullptr);
        // The side spawner was not created again, so one spawner is what a fresh search finds; a
        // larger number would mean that old entries were kept.
        EXPECT_EQ(controller->Spawners().size(), 1u) << "only the spawner that is there now";
    }
    // The teardown must reach the new spawner through the platforms, as nothing here calls the
    // spawner directly.
    platformSpawner->Desapwn();
    EXPECT_TRUE(bags.SpawnedElements().empty());
}

TEST_F(TrackFixture, LevelEndStandsAtTheEndOfTheFirstPlatform) {
    auto* endTemplate = library->LoadTemplateFromJson(
        "track/LevelEnd",
        Engine::Json::parse(R"({"name": "End", "components": [{"type": "TestLevelEnd"}]})"), errors);
    auto& spawner = engine->CreateObject("LevelEndSpawner").AddComponent<LevelCreation::LevelEndSpawner>();
    spawner.levelEndTemplate = endTemplate;
    // No platform has been spawned in this test, so the position can only come from the level's
    // records.
    spawner.Spawn(*level);
    ASSERT_EQ(spawner.SpawnedLevelEnds().size(), 1u);
    // The end stands at z = 40, the length of the first platform. Adding the second platform's 10
    // would give 50, so its length is not counted.
    EXPECT_EQ(spawner.SpawnedLevelEnds()[0]->GetTransform().Position(), Engine::Vec3(0, 0, 40));
    spawner.Desapwn();
    // A repeated despawn has nothing left to release and must leave the list empty.
    spawner.Desapwn();
    EXPECT_TRUE(spawner.SpawnedLevelEnds().empty());
}

TEST(TransformRecords, ZeroForwardGivesZeroDirection) {
    BrindleGames::TransformDataWithDirection d(
        BrindleGames::TransformData({1, 2, 3}, Engine::IdentityQuat, {1, 1, 1}), Engine::Vec3(0.f));
    // Dividing a zero vector by its length would give NaN, which compares unequal to everything,
    // so a zero forward has to be passed on as a zero direction.
    EXPECT_EQ(d.Ray().direction, Engine::Vec3(0.f));
    BrindleGames::TransformDataWithDirection n({0, 0, 0}, Engine::IdentityQuat, {1, 1, 1},
                                               Engine::Vec3(0, 0, 5));
    // Any other forward is brought to unit length: (0, 0, 5) becomes (0, 0, 1).
    EXPECT_EQ(n.Ray().direction, Engine::Vec3(0, 0, 1));
}

} // namespace
