#include "game/levels/TrackElementSpawners.h"

#include "game/levels/ModelParentTransformController.h"
#include "game/levels/SidePlatform.h"

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {

void ShoppingBagSpawner::Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                                    Platforms::ModelParentTransformController& modelParentTransformController) {
    for (const auto& record : platformData.ShoppingBagData()) {
        Engine::Vec3 position = modelParentTransformController.GetWorldPositionByPercent(record.Percent()) + record.Offset();
        ShoppingBagElement& bag = TakeElement();
        spawnedElements.push_back(&bag);
        bag.Initialize(Base::ShoppingBagInitializer::Create(position));
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags

namespace BrindleGames::GamePlay::DesignElements::Trashes {

void TrashSpawner::Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                              Platforms::ModelParentTransformController& modelParentTransformController) {
    for (const auto& record : platformData.TrashData()) {
        Engine::Vec3 position = modelParentTransformController.GetWorldPositionByPercent(record.Percent()) + record.Offset();
        TrashElement& trash = TakeElement();
        trash.Initialize(Base::TrashInitializer::Create(position));
        spawnedElements.push_back(&trash);
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Trashes

namespace BrindleGames::GamePlay::DesignElements::Girls {

void GirlSpawner::Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                             Platforms::ModelParentTransformController& modelParentTransformController) {
    for (const auto& record : platformData.GirlData()) {
        Engine::Vec3 position = modelParentTransformController.GetWorldPositionByPercent(record.Percent()) +
                                Platforms::SideOf(record.Alignment()) * Platforms::SideDistance;
        GirlElement& girl = TakeElement();
        spawnedElements.push_back(&girl);
        girl.Initialize(Base::GirlInitializer::Create(position, record.InitialHealth()));
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Girls
