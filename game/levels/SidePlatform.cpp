/*
 * Sets a piece of ground beside the path for each girl record. The spawner works out position and
 * rotation from the record and the platform's path, and the element applies them to its transform.
 */
#include "game/levels/SidePlatform.h"

#include "game/levels/ModelParentTransformController.h"

namespace BrindleGames::GamePlay::DesignElements::Platforms {

void SidePlatform::Initialize(std::shared_ptr<const Base::SidePlatformInitializer> initializationData) {
    // The pointer is moved into the base class here, so the data is read back through
    // InitializationData and not from the parameter.
    BaseDesignElement::Initialize(std::move(initializationData));
    const Base::SidePlatformInitializer* data = InitializationData();
    GetTransform().SetPosition(data->WorldPosition());
    GetTransform().SetLocalEulerAngles(data->Rotation());
}

Engine::Vec3 SideOf(Base::AlignmentType alignment) {
    return alignment == Base::AlignmentType::Left ? Engine::Axis::Left : Engine::Axis::Right;
}

void SidePlatformSpawner::Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                                     ModelParentTransformController& modelParentTransformController) {
    for (const auto& girl : platformData.GirlData()) {
        Engine::Vec3 p = modelParentTransformController.GetWorldPositionByPercent(girl.Percent());
        Engine::Vec3 side = SideOf(girl.Alignment());
        SidePlatform& element = TakeElement();
        spawnedElements.push_back(&element);
        // For a path point p, a left girl's piece stands at p plus 3.25 units of world left,
        // unturned; Mid and Right use world right and a yaw of -180 degrees.
        float angle = girl.Alignment() == Base::AlignmentType::Left ? 0.f : -180.f;
        element.Initialize(Base::SidePlatformInitializer::Create(p + side * SideDistance, Engine::Vec3(0.f, angle, 0.f)));
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::Platforms
