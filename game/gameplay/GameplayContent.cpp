/*
 * Ties component names to C++ types and describes the fields that can be set on them from outside
 * the code. One function makes all the registrations in a chained style, where Required, Check and
 * Range qualify the field named just before them. The names are plain strings, separate from the
 * C++ identifiers, so renaming a class or member does not rename its entry. Types listed without
 * fields are registered by name alone.
 */
#include "game/gameplay/GameplayContent.h"

#include "game/gameplay/bags/CarriedBagsCrouch.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/gameplay/bags/DummyShoppingBagSpawner.h"
#include "game/gameplay/bags/ShoppingBag.h"
#include "game/gameplay/bags/ShoppingBagCollectableManager.h"
#include "game/gameplay/bags/BagThrowManager.h"
#include "game/gameplay/girls/Girl.h"
#include "game/gameplay/outcome/CharacterLevelEndMovementController.h"
#include "game/gameplay/outcome/LevelEndManager.h"
#include "game/gameplay/stairs/LevelEnd.h"
#include "game/gameplay/suspicion/DisguiseBag.h"
#include "game/gameplay/suspicion/DisguiseManager.h"
#include "game/gameplay/suspicion/SuspectManager.h"
#include "game/gameplay/suspicion/SuspectSign.h"
#include "game/gameplay/trash/Trash.h"

#include "engine/content/AssetRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/content/ComponentRegistry.h"

#include <string>

namespace BrindleGames {

namespace {
// Gives an empty text for an accepted value and a message otherwise: 0 passes, -0.1 gets the
// message. NaN gets it too, because every ordered comparison with NaN is false.
std::string NotNegative(const float& v) { return v >= 0.f ? std::string() : std::string("expected a value of 0 or more"); }
} // namespace

// The two using directives let the entries name sub-namespaces such as ShoppingBags or Managers
// directly. Fields are passed as member pointers, so a registered field has to be accessible from
// here, which is why these fields are public in their classes.
void RegisterGameplayContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    (void)assets;
    using namespace GamePlay::DesignElements;
    using namespace GamePlay;

    components.Register<ShoppingBags::ShoppingBag>("ShoppingBag");
    components.Register<ShoppingBags::ShoppingBagScaleController>("ShoppingBagScaleController");
    components.Register<ShoppingBags::ShoppingBagAnimationController>("ShoppingBagAnimationController");
    components.Register<Managers::ShoppingBagCollectableManager>("ShoppingBagCollectableManager");

    // Both anchors are required because ShoppingBagsParent() and RightHandTransform() throw
    // without them. The fan's placementOffset and placementOffsetVector are not among the fields
    // registered here.
    components.Register<Characters::CharacterDummyBagController>("CharacterDummyBagController")
        .Field("shoppingBagsParent", &Characters::CharacterDummyBagController::shoppingBagsParent).Required()
        .Field("rightHandTransform", &Characters::CharacterDummyBagController::rightHandTransform).Required();
    // Neither field has a limit, since an offset may point in any direction. Left at their
    // defaults, offset 0 and scale 1, they keep the anchor in its standing place however far the
    // disguise bag opens.
    components.Register<Characters::CarriedBagsCrouch>("CarriedBagsCrouch")
        .Field("crouchedOffset", &Characters::CarriedBagsCrouch::crouchedOffset)
        .Field("crouchedScale", &Characters::CarriedBagsCrouch::crouchedScale);
    components.Register<ShoppingBags::DummyShoppingBag>("DummyShoppingBag");
    // The check allows 0 for the duration and refuses negative values.
    components.Register<ShoppingBags::DummyShoppingBagAnimationController>("DummyShoppingBagAnimationController")
        .Field("collectDuration", &ShoppingBags::DummyShoppingBagAnimationController::collectDuration).Check(NotNegative);
    // A Check on its own line still belongs to the Field above it, so a new field must not be put
    // between the two.
    components.Register<ShoppingBags::DummyShoppingBagMovementController>("DummyShoppingBagMovementController")
        .Field("throwDuration", &ShoppingBags::DummyShoppingBagMovementController::throwDuration).Check(NotNegative)
        .Field("waitingBeforeThrowDuration", &ShoppingBags::DummyShoppingBagMovementController::waitingBeforeThrowDuration)
        .Check(NotNegative);
    components.Register<ShoppingBags::DummyShoppingBagScaleController>("DummyShoppingBagScaleController");
    // The spawner's template is required, as are the step and top platform templates further down.
    components.Register<ShoppingBags::DummyShoppingBagSpawner>("DummyShoppingBagSpawner")
        .Field("dummyShoppingBagTemplate", &ShoppingBags::DummyShoppingBagSpawner::dummyShoppingBagTemplate).Required();

