/*
 * Binds the character, follower, guy, spawner and camera classes to names in the component
 * registry, and ties their editable members to named fields. Some fields carry a check placed
 * directly after them; a check returns an empty string to accept a value, or the error text to
 * refuse it. Most of these checks look at the number alone, while the one on the shopper's
 * steering margin also loads the levels and measures their platforms. The checks are plain
 * functions that keep no state between calls.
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

#include "engine/content/ContentLibrary.h"
#include "engine/content/TypeBuilder.h"
#include "game/levels/LevelData.h"

#include <cmath>
#include <optional>
#include <string>

namespace BrindleGames {

namespace {
// Zero is refused too, which matters for a value used as a divisor. NaN fails the comparison and
// is refused as well.
std::string Positive(const float& v) {
    return v > 0.f ? std::string() : std::string("expected a positive value");
}
// Zero passes here, unlike in Positive; NaN is still refused, because comparing it with 0 is
// false.
std::string NotNegative(const float& v) {
    return v >= 0.f ? std::string() : std::string("expected a value of 0 or more");
}

// Her sideways band is half the platform's width less this margin on each side of the centre: on a
// platform the margin leaves no band on, steering would clamp with its bounds crossed. Checked against
// the narrowest platform of every level, since any of them may be the one she walks on.
std::string MarginLeavesRoomToSteer(const float& margin, Engine::ContentLibrary& library) {
    // The platform's place is kept beside its width so that the error can name the level file and
    // the entry to correct.
    struct Narrowest {
        float width = 0.f;
        std::string where;
    };
    // Stays empty until a first platform is met, so no made-up starting width can win the
    // comparison. With no readable level or no platform at all, the margin is accepted.
    std::optional<Narrowest> narrowest;
    for (const std::string& key : library.KeysUnder("levels")) {
        Engine::ContentErrors quiet; // a broken level reports itself where it is read
        // The cast gives null for an asset of another type as well as for a null result, so both
        // are skipped.
        const auto* level = dynamic_cast<const Levels::LevelData*>(library.LoadAsset("levels/" + key, quiet));
        if (!level) {
            continue;
        }
        const auto& platforms = level->PlatformData();
        // The strict comparison keeps the first of several equally narrow platforms, and the index
        // goes into the message as its zero-based position in platformData.
        for (size_t i = 0; i < platforms.size(); ++i) {
            if (!narrowest || platforms[i].Width() < narrowest->width) {
                narrowest = Narrowest{platforms[i].Width(),
                                      library.AssetFile("levels/" + key) + ": /fields/platformData/" + std::to_string(i)};
            }
        }
    }
    // A band of exactly zero is refused too: width 1.6 with margin 0.8 gives 0.8 - 0.8 = 0 and
    // fails, while width 2 with margin 0.8 leaves 0.2 on each side and passes.
    if (narrowest && narrowest->width * 0.5f - margin <= 0.f) {
        // As written (0.8), not as the float holds it (0.800000011920929).
        auto text = [](float v) { return Engine::detail::NumberText(std::round(double(v) * 10000.0) / 10000.0); };
        // Rounding to four decimals touches only the message; the test above used the full values.
        return text(margin) + " leaves her no room to steer on the narrowest platform (" + narrowest->where + ", " +
               text(narrowest->width) + " wide): expected less than half its width (" + text(narrowest->width * 0.5f) +
               ")";
    }
    return {};
}
} // namespace

// The names are string literals, independent of the C++ identifiers: renaming a member leaves its
// registered name as it was, and changing the string changes the name content must use.
void RegisterCharactersContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    (void)assets; // animator controllers are the engine's AnimatorControllerAsset
    using namespace GamePlay::Characters;
    using GamePlay::LevelCreation::CharacterSpawner;

    components.Register<Character>("Character");
    components.Register<CharacterStateController>("CharacterStateController");
    components.Register<Inputs::CharacterInputHandler>("CharacterInputHandler")
        .Field("panThreshold", &Inputs::CharacterInputHandler::panThreshold)
        .Check(NotNegative);
    // The margin needs both checks. The content check alone would accept a negative one: width 2
    // with margin -1 gives 1 + 1 = 2, which is above zero.
    components.Register<CharacterMovementController>("CharacterMovementController")
        .Field("speed", &CharacterMovementController::speed)
        .Check(NotNegative)
        .Field("maxDistanceOffset", &CharacterMovementController::maxDistanceOffset)
        .Check(NotNegative) // a negative margin would let her steer off the walkway
        .CheckInContent(MarginLeavesRoomToSteer);
    components.Register<CharacterPhysicsController>("CharacterPhysicsController");
    components.Register<CharacterRigidbodyController>("CharacterRigidbodyController");
    components.Register<CharacterCollisionController>("CharacterCollisionController");
    components.Register<CharacterRenderController>("CharacterRenderController");
    components.Register<Animations::CharacterAnimatorController>("CharacterAnimatorController");

    components.Record<FollowerFullnessDictionary>("FollowerFullnessDictionary")
        .Field("keys", &FollowerFullnessDictionary::keys)
        .Field("values", &FollowerFullnessDictionary::values);
    components.Register<CharacterFollower>("CharacterFollower");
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

    components.Register<CharacterSpawner>("CharacterSpawner")
        .Field("characterFollowerTemplate", &CharacterSpawner::characterFollowerTemplate)
        .Field("characterTemplate", &CharacterSpawner::characterTemplate);
    components.Register<GamePlay::Managers::CharacterFollowerReplacementManager>(
        "CharacterFollowerReplacementManager");

    components.Register<Cameras::CameraSystem>("CameraSystem");
    // Positive applies only to maxCharacterDistance, the field it follows.
    // CameraRigController::DistanceFor divides by that value: with the defaults, a sideways gap of
    // 1.5 adds 4 * 1.5 / 3 = 2 to the camera distance, and a zero would leave no usable result.
    components.Register<Cameras::CameraRigController>("CameraRigController")
        .Field("edgeDistanceAddition", &Cameras::CameraRigController::edgeDistanceAddition)
        .Field("levelEndDistanceAddition", &Cameras::CameraRigController::levelEndDistanceAddition)
        .Field("winlevelEndDistanceAddition", &Cameras::CameraRigController::winlevelEndDistanceAddition)
        .Field("suspectDistanceAddition", &Cameras::CameraRigController::suspectDistanceAddition)
        .Field("maxCharacterDistance", &Cameras::CameraRigController::maxCharacterDistance)
        .Check(Positive);
}

} // namespace BrindleGames
