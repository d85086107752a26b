// Requests to the currency panel: spend, and ask whether the player can afford a price.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames {

// Carries two requests about currency as values: an amount to spend, and a price with two
// callbacks for the answer. Neither event checks its number or touches a balance; the code that
// handles it does that. The price question has no return value, so its answer can only travel back
// through the callbacks.
class CurrencySpentEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "CurrencySpentEvent";
    static CurrencySpentEvent Create(float amount) {
        CurrencySpentEvent e;
        e.amount = amount;
        return e;
    }
    float Amount() const { return amount; }
    std::string PayloadSummary() const override {
        std::string out;
        // The %g format keeps six significant digits and drops trailing zeros: 12.5 gives
        // "Amount=12.5", 100 gives "Amount=100", and 1234567 gives "Amount=1.23457e+06".
        out += "Amount="; out += ::BrindleGames::EventSystem::detail::FormatNumber(amount);
        return out;
    }

private:
    float amount = 0.f;
};

class IsCurrencyEnoughEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "IsCurrencyEnoughEvent";
    static IsCurrencyEnoughEvent Create(float price, std::function<void()> haveEnoughCallback, std::function<void()> notHaveEnoughCallback) {
        IsCurrencyEnoughEvent e;
        e.price = price;
        // The callbacks arrive by value, so moving them avoids a second copy of whatever they
        // capture.
        e.haveEnoughCallback = std::move(haveEnoughCallback);
        e.notHaveEnoughCallback = std::move(notHaveEnoughCallback);
        return e;
    }
    float Price() const { return price; }
    // May be empty, and calling an empty std::function throws std::bad_function_call, so test it
    // first. The reference is valid only while the event lives.
    const std::function<void()>& HaveEnoughCallback() const { return haveEnoughCallback; }
    const std::function<void()>& NotHaveEnoughCallback() const { return notHaveEnoughCallback; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "Price="; out += ::BrindleGames::EventSystem::detail::FormatNumber(price);
        out += " HaveEnoughCallback="; out += haveEnoughCallback ? "set" : "none";
        out += " NotHaveEnoughCallback="; out += notHaveEnoughCallback ? "set" : "none";
        return out;
    }

private:
    float price = 0.f;
    std::function<void()> haveEnoughCallback;
    std::function<void()> notHaveEnoughCallback;
};

} // namespace BrindleGames