    // The head is required on this type and on StepGirl below; BagThrowManager asks both kinds of
    // girl for HeadTransform() as the target of a throw.
    components.Register<Girls::Girl>("Girl").Field("headTransform", &Girls::Girl::headTransform).Required();
    // modelTransform is not marked required, so it may be left unset, unlike the head above.
    components.Register<Girls::GirlMovementController>("GirlMovementController")
        .Field("chaseDuration", &Girls::GirlMovementController::chaseDuration).Check(NotNegative)
        .Field("modelTransform", &Girls::GirlMovementController::modelTransform);
    components.Register<Girls::GirlHealthController>("GirlHealthController");
    components.Register<Girls::GirlAnimatorController>("GirlAnimatorController");

    // The lower limit keeps the period above zero. BagThrowManager tries a throw whenever its
    // timer reaches this value, so a period of 0 would mean an attempt on each walking frame,
    // while 0.05 allows at most 20 a second.
    components.Register<Managers::BagThrowManager>("BagThrowManager")
        .Field("throwPeriod", &Managers::BagThrowManager::throwPeriod).Range(0.05, 60);
    // The bag threshold has limits on both sides, while the durations and periods have only a
    // lower one, because NotNegative sets no maximum.
    components.Register<Managers::SuspectManager>("SuspectManager")
        .Field("dummyBagCountThreshold", &Managers::SuspectManager::dummyBagCountThreshold).Range(0, 100)
        .Field("suspectDuration", &Managers::SuspectManager::suspectDuration).Check(NotNegative)
        .Field("inputReleaseToleranceDuration", &Managers::SuspectManager::inputReleaseToleranceDuration).Check(NotNegative)
        .Field("minPeriod", &Managers::SuspectManager::minPeriod).Check(NotNegative)
        .Field("maxPeriod", &Managers::SuspectManager::maxPeriod).Check(NotNegative);
    components.Register<Managers::DisguiseManager>("DisguiseManager");
    components.Register<Managers::LevelEndManager>("LevelEndManager");
    components.Register<DisguiseBags::DisguiseBag>("DisguiseBag");
    // Opening and closing have separate durations, so the two can run at different speeds.
    components.Register<Characters::CharacterDisguiseBagController>("CharacterDisguiseBagController")
        .Field("openBagDuration", &Characters::CharacterDisguiseBagController::openBagDuration).Check(NotNegative)
        .Field("closeBagDuration", &Characters::CharacterDisguiseBagController::closeBagDuration).Check(NotNegative);
    components.Register<Suspects::SuspectCanvasController>("SuspectCanvasController");
    // Only the sign itself is required; alertSprite may stay unset. alertAfter may be 0, but
    // alertPunch starts at 0.1, which rules out zero and negative values.
    components.Register<Suspects::SuspectSignController>("SuspectSignController")
        .Field("bigSign", &Suspects::SuspectSignController::bigSign).Required()
        .Field("alertSprite", &Suspects::SuspectSignController::alertSprite)
        .Field("alertAfter", &Suspects::SuspectSignController::alertAfter).Range(0, 60)
        .Field("alertPunch", &Suspects::SuspectSignController::alertPunch).Range(0.1, 10);

    components.Register<Trashes::Trash>("Trash");
    components.Register<Trashes::TrashPhysicsController>("TrashPhysicsController");

    // BagThrowManager finds this component by type and reaches the step girls through its
    // StepsController.
    components.Register<LevelEnds::LevelEnd>("LevelEnd")
        .Field("stepsParentTransform", &LevelEnds::LevelEnd::stepsParentTransform).Required();
    components.Register<LevelEnds::StepsController>("StepsController")
        .Field("stepTemplate", &LevelEnds::StepsController::stepTemplate).Required()
        .Field("materials", &LevelEnds::StepsController::materials);
    components.Register<LevelEnds::TopPlatformController>("TopPlatformController")
        .Field("topPlatformTemplate", &LevelEnds::TopPlatformController::topPlatformTemplate).Required();
    // The key repeats the member's spelling, "fillerParentTranform". Data that sets this field has
    // to use the same spelling, so change both sides together.
    components.Register<LevelEnds::Step>("Step")
        .Field("fillerParentTranform", &LevelEnds::Step::fillerParentTranform)
        .Field("meshRenderers", &LevelEnds::Step::meshRenderers);
    components.Register<LevelEnds::StepMultiplierController>("StepMultiplierController");
    components.Register<LevelEnds::StepGirlController>("StepGirlController");
    components.Register<LevelEnds::StepGirl>("StepGirl").Field("headTransform", &LevelEnds::StepGirl::headTransform).Required();
    components.Register<LevelEnds::StepGirlMovementController>("StepGirlMovementController");
    components.Register<LevelEnds::StepGirlAnimatorController>("StepGirlAnimatorController");
    components.Register<LevelEnds::TopPlatform>("TopPlatform");

    // Both durations may be 0 but not negative; each Check applies to the field on the line before
    // it.
    components.Register<Characters::CharacterLevelEndMovementController>("CharacterLevelEndMovementController")
        .Field("moveToLevelEndDuration", &Characters::CharacterLevelEndMovementController::moveToLevelEndDuration)
        .Check(NotNegative)
        .Field("stepUpDurationPerStep", &Characters::CharacterLevelEndMovementController::stepUpDurationPerStep)
        .Check(NotNegative);
}

} // namespace BrindleGames
