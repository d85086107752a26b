/*
 * Binds the level asset, its records and the track components to their authored field names, and
 * decides which authored values are accepted. Checks on a field look at one value; the functions
 * passed to Validate look at a whole record, for entry counts or for two fields that must agree.
 * They share one convention: an empty string accepts, and other text describes the problem.
 * RegisterLevelsContent is the way in: it puts the same records into both registries, then the
 * level asset, then the components.
 */
#include "game/levels/LevelsContent.h"

#include "game/levels/BaseLevelEnd.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelEndSpawner.h"
#include "game/levels/Platform.h"
#include "game/levels/PlatformSpawner.h"
#include "game/levels/SidePlatform.h"
#include "game/levels/TrackElementSpawners.h"

#include "engine/content/TypeBuilder.h"
#include "game/flow/LevelControllerClasses.h"

#include <string>
#include <tuple>

namespace BrindleGames {

namespace {

using namespace GamePlay::LevelCreation;
using F = LevelRecordFields;
using GamePlay::DesignElements::Base::AlignmentType;

using B = LevelRecordBounds;

// Stands behind all four percent fields (character, bag, bin and girl), so a change here moves the
// limits for each of them. These limits are written here, not in LevelRecordBounds.
std::string Fraction(const float& v) { return Engine::detail::CheckRange(v, 0.0, 1.0); }

// Tests x, y and z in turn against the same symmetric bound and stops at the first that fails.
// With a bound of 50, (0, 60, 70) is reported as "axis 1: ..." and z is not mentioned until y is
// corrected.
std::string Offset(const Engine::Vec3& v) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::string problem = Engine::detail::CheckRange(v[axis], -B::MaxOffset, B::MaxOffset); !problem.empty()) {
            return "axis " + std::to_string(axis) + ": " + problem;
        }
    }
    return {};
}

// Has no lower bound on purpose of meaning: zero and negative counts stand for "none" in the
// fields that use it. With Max = 50, -3 and 50 pass, while 51 gives "expected at most 50, got 51".
template <int Max> std::string AtMost(const int& v) {
    return v <= Max ? std::string() : "expected at most " + std::to_string(Max) + ", got " + std::to_string(v);
}

// Limits each list of one platform by itself; the totals over a level are the business of
// LevelContents. Only the first list over its limit is reported, in the order bags, bins, girls.
std::string PlatformContents(const Serializables::PlatformData& p) {
    for (auto [count, most, what] : {std::tuple{p.ShoppingBagData().size(), B::MaxBagsPerPlatform, "shoppingBagData"},
                                     std::tuple{p.TrashData().size(), B::MaxTrashPerPlatform, "trashData"},
                                     std::tuple{p.GirlData().size(), B::MaxGirlsPerPlatform, "girlData"}}) {
        // The limits are ints and the count is a size_t, so the limit is cast to keep the
        // comparison unsigned on both sides.
        if (count > static_cast<size_t>(most)) {
            return std::string(what) + ": expected at most " + std::to_string(most) + " entries on a platform, got " +
                   std::to_string(count);
        }
    }
    return {};
}

// Checks what no single platform record can show: how many platforms there are and what they hold
// together. The empty case comes first because code elsewhere relies on a first platform.
std::string LevelContents(const Levels::LevelData& level) {
    const auto& platforms = level.PlatformData();
    if (platforms.empty()) {
        // The shopper's width bound, the follower's start and the level end all come from the first one.
        return "platformData: a level needs at least one platform";
    }
    if (platforms.size() > B::MaxPlatforms) {
        return "platformData: expected at most " + std::to_string(B::MaxPlatforms) + " platforms, got " +
               std::to_string(platforms.size());
    }
    // The sums matter even when every platform is within its own limit: three platforms with 200
    // bags each pass PlatformContents, but their 600 bags exceed the 500 allowed in a level.
    size_t bags = 0, trash = 0, girls = 0;
    for (const auto& p : platforms) {
        bags += p.ShoppingBagData().size();
        trash += p.TrashData().size();
        girls += p.GirlData().size();
    }
    for (auto [count, most, what] : {std::tuple{bags, B::MaxBagsPerLevel, "bags"},
                                     std::tuple{trash, B::MaxTrashPerLevel, "trash bins"},
                                     std::tuple{girls, B::MaxGirlsPerLevel, "girls"}}) {
        if (count > static_cast<size_t>(most)) {
            return "platformData: expected at most " + std::to_string(most) + " " + what + " in a level, got " +
                   std::to_string(count);
        }
    }
    return {};
}

