// What the track elements report: bags, girls, trash, stairs and the level end.
#pragma once

#include "engine/core/Transform.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {
// Gives each happening on the track its own event type, most with raw pointers to the objects
// involved. Create copies those pointers into private fields without checking them, the accessors
// hand them back unchanged, and PayloadSummary turns each into "set" or "none". The events own
// nothing: copying one copies the pointers, destroying one leaves the objects alone. Since the
// pointers are only stored and tested here, forward declarations of the bags, girls and trash are
// enough, but code that looks inside those objects must include their definitions.
class BaseShoppingBag;
class BaseDummyShoppingBag;
} // namespace BrindleGames::GamePlay::DesignElements::ShoppingBags

namespace BrindleGames::GamePlay::DesignElements::Girls {
class BaseGirl;
}

namespace BrindleGames::GamePlay::DesignElements::Trashes {
class BaseTrash;
}

namespace BrindleGames::GamePlay::DesignElements::Events {

// The bag pointer does not keep the bag alive, so a listener that stores it beyond the handling of
// the event must know that the bag still exists.
class ShoppingBagShrunkEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "ShoppingBagShrunkEvent";
    // Null is accepted and kept as it is, so a listener must test ShoppingBag() before following
    // the pointer unless the sender guarantees a bag.
    static ShoppingBagShrunkEvent
    Create(::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseShoppingBag* shoppingBag) {
        ShoppingBagShrunkEvent e;
        e.shoppingBag = shoppingBag;
        return e;
    }
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseShoppingBag* ShoppingBag() const {
        return shoppingBag;
    }
    std::string PayloadSummary() const override {
        std::string out;
        out += "ShoppingBag=";
        // The conditional binds before the append takes effect, so this adds one whole word:
        // "ShoppingBag=set" for a bag, "ShoppingBag=none" for null.
        out += shoppingBag ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseShoppingBag* shoppingBag = nullptr;
};

// Names the bag but not the girl it was meant for. A listener that needs the target has to take it
// from DummyShoppingBagThrowStartedEvent, which carries both.
class DummyShoppingBagThrownEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "DummyShoppingBagThrownEvent";
    static DummyShoppingBagThrownEvent
    Create(::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* dummyShoppingBag) {
        DummyShoppingBagThrownEvent e;
        e.dummyShoppingBag = dummyShoppingBag;
        return e;
    }
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* DummyShoppingBag() const {
        return dummyShoppingBag;
    }
    std::string PayloadSummary() const override {
        std::string out;
        out += "DummyShoppingBag=";
        out += dummyShoppingBag ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* dummyShoppingBag = nullptr;
};

// The moment she throws: the bag-throw manager has taken her newest bag off the stack and started
// its flight at a girl. DummyShoppingBagThrownEvent only comes when the bag arrives, so anything
// that answers the throw itself (its sound) listens to this one.
class DummyShoppingBagThrowStartedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "DummyShoppingBagThrowStartedEvent";
    // The two pointers are stored independently, and nothing here requires that both are given. A
    // listener that uses the pair has to check each one.
    static DummyShoppingBagThrowStartedEvent
    Create(::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* dummyShoppingBag,
           ::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* girl) {
        DummyShoppingBagThrowStartedEvent e;
        e.dummyShoppingBag = dummyShoppingBag;
        e.girl = girl;
        return e;
    }
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* DummyShoppingBag() const {
        return dummyShoppingBag;
    }
    ::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* Girl() const { return girl; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "DummyShoppingBag=";
        out += dummyShoppingBag ? "set" : "none";
        // The leading space keeps the two fields apart. A bag with a null girl reads
        // "DummyShoppingBag=set Girl=none".
        out += " Girl=";
        out += girl ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* dummyShoppingBag = nullptr;
    ::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* girl = nullptr;
};

// Has the same payload as DummyShoppingBagThrownEvent but is not derived from it, so the two stay
// distinct types. Code that must react to both kinds of throw has to handle both. As there, no
// girl is included.
class StepGirlDummyShoppingBagThrownEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "StepGirlDummyShoppingBagThrownEvent";
    static StepGirlDummyShoppingBagThrownEvent
    Create(::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* dummyShoppingBag) {
        StepGirlDummyShoppingBagThrownEvent e;
        e.dummyShoppingBag = dummyShoppingBag;
        return e;
    }
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* DummyShoppingBag() const {
        return dummyShoppingBag;
    }
    std::string PayloadSummary() const override {
        std::string out;
        out += "DummyShoppingBag=";
        out += dummyShoppingBag ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::DesignElements::ShoppingBags::BaseDummyShoppingBag* dummyShoppingBag = nullptr;
};

// Pairs the girl with a Transform, so a listener gets both from one event. Both are plain
// pointers, and either can be null.
class GirlDoneChasingEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GirlDoneChasingEvent";
    // The second argument is stored as follower but read through TargetFollower(), and the summary
    // uses the accessor's name. Keep the argument order in mind when calling: girl first, then the
    // transform.
    static GirlDoneChasingEvent Create(::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* girl,
                                       ::Engine::Transform* follower) {
        GirlDoneChasingEvent e;
        e.girl = girl;
        e.follower = follower;
        return e;
    }
    ::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* Girl() const { return girl; }
    ::Engine::Transform* TargetFollower() const { return follower; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "Girl=";
        out += girl ? "set" : "none";
        // A girl without a transform gives "Girl=set TargetFollower=none", which shows in the
        // trace that only the second part was absent.
        out += " TargetFollower=";
        out += follower ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* girl = nullptr;
    ::Engine::Transform* follower = nullptr;
};

// Carries only the girl, with no reason for the dismissal and no follower. The pointer must still
// refer to a living girl when a listener follows it, because the event does nothing to extend her
// life.
class GirlDismissedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GirlDismissedEvent";
    static GirlDismissedEvent Create(::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* girl) {
        GirlDismissedEvent e;
        e.girl = girl;
        return e;
    }
    ::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* Girl() const { return girl; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "Girl=";
        out += girl ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::DesignElements::Girls::BaseGirl* girl = nullptr;
};

// Identifies the piece of trash by pointer, so a listener can tell one piece from another by
// comparing addresses even where BaseTrash is only forward declared.
class TrashTriggeredEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "TrashTriggeredEvent";
    static TrashTriggeredEvent Create(::BrindleGames::GamePlay::DesignElements::Trashes::BaseTrash* trash) {
        TrashTriggeredEvent e;
        e.trash = trash;
        return e;
    }
    ::BrindleGames::GamePlay::DesignElements::Trashes::BaseTrash* Trash() const { return trash; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "Trash=";
        out += trash ? "set" : "none";
        return out;
    }

private:
    ::BrindleGames::GamePlay::DesignElements::Trashes::BaseTrash* trash = nullptr;
};

