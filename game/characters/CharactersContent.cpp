/*
 * Binds string names to the component types for the shopper, the guy, the followers, the spawner
 * and the cameras, and to those of their members that content may set. RegisterCharactersContent
 * makes one Register or Record call per type and chains a Field call for each exposed member. A
 * Check call attaches one of the two validators at the top to the field named just before it. A
 * validator returns an empty string to accept a value and a message to refuse it.
 */
#include "game/characters/CharactersContent.h"

#include "game/characters/animation/CharacterAnimatorController.h"
#include "game/characters/animation/GuyAnimatorController.h"
#include "game/characters/cameras/CameraRigController.h"
#include "game/characters/cameras/CameraSystem.h"
#include "game/characters/guy/CharacterFollower.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/characters/spawning/CharacterFollowerReplacementManager.h"
#include "game/characters/spawning/CharacterSpawner.h"

#include <string>

namespace BrindleGames {

namespace {
// Zero is refused, and so is NaN, because an ordered comparison with NaN is false.
std::string Positive(const float& v) {
    return v > 0.f ? std::string() : std::string("expected a positive value");
}
// Zero passes here, unlike in Positive; -0.5 and NaN are refused.
std::string NotNegative(const float& v) {
    return v >= 0.f ? std::string() : std::string("expected a value of 0 or more");
}
} // namespace

// The strings are separate from the C++ names: renaming a class or member leaves its string as it
// is, while changing a string means that content still using the old one no longer matches.
void RegisterCharactersContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    (void)assets; // animator controllers are the engine's AnimatorControllerAsset
    using namespace GamePlay::Characters;
    using GamePlay::LevelCreation::CharacterSpawner;

    // Types registered without a Field call can be named by content but expose no member for it to
    // set.
    components.Register<Character>("Character");
    components.Register<CharacterStateController>("CharacterStateController");
    components.Register<Inputs::CharacterInputHandler>("CharacterInputHandler")
        .Field("panThreshold", &Inputs::CharacterInputHandler::panThreshold)
        .Check(NotNegative);
    // The validator covers speed alone; maxDistanceOffset has none, so this registration lets it
    // be negative.
    components.Register<CharacterMovementController>("CharacterMovementController")
        .Field("speed", &CharacterMovementController::speed)
        .Check(NotNegative)
        .Field("maxDistanceOffset", &CharacterMovementController::maxDistanceOffset);
    components.Register<CharacterPhysicsController>("CharacterPhysicsController");
    components.Register<CharacterRigidbodyController>("CharacterRigidbodyController");
    components.Register<CharacterCollisionController>("CharacterCollisionController");
    components.Register<CharacterRenderController>("CharacterRenderController");
    components.Register<Animations::CharacterAnimatorController>("CharacterAnimatorController");

    // Goes through Record, unlike the components around it, which use Register. Keys and values
    // are bound as two fields, so content gives them separately.
    components.Record<FollowerFullnessDictionary>("FollowerFullnessDictionary")
        .Field("keys", &FollowerFullnessDictionary::keys)
        .Field("values", &FollowerFullnessDictionary::values);
    components.Register<CharacterFollower>("CharacterFollower");
    // normalSpeed may be 0 but not negative; the three durations carry no validator.
    components.Register<CharacterFollowerMovementController>("CharacterFollowerMovementController")
        .Field("normalSpeed", &CharacterFollowerMovementController::normalSpeed)
        .Check(NotNegative)
        .Field("stepUpDuration", &CharacterFollowerMovementController::stepUpDuration)
        .Field("placeOnTopPlatformDuration", &CharacterFollowerMovementController::placeOnTopPlatformDuration)
        .Field("turnAroundDuration", &CharacterFollowerMovementController::turnAroundDuration);
    components.Register<Guy>("Guy").Field("uiSignTransform", &Guy::uiSignTransform);
    components.Register<GuyFollowersController>("GuyFollowersController")
        .Field("rightFollowers", &GuyFollowersController::rightFollowers)
        .Field("leftFollowers", &GuyFollowersController::leftFollowers);
    components.Register<GuyPhysicsController>("GuyPhysicsController")
        .Field("figure", &GuyPhysicsController::figure)
        .Field("hipsBone", &GuyPhysicsController::hipsBone)
        .Field("headBone", &GuyPhysicsController::headBone);
    components.Register<Animations::GuyAnimatorController>("GuyAnimatorController");

    // The spawner lives in the LevelCreation namespace, hence its own using declaration above.
    components.Register<CharacterSpawner>("CharacterSpawner")
        .Field("characterFollowerTemplate", &CharacterSpawner::characterFollowerTemplate)
        .Field("characterTemplate", &CharacterSpawner::characterTemplate);
    components.Register<GamePlay::Managers::CharacterFollowerReplacementManager>(
        "CharacterFollowerReplacementManager");

    components.Register<Cameras::CameraSystem>("CameraSystem");
    // The four additions carry no validator, so this registration lets them be negative.
    // maxCharacterDistance must be above 0: 0 is refused, 0.1 passes.
    components.Register<Cameras::CameraRigController>("CameraRigController")
        .Field("edgeDistanceAddition", &Cameras::CameraRigController::edgeDistanceAddition)
        .Field("levelEndDistanceAddition", &Cameras::CameraRigController::levelEndDistanceAddition)
        .Field("winlevelEndDistanceAddition", &Cameras::CameraRigController::winlevelEndDistanceAddition)
        .Field("suspectDistanceAddition", &Cameras::CameraRigController::suspectDistanceAddition)
        .Field("maxCharacterDistance", &Cameras::CameraRigController::maxCharacterDistance)
        .Check(Positive);
}

} // namespace BrindleGames
