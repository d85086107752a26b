// Suspicion and disguise, as the suspicion manager runs them.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {
// Turns the course of a disguise and of a suspicion into events. Only the start of a disguise
// carries data, a pointer to a dummy bag; the other four are empty and are told apart by type. A
// suspicion has one start and two possible endings, while a disguise has a single ending. The
// events hold no shared state, so a listener has to track for itself what is currently running.
class BaseDummyShoppingBag;
}

namespace BrindleGames::GamePlay::Managers::Events {

class DisguiseStartedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "DisguiseStartedEvent";
    // The bag is stored without a check and is not owned. With null the summary reads
    // "DummyShoppingBag=none".
    static DisguiseStartedEvent Create(::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* dummyShoppingBag) {
        DisguiseStartedEvent e;
        e.dummyShoppingBag = dummyShoppingBag;
        return e;
    }
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* DummyShoppingBag() const { return dummyShoppingBag; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "DummyShoppingBag="; out += dummyShoppingBag ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* dummyShoppingBag = nullptr;
};

// Does not repeat the bag from DisguiseStartedEvent, so a listener that changed something on that
// bag must remember it to undo the change.
class DisguiseEndedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "DisguiseEndedEvent";
    static DisguiseEndedEvent Create() {
        DisguiseEndedEvent e;
        return e;
    }
};

class SuspectStartedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "SuspectStartedEvent";
    static SuspectStartedEvent Create() {
        SuspectStartedEvent e;
        return e;
    }
};

// Success and failure are separate types. Code that only needs to know that the suspicion is over
// must handle both, or whatever it began at SuspectStartedEvent will miss one of the endings.
class SuspectFinishedSuccessfullyEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "SuspectFinishedSuccessfullyEvent";
    static SuspectFinishedSuccessfullyEvent Create() {
        SuspectFinishedSuccessfullyEvent e;
        return e;
    }
};

class SuspectFinishedUnsuccesfullyEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "SuspectFinishedUnsuccesfullyEvent";
    static SuspectFinishedUnsuccesfullyEvent Create() {
        SuspectFinishedUnsuccesfullyEvent e;
        return e;
    }
};

} // namespace BrindleGames::GamePlay::Managers::Events