// Compares the two periods with each other, which their separate ranges cannot do: 10 and 5 both
// lie within 0 to 600, yet are refused as a pair. Equal values pass and leave a single possible
// delay, so the default of 0 and 0 is accepted.
std::string SuspectPeriods(const Serializables::SuspectData& d) {
    if (d.MinFirstSuspectPeriod() > d.MaxFirstSuspectPeriod()) {
        return "minFirstSuspectPeriod (" + Engine::detail::NumberText(d.MinFirstSuspectPeriod()) +
               ") is greater than maxFirstSuspectPeriod (" + Engine::detail::NumberText(d.MaxFirstSuspectPeriod()) + ")";
    }
    return {};
}

// Records sit in both tables: level assets read them, and so may a component.
template <class Table> void RegisterRecords(Table& table) {
    // The template keyword is needed on each Record call because Table is a template parameter;
    // without it the compiler would read the following "<" as less-than.
    table.template Record<Serializables::CharacterData>("CharacterData")
        .Field("percent", F::characterPercent).Check(Fraction)
        .Field("initialDummyShoppingBagCount", F::initialDummyShoppingBagCount).Check(AtMost<B::MaxInitialBags>);
    table.template Record<Serializables::ShoppingBagData>("ShoppingBagData")
        .Field("percent", F::bagPercent).Check(Fraction)
        .Field("offset", F::bagOffset).Check(Offset);
    table.template Record<Serializables::TrashData>("TrashData")
        .Field("percent", F::trashPercent).Check(Fraction)
        .Field("offset", F::trashOffset).Check(Offset);
    // Health takes a two-sided Range, unlike the counts checked by AtMost, because zero has no
    // "none" meaning here. Alignment is authored by name, so the three strings are part of the
    // asset format and renaming one affects existing levels.
    table.template Record<Serializables::GirlData>("GirlData")
        .Field("percent", F::girlPercent).Check(Fraction)
        .Field("initialHealth", F::girlInitialHealth).Range(B::MinHealth, B::MaxHealth)
        .Field("alignment", F::girlAlignment,
               {{"Left", AlignmentType::Left}, {"Mid", AlignmentType::Mid}, {"Right", AlignmentType::Right}});
    // Length and width start at 1, so a record left at its default of 0 for either does not fit
    // the range. The three lists hold records whose own fields are checked by their own
    // registrations; PlatformContents adds only the entry counts.
    table.template Record<Serializables::PlatformData>("PlatformData")
        .Field("length", F::platformLength).Range(B::MinLength, B::MaxLength)
        .Field("width", F::platformWidth).Range(B::MinWidth, B::MaxWidth)
        .Field("shoppingBagData", F::shoppingBagData)
        .Field("trashData", F::trashData)
        .Field("girlData", F::girlData)
        .Validate(PlatformContents);
    table.template Record<Serializables::SuspectData>("SuspectData")
        .Field("minFirstSuspectPeriod", F::minFirstSuspectPeriod).Range(0, B::MaxSuspectPeriod)
        .Field("maxFirstSuspectPeriod", F::maxFirstSuspectPeriod).Range(0, B::MaxSuspectPeriod)
        .Validate(SuspectPeriods);
    // 0 or less builds no stairs: she walks from their foot to the guy and kicks him.
    table.template Record<Serializables::LevelEndData>("LevelEndData")
        .Field("stepCount", F::stepCount).Check(AtMost<B::MaxStepCount>);
}

} // namespace

void RegisterLevelsContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    using namespace GamePlay::DesignElements;
    RegisterRecords(components);
    RegisterRecords(assets);

    // Required asks for the characterData and platformData fields to be present; it is
    // LevelContents that turns down a platform list with no entries. A new field of LevelData
    // needs a line here to be bound to an authored name.
    assets.Register<Levels::LevelData>("LevelData")
        .Field("levelControllerType", &Levels::LevelData::levelControllerType)
        .Check([](const std::string& name) { return Levels::CheckLevelControllerLoads<Levels::LevelData>(name); })
        .Field("id", &Levels::LevelData::id)
        .Field("suspectData", &Levels::LevelData::suspectData)
        .Field("characterData", &Levels::LevelData::characterData).Required()
        .Field("platformData", &Levels::LevelData::platformData).Required()
        .Field("levelEndData", &Levels::LevelData::levelEndData)
        .Validate(LevelContents);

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
    // The clearance is a distance back from the level end's trigger, so its range begins at 0; a
    // negative one would permit a girl's trigger to start beyond it.
    components.Register<LevelEndSpawner>("LevelEndSpawner")
        .Field("levelEndTemplate", &LevelEndSpawner::levelEndTemplate)
        .Field("offsetPerStep", &LevelEndSpawner::offsetPerStep)
        .Field("girlTriggerClearance", &LevelEndSpawner::girlTriggerClearance).Range(0, 100);
}

} // namespace BrindleGames
