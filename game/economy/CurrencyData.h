// One soft currency (coins and the like): its authored look and display rule, its amount kept in the
// save data, and the two callbacks through which whatever shows it (the currency panel) hears of
// every change.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "game/economy/CurrencyCallbacks.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace BrindleGames::AudioSystems::Sounds {
class Sound;
}

namespace BrindleGames::Currency {

class CurrencyData;

// A change already stored that the panels are not to show yet: the coins of a win, say, while their
// icons are still to fly in. Panels show the stored amount less what is held back this way. Whoever
// holds the change shows it (Show) or hands it to a flight (CurrencyData::Fly); a change dropped
// unshown (a flight cut short, a task stopped) is shown at once, so that no panel stays short of
// what is stored.
class WithheldChange {
public:
    WithheldChange() = default;
    WithheldChange(WithheldChange&& other) noexcept { *this = std::move(other); }
    WithheldChange& operator=(WithheldChange&& other) noexcept;
    WithheldChange(const WithheldChange&) = delete;
    WithheldChange& operator=(const WithheldChange&) = delete;
    ~WithheldChange() { Show(); }

    // The change as stored.
    double Delta() const { return delta; }
    bool IsPending() const { return currency != nullptr; }
    // Lets the panels show it now: they hear of the change through OnVisibleCurrencyUpdate.
    void Show();
    // Lets the panels show it without telling them (whoever calls this tells them itself).
    void Release();

private:
    friend class CurrencyData;
    WithheldChange(const CurrencyData& currency, double delta, double held)
        : currency(&currency), delta(delta), held(held) {}

    const CurrencyData* currency = nullptr;
    double delta = 0;
    // The part of the change kept off the panels (a gain; a loss shows at once).
    double held = 0;
};

class CurrencyData final : public Engine::Asset {
public:
    using FlowCallback =
        std::function<void(double delta, Engine::Vec3 senderPos, std::function<void()> onComplete)>;

    // Editor-set.
    std::string key;
    // The sprite key the renderer draws for the icon.
    std::string icon;
    const AudioSystems::Sounds::Sound* sound = nullptr;
    bool willAbbrivate = true;
    bool willFormat = true;
    std::string specialFormat;
    bool willTrackFlow = true;
    double currenyPerPoint = 10;
    // A 32-bit unsigned value in the design; authored as an int because content has no unsigned field.
    int maxAmount = 50;

    // Run-time members, shared by everybody who holds the asset. Assets are handed out read-only;
    // these are what the holders use to talk to each other, so they stay writable.
    // Called after a plain change with (delta, isAnimated).
    mutable MulticastCallback<double, bool> OnVisibleCurrencyUpdate;
    // Called after a change that is to be shown as icons flying from senderPos; one holder at a time:
    // the most recent of those that hold it (HoldFlow) and have not let go (ReleaseFlow).
    mutable FlowCallback OnCurrencyUpdateFlow;

    // Makes holder's callback the flight callback; when the holder lets go, the one that held it
    // before and still holds it takes it back, so a screen going away does not cut off the others.
    void HoldFlow(const void* holder, FlowCallback callback) const;
    void ReleaseFlow(const void* holder) const;

    // The panels that answer the spend and can-afford requests, in the order they were enabled.
    // Only the first of them answers, so that a request is answered once however many panels show
    // the currency.
    void JoinRequests(const void* panel) const;
    void LeaveRequests(const void* panel) const;
    bool AnswersRequests(const void* panel) const;

    const std::string& Key() const { return key; }
    const std::string& IconSprite() const { return icon; }
    const AudioSystems::Sounds::Sound* Sound() const { return sound; }
    bool WillAbbrivate() const { return willAbbrivate; }
    bool WillFormat() const { return willFormat; }
    const std::string& SpecialFormat() const { return specialFormat; }
    bool WillTrackFlow() const { return willTrackFlow; }
    double CurrencyPerPoint() const { return currenyPerPoint; }
    int MaxAmount() const { return maxAmount; }

    // "Brindle.Currency." followed by the key.
    std::string SaveKey() const { return "Brindle.Currency." + key; }
    // The stored amount; 0 for a currency never saved.
    double Currency() const;

    // What the panels show once their counts have settled: the stored amount less the gains whose
    // icons are still on their way.
    double VisibleCurrency() const;
    double Withheld() const { return withheld; }

    // Stores amount (never below 0) and tells OnVisibleCurrencyUpdate of the change as stored,
    // passing isAnimated on unchanged. Returns the stored amount. An amount that is not a number or
    // is infinite is refused: nothing changes.
    double SetCurrency(double amount, bool isAnimated) const;
    // Stores amount and hands the change to the flight callback, whose receiver tells the plain
    // listeners when the icons arrive. With no flight holder nobody hears and onComplete is dropped.
    double SetCurrency(double amount, Engine::Vec2 senderPos, std::function<void()> onComplete) const;
    // The same from a point of the gameplay world, kept whole: in a 3D level the plain form's
    // (x, y, 0) is somewhere else (the won coins flew in from behind the camera, not from her).
    double SetCurrency(double amount, Engine::Vec3 senderPos, std::function<void()> onComplete) const;
    // Stores amount at once and keeps the change off the panels until it is shown.
    [[nodiscard]] WithheldChange SetCurrencyWithheld(double amount) const;
    // Hands a withheld change to the flight holder, which shows it when its icons arrive and calls
    // onComplete first. With no flight holder nobody is told and onComplete is dropped.
    void Fly(WithheldChange change, Engine::Vec3 senderPos, std::function<void()> onComplete) const;
    double AddCurrency(double amount, bool isAnimated) const {
        return SetCurrency(Currency() + amount, isAnimated);
    }
    double AddCurrency(double amount, Engine::Vec2 senderPos, std::function<void()> onComplete) const {
        return SetCurrency(Currency() + amount, senderPos, std::move(onComplete));
    }
    double AddCurrency(double amount, Engine::Vec3 senderPos, std::function<void()> onComplete) const {
        return SetCurrency(Currency() + amount, senderPos, std::move(onComplete));
    }

    // The text a panel shows for amount: abbreviated, grouped or bare digits as authored, "0" for
    // nothing, then placed into SpecialFormat when that is set.
    std::string DisplayText(double amount) const;

private:
    friend class WithheldChange;
    // False (and an error logged) for an amount that cannot be stored.
    bool Storable(double amount) const;
    void Store(double amount) const;

    mutable std::vector<std::pair<const void*, FlowCallback>> flowHolders;
    mutable std::vector<const void*> requestAnswerers;
    // Gains stored but not yet shown; never more than the stored amount.
    mutable double withheld = 0;
};

} // namespace BrindleGames::Currency
