// What every system does when it starts and stops.
#pragma once

namespace BrindleGames {

class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
};

} // namespace BrindleGames
