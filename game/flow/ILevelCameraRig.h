// The camera rig as the level controller drives it: set up once the managers are initialised, taken
// down with the level. The cameras' rig controller implements it.
#pragma once

namespace BrindleGames::Levels {

class ILevelCameraRig {
public:
    virtual ~ILevelCameraRig() = default;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
};

} // namespace BrindleGames::Levels
