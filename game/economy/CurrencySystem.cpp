/*
 * Scans the editor-set list in order, skipping empty slots, so of two equal keys the earlier entry
 * wins.
 */
#include "game/economy/CurrencySystem.h"

namespace BrindleGames::Currency {

const CurrencyData* CurrencySystem::GetCurrency(std::string_view key) const {
    for (const CurrencyData* currency : currencyAssets) {
        if (currency && currency->key == key) {
            return currency;
        }
    }
    return nullptr;
}

} // namespace BrindleGames::Currency
