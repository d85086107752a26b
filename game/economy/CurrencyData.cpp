/*
 * Keeps a currency's amount in the save data and decides when panels hear of a change. Both ways
 * of changing it pass through Storable and then Store; a plain change is announced at once, while
 * one with a sender position becomes a WithheldChange that Fly gives to the flight callback.
 * CurrencyData and WithheldChange share the withheld total: storing a gain raises it and releasing
 * the change lowers it. A change counts as pending while its currency pointer is set, and clearing
 * that pointer is what stops it being released twice.
 */
#include "game/economy/CurrencyData.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/audio/BlankText.h"
#include "game/economy/DoubleExtentions.h"
#include "game/economy/NumberFormat.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace BrindleGames::Currency {

namespace {
Save::SaveSystem& Saves() {
    // Throws instead of returning null, so reading or writing an amount requires the save system
    // to exist first.
    Save::SaveSystem* saves = Brindle::GetSystem<Save::SaveSystem>();
    if (!saves) {
        throw std::logic_error("currency: no save system");
    }
    return *saves;
}
} // namespace

double CurrencyData::Currency() const {
    const double stored = Saves().Get<double>(SaveKey(), 0.0);
    // A save written by hand may hold anything; what cannot be counted counts as nothing.
    return std::isfinite(stored) ? stored : 0.0;
}

double CurrencyData::VisibleCurrency() const {
    const double stored = Currency();
    // With 120 stored and 50 withheld, panels show 70.
    return stored - std::clamp(withheld, 0.0, stored);
}

bool CurrencyData::Storable(double amount) const {
    if (std::isfinite(amount)) {
        return true;
    }
    Engine::Debug::LogError("Currency " + key + ": refused the amount " + std::to_string(amount) +
                            "; it stays at " + std::to_string(Currency()));
    return false;
}

void CurrencyData::Store(double amount) const {
    // Callers check Storable first, because std::max with NaN as its first argument would return
    // NaN and save it.
    const double stored = std::max(amount, 0.0);
    Saves().Set<double>(SaveKey(), stored);
    // A gain spent before it was shown is not shown at all.
    withheld = std::clamp(withheld, 0.0, stored);
}

double CurrencyData::SetCurrency(double amount, bool isAnimated) const {
    if (!Storable(amount)) {
        return Currency();
    }
    // Has to be read before Store overwrites it. From 30, a request for -20 stores 0 and reports
    // -30, not -50.
    const double old = Currency();
    Store(amount);
    // The change as stored (an overspend stops at 0), so that what a panel shows is what is kept.
    const double stored = Currency();
    if (OnVisibleCurrencyUpdate.HasSubscribers()) {
        OnVisibleCurrencyUpdate(stored - old, isAnimated);
    }
    return stored;
}

WithheldChange CurrencyData::SetCurrencyWithheld(double amount) const {
    if (!Storable(amount)) {
        return {};
    }
    const double old = Currency();
    Store(amount);
    const double delta = Currency() - old;
    // Going from 100 to 150 holds back 50; going from 100 to 60 holds back nothing, yet the change
    // is still pending with a delta of -40. The returned change points at this currency, which
    // must outlive it.
    const double held = std::max(delta, 0.0);
    withheld += held;
    return WithheldChange(*this, delta, held);
}

void CurrencyData::Fly(WithheldChange change, Engine::Vec3 senderPos, std::function<void()> onComplete) const {
    if (!change.IsPending()) {
        return;
    }
    if (!OnCurrencyUpdateFlow) {
        // Without a flight the amount becomes visible, but listeners are not called.
        change.Release();
        return;
    }
    // Read before the move below, which sets the delta of the moved-from change to 0.
    const double delta = change.Delta();
    // Shared with the completion: if the flight never completes (cut short, or its holder could not
    // fly it), dropping the completion shows the change.
    auto pending = std::make_shared<WithheldChange>(std::move(change));
    std::function<void()> arrived = [pending, onComplete = std::move(onComplete)] {
        // The flight's receiver tells the panels of the arrival itself, right after this.
        pending->Release();
        if (onComplete) {
            onComplete();
        }
    };
    // A copy: the holder may hand the callback over while it runs.
    FlowCallback flow = OnCurrencyUpdateFlow;
    Engine::Guard("currency flight", [&] { flow(delta, senderPos, std::move(arrived)); });
}

double CurrencyData::SetCurrency(double amount, Engine::Vec2 senderPos,
                                 std::function<void()> onComplete) const {
    return SetCurrency(amount, Engine::Vec3(senderPos, 0.f), std::move(onComplete));
}

double CurrencyData::SetCurrency(double amount, Engine::Vec3 senderPos,
                                 std::function<void()> onComplete) const {
    // A refused amount yields an empty change, which Fly ignores along with onComplete.
    Fly(SetCurrencyWithheld(amount), senderPos, std::move(onComplete));
    return Currency();
}

void CurrencyData::JoinRequests(const void* panel) const {
    // Leaving first prevents duplicates, so one LeaveRequests is enough; a panel that joins again
    // moves to the back of the queue.
    LeaveRequests(panel);
    requestAnswerers.push_back(panel);
}

void CurrencyData::LeaveRequests(const void* panel) const {
    std::erase(requestAnswerers, panel);
}

bool CurrencyData::AnswersRequests(const void* panel) const {
    return !requestAnswerers.empty() && requestAnswerers.front() == panel;
}

WithheldChange& WithheldChange::operator=(WithheldChange&& other) noexcept {
    if (this != &other) {
        // The change being overwritten is shown first, or its held part would stay off the panels.
        // The exchanges then empty the source, so its destructor shows nothing.
        Show();
        currency = std::exchange(other.currency, nullptr);
        delta = std::exchange(other.delta, 0.0);
        held = std::exchange(other.held, 0.0);
    }
    return *this;
}

void WithheldChange::Release() {
    if (const CurrencyData* c = std::exchange(currency, nullptr)) {
        // Store may already have cut the total: with 50 held and withheld down to 30, this stops
        // at 0 instead of -20.
        c->withheld = std::max(c->withheld - held, 0.0);
    }
}

void WithheldChange::Show() {
    // Release clears the pointer, so a copy is kept for the call. Listeners run after the release
    // and therefore read a total that includes this change.
    const CurrencyData* c = currency;
    Release();
    if (c && c->OnVisibleCurrencyUpdate.HasSubscribers()) {
        c->OnVisibleCurrencyUpdate(delta, false);
    }
}

void CurrencyData::HoldFlow(const void* holder, FlowCallback callback) const {
    // Leaves one entry per holder and moves a repeated holder to the top.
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
    // If A holds and then B, B is active; when B lets go A takes over, while A letting go first
    // leaves B active.
    OnCurrencyUpdateFlow = flowHolders.empty() ? FlowCallback() : flowHolders.back().second;
}

std::string CurrencyData::DisplayText(double amount) const {
    using namespace Utilities::Extentions;
    // Abbreviation wins when both flags are set. With it, 1500 becomes "1.50k", and a special
    // format of "+{0}" turns that into "+1.50k".
    std::string text = willAbbrivate ? DoubleExtentions::AbbrivateNum(amount)
                       : willFormat  ? NumberFormat::FormatN0(amount)
                                     : NumberFormat::FormatHash(amount);
    if (AudioSystems::IsNullOrWhiteSpace(text)) {
        text = "0";
    }
    if (!AudioSystems::IsNullOrWhiteSpace(specialFormat)) {
        text = NumberFormat::FormatComposite(specialFormat, text);
    }
    return text;
}

} // namespace BrindleGames::Currency
