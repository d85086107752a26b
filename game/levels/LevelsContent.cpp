#include "game/levels/LevelsContent.h"

#include "game/levels/BaseLevelEnd.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelEndSpawner.h"
#include "game/levels/Platform.h"
#include "game/levels/PlatformSpawner.h"
#include "game/levels/SidePlatform.h"
#include "game/levels/TrackElementSpawners.h"

#include <string>

namespace BrindleGames {

namespace {

using namespace GamePlay::LevelCreation;
using F = LevelRecordFields;
using GamePlay::DesignElements::Base::AlignmentType;

std::string NotNegative(const float& v) { return v >= 0.f ? std::string() : std::string("expected a value of 0 or more"); }

// Records sit in both tables: level assets read them, and so may a component.
template <class Table> void RegisterRecords(Table& table) {
    table.template Record<Serializables::CharacterData>("CharacterData")
        .Field("percent", F::characterPercent)
        .Field("initialDummyShoppingBagCount", F::initialDummyShoppingBagCount);
    table.template Record<Serializables::ShoppingBagData>("ShoppingBagData")
        .Field("percent", F::bagPercent)
        .Field("offset", F::bagOffset);
    table.template Record<Serializables::TrashData>("TrashData")
        .Field("percent", F::trashPercent)
        .Field("offset", F::trashOffset);
    table.template Record<Serializables::GirlData>("GirlData")
        .Field("percent", F::girlPercent)
        .Field("initialHealth", F::girlInitialHealth)
        .Field("alignment", F::girlAlignment,
               {{"Left", AlignmentType::Left}, {"Mid", AlignmentType::Mid}, {"Right", AlignmentType::Right}});
    table.template Record<Serializables::PlatformData>("PlatformData")
        .Field("length", F::platformLength).Check(NotNegative)
        .Field("width", F::platformWidth).Check(NotNegative)
        .Field("shoppingBagData", F::shoppingBagData)
        .Field("trashData", F::trashData)
        .Field("girlData", F::girlData);
    table.template Record<Serializables::SuspectData>("SuspectData")
        .Field("minFirstSuspectPeriod", F::minFirstSuspectPeriod).Check(NotNegative)
        .Field("maxFirstSuspectPeriod", F::maxFirstSuspectPeriod).Check(NotNegative);
    table.template Record<Serializables::LevelEndData>("LevelEndData")
        .Field("stepCount", F::stepCount).Range(1, 10);
}

} // namespace

void RegisterLevelsContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    using namespace GamePlay::DesignElements;
    RegisterRecords(components);
    RegisterRecords(assets);

    assets.Register<Levels::LevelData>("LevelData")
        .Field("levelControllerType", &Levels::LevelData::levelControllerType)
        .Field("id", &Levels::LevelData::id)
        .Field("suspectData", &Levels::LevelData::suspectData)
        .Field("characterData", &Levels::LevelData::characterData).Required()
        .Field("platformData", &Levels::LevelData::platformData).Required()
        .Field("levelEndData", &Levels::LevelData::levelEndData);

    components.Register<Platforms::Platform>("Platform");
    components.Register<Platforms::PlatformRenderController>("PlatformRenderController");
    components.Register<Platforms::ModelParentTransformController>("ModelParentTransformController");
    components.Register<Platforms::PlatformDesignElementSpawnersController>("PlatformDesignElementSpawnersController");
    components.Register<Platforms::SidePlatform>("SidePlatform");
    components.Register<Platforms::SidePlatformSpawner>("SidePlatformSpawner")
        .Field("elementTemplate", &Platforms::SidePlatformSpawner::elementTemplate);
    components.Register<ShoppingBags::ShoppingBagSpawner>("ShoppingBagSpawner")
        .Field("elementTemplate", &ShoppingBags::ShoppingBagSpawner::elementTemplate);
    components.Register<Trashes::TrashSpawner>("TrashSpawner")
        .Field("elementTemplate", &Trashes::TrashSpawner::elementTemplate);
    components.Register<Girls::GirlSpawner>("GirlSpawner")
        .Field("elementTemplate", &Girls::GirlSpawner::elementTemplate);
    components.Register<PlatformSpawner>("PlatformSpawner")
        .Field("platformTemplate", &PlatformSpawner::platformTemplate);
    components.Register<LevelEndSpawner>("LevelEndSpawner")
        .Field("levelEndTemplate", &LevelEndSpawner::levelEndTemplate)
        .Field("offsetPerStep", &LevelEndSpawner::offsetPerStep);
}

} // namespace BrindleGames
