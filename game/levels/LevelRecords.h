// The value records a level asset is authored from: the shopper's start, the platforms with their
// bags, bins and girls, the suspicion timing and the stair count. Read-only once loaded.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace BrindleGames::GamePlay::LevelCreation {
// Binds the private fields to their authored names (the only writer besides the content reader).
struct LevelRecordFields;
} // namespace BrindleGames::GamePlay::LevelCreation

namespace BrindleGames::GamePlay::DesignElements::Base {

// Only Left is told apart by the readers: Mid stands on the right like Right.
enum class AlignmentType : int { Left = 0, Mid = 1, Right = 2 };

} // namespace BrindleGames::GamePlay::DesignElements::Base

namespace BrindleGames::GamePlay::LevelCreation::Serializables {

// Where on the first platform the follower (and with it the guy and the shopper) starts, and how many
// bags she already carries.
class CharacterData {
public:
    float Percent() const { return percent; }
    int InitialDummyShoppingBagCount() const { return initialDummyShoppingBagCount; }

private:
    friend struct LevelCreation::LevelRecordFields;
    float percent = 0.f;
    int initialDummyShoppingBagCount = 0;
};

// A bag to collect: a path fraction and an offset in world axes.
class ShoppingBagData {
public:
    float Percent() const { return percent; }
    Engine::Vec3 Offset() const { return offset; }

private:
    friend struct LevelCreation::LevelRecordFields;
    float percent = 0.f;
    Engine::Vec3 offset{0.f};
};

// A trash bin: laid out exactly like a bag record.
class TrashData {
public:
    float Percent() const { return percent; }
    Engine::Vec3 Offset() const { return offset; }

private:
    friend struct LevelCreation::LevelRecordFields;
    float percent = 0.f;
    Engine::Vec3 offset{0.f};
};

// A girl beside the track, with her health and her side.
class GirlData {
public:
    float Percent() const { return percent; }
    int InitialHealth() const { return initialHealth; }
    DesignElements::Base::AlignmentType Alignment() const { return alignment; }

private:
    friend struct LevelCreation::LevelRecordFields;
    float percent = 0.f;
    int initialHealth = 1;
    DesignElements::Base::AlignmentType alignment = DesignElements::Base::AlignmentType::Left;
};

// One platform: its path length, walkable width and the elements placed on it.
class PlatformData {
public:
    float Length() const { return length; }
    float Width() const { return width; }
    const std::vector<Serializables::ShoppingBagData>& ShoppingBagData() const { return shoppingBagData; }
    const std::vector<Serializables::TrashData>& TrashData() const { return trashData; }
    const std::vector<Serializables::GirlData>& GirlData() const { return girlData; }

private:
    friend struct LevelCreation::LevelRecordFields;
    float length = 0.f;
    float width = 0.f;
    std::vector<Serializables::ShoppingBagData> shoppingBagData;
    std::vector<Serializables::TrashData> trashData;
    std::vector<Serializables::GirlData> girlData;
};

// Bounds of the delay before the guy's first suspicion.
class SuspectData {
public:
    float MinFirstSuspectPeriod() const { return minFirstSuspectPeriod; }
    float MaxFirstSuspectPeriod() const { return maxFirstSuspectPeriod; }

private:
    friend struct LevelCreation::LevelRecordFields;
    float minFirstSuspectPeriod = 0.f;
    float maxFirstSuspectPeriod = 0.f;
};

// How many stairs the level end builds.
class LevelEndData {
public:
    int StepCount() const { return stepCount; }

private:
    friend struct LevelCreation::LevelRecordFields;
    int stepCount = 0;
};

} // namespace BrindleGames::GamePlay::LevelCreation::Serializables

namespace BrindleGames::GamePlay::LevelCreation {

// What a level asset may hold, checked by the validator and again when the game loads a level: the
// values an author can mean, with room to spare, but nothing that hangs the game or fills memory
// (a million bags, a thousand platforms, a period of 1e30 s, a width that inverts the steering).
//
//   value                                     bound
//   platformData                              1 to 20 platforms
//   PlatformData.length                       1 to 1000 units
//   PlatformData.width                        1 to 50 units
//   bags / trash bins / girls on a platform   at most 200 / 50 / 100
//   bags / trash bins / girls in a level      at most 500 / 100 / 200
//   every percent (path fraction)             0 to 1
//   every offset, each axis                   -50 to 50 units
//   CharacterData.initialDummyShoppingBagCount  at most 50 (0 or less: none)
//   GirlData.initialHealth                    1 to 100
//   SuspectData periods                       0 to 600 s, the minimum not above the maximum
//   LevelEndData.stepCount                    at most 100 (0 or less: no stairs)
//   the catalogue (AllLevels.Levels)          at most 1000 entries: entry 0, outside the progression,
//                                             and at least 1 playable level (a LevelData) after it
struct LevelRecordBounds {
    static constexpr int MaxPlatforms = 20;
    static constexpr float MinLength = 1.f, MaxLength = 1000.f;
    static constexpr float MinWidth = 1.f, MaxWidth = 50.f;
    static constexpr int MaxBagsPerPlatform = 200, MaxTrashPerPlatform = 50, MaxGirlsPerPlatform = 100;
    static constexpr int MaxBagsPerLevel = 500, MaxTrashPerLevel = 100, MaxGirlsPerLevel = 200;
    static constexpr float MaxOffset = 50.f;
    static constexpr int MaxInitialBags = 50;
    static constexpr int MinHealth = 1, MaxHealth = 100;
    static constexpr float MaxSuspectPeriod = 600.f;
    static constexpr int MaxStepCount = 100;
    static constexpr size_t MinPlayableLevels = 1, MaxCatalogueEntries = 1000;
};

// Member pointers for the content registration; nothing else writes the records.
struct LevelRecordFields {
    using CD = Serializables::CharacterData;
    using PD = Serializables::PlatformData;
    using BD = Serializables::ShoppingBagData;
    using TD = Serializables::TrashData;
    using GD = Serializables::GirlData;
    using SD = Serializables::SuspectData;
    using LD = Serializables::LevelEndData;
    static constexpr auto characterPercent = &CD::percent;
    static constexpr auto initialDummyShoppingBagCount = &CD::initialDummyShoppingBagCount;
    static constexpr auto platformLength = &PD::length;
    static constexpr auto platformWidth = &PD::width;
    static constexpr auto shoppingBagData = &PD::shoppingBagData;
    static constexpr auto trashData = &PD::trashData;
    static constexpr auto girlData = &PD::girlData;
    static constexpr auto bagPercent = &BD::percent;
    static constexpr auto bagOffset = &BD::offset;
    static constexpr auto trashPercent = &TD::percent;
    static constexpr auto trashOffset = &TD::offset;
    static constexpr auto girlPercent = &GD::percent;
    static constexpr auto girlInitialHealth = &GD::initialHealth;
    static constexpr auto girlAlignment = &GD::alignment;
    static constexpr auto minFirstSuspectPeriod = &SD::minFirstSuspectPeriod;
    static constexpr auto maxFirstSuspectPeriod = &SD::maxFirstSuspectPeriod;
    static constexpr auto stepCount = &LD::stepCount;
};

} // namespace BrindleGames::GamePlay::LevelCreation
