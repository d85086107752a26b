/*
 * Reads and writes a currency amount in the save system and reports each change as a difference.
 * No amount is cached here, so every read goes to the save data. A change takes one of two routes:
 * plain listeners hear of it directly, or the current flight callback receives it with a start
 * point and a completion function. The flight holders form a list whose last entry is the current
 * one.
 */
#include "game/economy/CurrencyData.h"

#include "game/audio/BlankText.h"
#include "game/economy/DoubleExtentions.h"
#include "game/economy/NumberFormat.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveSystem.h"

#include <algorithm>
#include <stdexcept>

namespace BrindleGames::Currency {

namespace {
// A missing save system throws rather than reading as 0, which would look like an empty purse.
Save::SaveSystem& Saves() {
    Save::SaveSystem* saves = Brindle::GetSystem<Save::SaveSystem>();
    if (!saves) {
        throw std::logic_error("currency: no save system");
    }
    return *saves;
}
} // namespace

double CurrencyData::Currency() const {
    return Saves().Get<double>(SaveKey(), 0.0);
}

void CurrencyData::Store(double amount) const {
    Saves().Set<double>(SaveKey(), std::max(amount, 0.0));
}

double CurrencyData::SetCurrency(double amount, bool isAnimated) const {
    const double old = Currency();
    Store(amount);
    // The change as stored (an overspend stops at 0), so that what a panel shows is what is kept.
    const double stored = Currency();
    if (OnVisibleCurrencyUpdate.HasSubscribers()) {
        // With 30 stored, a request for -20 is kept as 0, so listeners hear -30 and not -50.
        OnVisibleCurrencyUpdate(stored - old, isAnimated);
    }
    return stored;
}

double CurrencyData::SetCurrency(double amount, Engine::Vec2 senderPos,
                                 std::function<void()> onComplete) const {
    return SetCurrency(amount, Engine::Vec3(senderPos, 0.f), std::move(onComplete));
}

double CurrencyData::SetCurrency(double amount, Engine::Vec3 senderPos,
                                 std::function<void()> onComplete) const {
    const double old = Currency();
    Store(amount);
    const double stored = Currency();
    if (OnCurrencyUpdateFlow) {
        // A copy: the holder may hand the callback over while it runs.
        FlowCallback flow = OnCurrencyUpdateFlow;
        Engine::Guard("currency flight", [&] { flow(stored - old, senderPos, std::move(onComplete)); });
    }
    return stored;
}

void CurrencyData::HoldFlow(const void* holder, FlowCallback callback) const {
    // Removing an earlier entry first keeps one entry per holder and moves a repeated holder to
    // the end. If A, B and then A hold, the list is B, A, and releasing A gives the flight back to
    // B.
    ReleaseFlow(holder);
    flowHolders.emplace_back(holder, std::move(callback));
    OnCurrencyUpdateFlow = flowHolders.back().second;
}

void CurrencyData::ReleaseFlow(const void* holder) const {
    const auto it = std::find_if(flowHolders.begin(), flowHolders.end(),
                                 [holder](const auto& h) { return h.first == holder; });
    if (it == flowHolders.end()) {
        return;
    }
    flowHolders.erase(it);
    // Taking the last entry works whichever holder left: if an older one goes, the current
    // callback stays in place.
    OnCurrencyUpdateFlow = flowHolders.empty() ? FlowCallback() : flowHolders.back().second;
}

std::string CurrencyData::DisplayText(double amount) const {
    using namespace Utilities::Extentions;
    // Abbreviation wins when both flags are set; willFormat counts only when willAbbrivate is off.
    std::string text = willAbbrivate ? DoubleExtentions::AbbrivateNum(amount)
                       : willFormat  ? NumberFormat::FormatN0(amount)
                                     : NumberFormat::FormatHash(amount);
    // The replacement comes before the special format, so that format is given "0" and not a
    // blank.
    if (AudioSystems::IsNullOrWhiteSpace(text)) {
        text = "0";
    }
    if (!AudioSystems::IsNullOrWhiteSpace(specialFormat)) {
        text = NumberFormat::FormatComposite(specialFormat, text);
    }
    return text;
}

} // namespace BrindleGames::Currency
