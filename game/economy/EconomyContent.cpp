/*
 * Tells the engine's registries which economy assets and components content can create, and ties
 * each authored field name to a member. Required, Check and Range each qualify the Field named
 * just before them, so their place in the chain matters. The checks turn bad authored values into
 * messages here, before the economy code uses them.
 */
#include "game/economy/EconomyContent.h"

#include "engine/content/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/audio/Sound.h"
#include "game/audio/BlankText.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/CurrencySystem.h"
#include "game/economy/NumberFormat.h"
#include "game/economy/ScoreSystem.h"
#include "game/economy/panel/CurrencyPanelHandler.h"
#include "game/economy/panel/WinCoins.h"

#include <stdexcept>

namespace BrindleGames {

void RegisterEconomyContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    using Currency::CurrencyData;
    assets.Register<CurrencyData>("CurrencyData")
        .Field("key", &CurrencyData::key)
        .Required()
        .Check([](const std::string& k) {
            // A check returns an empty string to accept and a message to refuse. Currencies with
            // empty keys would all get the same SaveKey and so share one saved amount.
            return k.empty() ? std::string("a currency needs a key") : std::string();
        })
        .Field("icon", &CurrencyData::icon)
        .Field("sound", &CurrencyData::sound)
        .Field("willAbbrivate", &CurrencyData::willAbbrivate)
        .Field("willFormat", &CurrencyData::willFormat)
        .Field("specialFormat", &CurrencyData::specialFormat)
        .Check([](const std::string& format) {
            // The panel places the amount into it when it is enabled; a format it cannot use would
            // throw there, before the panel listens to anything.
            if (AudioSystems::IsNullOrWhiteSpace(format)) {
                // Blank is valid, since DisplayText skips the special format in that case.
                return std::string();
            }
            try {
                // Tries the format with a sample amount and discards the result; only whether it
                // throws matters. Only std::invalid_argument becomes a message, and other
                // exceptions pass through.
                Utilities::Extentions::NumberFormat::FormatComposite(format, "0");
            } catch (const std::invalid_argument&) {
                return "expected a format with the amount as {0} (braces doubled to show them), got '" + format + "'";
            }
            return std::string();
        })
        .Field("willTrackFlow", &CurrencyData::willTrackFlow)
        .Field("currenyPerPoint", &CurrencyData::currenyPerPoint)
        .Field("maxAmount", &CurrencyData::maxAmount)
        .Range(0, 2147483647);
    // The upper bound above is the largest value a 32-bit signed int can hold, matching the type
    // of maxAmount.
    components.Register<Currency::CurrencySystem>("CurrencySystem")
        .Field("currencyAssets", &Currency::CurrencySystem::currencyAssets);
    components.Register<Scores::ScoreSystem>("ScoreSystem");
    using Currency::CurrencyPanelHandler;
    // Only currencyData is required; the text, image and sound may be left unset.
    components.Register<CurrencyPanelHandler>("CurrencyPanelHandler")
        .Field("currencyData", &CurrencyPanelHandler::currencyData)
        .Required()
        .Field("currencyText", &CurrencyPanelHandler::currencyText)
        .Field("currencyImage", &CurrencyPanelHandler::currencyImage)
        .Field("sound", &CurrencyPanelHandler::sound);
    using Currency::WinCoinsSettings;
    // Negative coin amounts and delays fall outside the ranges. The enabled and currency fields
    // carry no check.
    assets.Register<WinCoinsSettings>("WinCoinsSettings")
        .Field("enabled", &WinCoinsSettings::enabled)
        .Field("currency", &WinCoinsSettings::currency)
        .Field("baseCoins", &WinCoinsSettings::baseCoins)
        .Range(0, 1000000)
        .Field("coinsPerLevel", &WinCoinsSettings::coinsPerLevel)
        .Range(0, 1000000)
        .Field("delaySeconds", &WinCoinsSettings::delaySeconds)
        .Range(0, 10);
    components.Register<Currency::WinCoins>("WinCoins").Field("settings", &Currency::WinCoins::settings);
    // None of these four fields is required or checked, so coinsFormat is not tried out here as
    // specialFormat is.
    components.Register<Currency::WinCoinsCallout>("WinCoinsCallout")
        .Field("multiplierText", &Currency::WinCoinsCallout::multiplierText)
        .Field("coinsText", &Currency::WinCoinsCallout::coinsText)
        .Field("multiplierPrefix", &Currency::WinCoinsCallout::multiplierPrefix)
        .Field("coinsFormat", &Currency::WinCoinsCallout::coinsFormat);
}

} // namespace BrindleGames
