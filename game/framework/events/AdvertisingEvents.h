// Requests to the publishing bridge: adverts and the store review prompt.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames {

// Has no payload: the event's type is the whole request, and no outcome is reported back through
// it.
class ShowInterstitialAdEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "ShowInterstitialAdEvent";
    static ShowInterstitialAdEvent Create() {
        ShowInterstitialAdEvent e;
        return e;
    }
};

// Carries four callbacks through which a handler can report how the request ended. They are set in
// Create and have no setters, so handlers see them as the sender gave them.
class ShowRewardedVideoEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "ShowRewardedVideoEvent";
    // All four parameters have the same type, so the compiler accepts them in the wrong order;
    // check the order at each call. They are taken by value and moved on, which spares a second
    // copy.
    static ShowRewardedVideoEvent Create(std::function<void()> onCompletedCallback, std::function<void()> onFailedCallback, std::function<void()> onSkipCallback, std::function<void()> onEditorCallback) {
        ShowRewardedVideoEvent e;
        e.onCompletedCallback = std::move(onCompletedCallback);
        e.onFailedCallback = std::move(onFailedCallback);
        e.onSkipCallback = std::move(onSkipCallback);
        e.onEditorCallback = std::move(onEditorCallback);
        return e;
    }
    // This and the getters below return references into the event, so a handler that answers after
    // the event is gone needs its own copy. Test a callback before calling it: an empty
    // std::function throws std::bad_function_call.
    const std::function<void()>& OnCompletedCallback() const { return onCompletedCallback; }
    const std::function<void()>& OnFailedCallback() const { return onFailedCallback; }
    const std::function<void()>& OnSkipCallback() const { return onSkipCallback; }
    const std::function<void()>& OnEditorCallback() const { return onEditorCallback; }
    // A std::function has no printable value, so the summary tells only whether each one is set,
    // for example "OnCompletedCallback=set OnFailedCallback=none" and so on.
    std::string PayloadSummary() const override {
        std::string out;
        out += "OnCompletedCallback="; out += onCompletedCallback ? "set" : "none";
        out += " OnFailedCallback="; out += onFailedCallback ? "set" : "none";
        out += " OnSkipCallback="; out += onSkipCallback ? "set" : "none";
        out += " OnEditorCallback="; out += onEditorCallback ? "set" : "none";
        return out;
    }

private:
    std::function<void()> onCompletedCallback;
    std::function<void()> onFailedCallback;
    std::function<void()> onSkipCallback;
    std::function<void()> onEditorCallback;
};

// A question put as an event: the answer comes back as the bool passed to the callback, not as a
// return value.
class IsRewardedAdReadyEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "IsRewardedAdReadyEvent";
    static IsRewardedAdReadyEvent Create(std::function<void(bool)> onRewardedVideoReadyCallback) {
        IsRewardedAdReadyEvent e;
        e.onRewardedVideoReadyCallback = std::move(onRewardedVideoReadyCallback);
        return e;
    }
    const std::function<void(bool)>& OnRewardedVideoReadyCallback() const { return onRewardedVideoReadyCallback; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "OnRewardedVideoReadyCallback="; out += onRewardedVideoReadyCallback ? "set" : "none";
        return out;
    }

private:
    std::function<void(bool)> onRewardedVideoReadyCallback;
};

} // namespace BrindleGames
