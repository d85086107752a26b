// Finds the game's currencies by key.
#pragma once

#include "game/economy/CurrencyData.h"
#include "game/framework/BaseSystem.h"

#include <string_view>
#include <vector>

namespace BrindleGames::Currency {

class CurrencySystem final : public BaseSystem<CurrencySystem> {
public:
    std::vector<const CurrencyData*> currencyAssets; // editor-set

    // The first currency whose key is exactly key, or none.
    const CurrencyData* GetCurrency(std::string_view key) const;
};

} // namespace BrindleGames::Currency