// Has no payload, so the event does not say which step was triggered. A listener that needs the
// step must learn it elsewhere. With no PayloadSummary override, the base class decides the
// summary text.
class StepTriggeredEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "StepTriggeredEvent";
    static StepTriggeredEvent Create() {
        StepTriggeredEvent e;
        return e;
    }
};

// Marks a moment only. Two of these events are indistinguishable by content, so a listener that
// must act once per level has to remember that it has already acted.
class LevelEndTriggeredEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "LevelEndTriggeredEvent";
    static LevelEndTriggeredEvent Create() {
        LevelEndTriggeredEvent e;
        return e;
    }
};

// A different type from CharacterReachedLevelEndTopEvent in the Characters::Events namespace.
// Neither stands in for the other, so choose deliberately which one to listen to.
class CharacterAtTopPlatformEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "CharacterAtTopPlatformEvent";
    static CharacterAtTopPlatformEvent Create() {
        CharacterAtTopPlatformEvent e;
        return e;
    }
};

// The counterpart of CharacterAtTopPlatformEvent for the guy. Neither event carries an object, so
// the type is the only thing that says who is at the top.
class GuyAtTopPlatformEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GuyAtTopPlatformEvent";
    static GuyAtTopPlatformEvent Create() {
        GuyAtTopPlatformEvent e;
        return e;
    }
};

} // namespace BrindleGames::GamePlay::DesignElements::Events
