/*
 * Checks the event bus through listeners that append their names to a log, so that the log's order
 * is the dispatch order. A test registers listeners, sends an event and compares the log, often
 * after a listener's action has changed the handler list or sent again in mid-dispatch. The
 * handler lists and the trace sink are shared through static access and outlive a test, so they
 * must be emptied between tests. The last part checks what the event factories store and that
 * events without a handler can be sent.
 */
#include "game/framework/events/AllEvents.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace BrindleGames;
using EventSystem::EventManager;
using EventSystem::StartEvent;

// Shares StartEvent's interface but has a handler list of its own, which shows whether a list is
// chosen by the event's class or by its base.
class DerivedStartEvent : public StartEvent {
public:
    static constexpr std::string_view EventName = "DerivedStartEvent";
};

// Registration hands over the listener's address, so a registered listener must stay where it is:
// copying or moving it would leave the bus calling the old place.
struct Listener {
    std::string name;
    // Not owned, and it must be set before an event arrives because the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    std::function<void(const StartEvent&)> action;

    // The name is logged before the action runs, so a listener shows up ahead of whatever its
    // action sends, and even when the action throws.
    void OnStart(const StartEvent& e) {
        log->push_back(name);
        if (action) {
            action(e);
        }
    }
    void OnDerived(const DerivedStartEvent&) { log->push_back(name + "-derived"); }
    // The receiver and the member function together identify a handler, so Unregister must name
    // the same pair.
    void Register() { EventManager::RegisterHandler<&Listener::OnStart>(this); }
    void Unregister() { EventManager::UnregisterHandler<&Listener::OnStart>(this); }
};

class EventBus : public ::testing::Test {
protected:
    // The listeners and sinks are locals of the test body and are gone by now. Emptying the lists
    // and the sink here keeps the next test's sends from reaching dead objects.
    void TearDown() override {
        EventSystem::EventHandlers<StartEvent>::Instance().Clear();
        EventSystem::EventHandlers<DerivedStartEvent>::Instance().Clear();
        EventManager::SetTraceSink(nullptr);
    }
    // The log belongs to the fixture, so the pointer stays valid for as long as the test's own
    // listeners live.
    Listener Make(std::string name) { return Listener{std::move(name), &log, {}}; }
    void Send() { EventManager::Send(StartEvent::Create("go")); }

    std::vector<std::string> log;
};

TEST_F(EventBus, LastRegisteredRunsFirst) {
    Listener a = Make("a"), b = Make("b"), c = Make("c");
    a.Register();
    b.Register();
    c.Register();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(EventBus, SameReceiverAndOperationIsOneHandler) {
    Listener a = Make("a"), b = Make("b");
    a.Register();
    a.Register();
    b.Register();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    // One Unregister after two Registers is enough, which shows that the repeated Register stored
    // nothing.
    a.Unregister();
    log.clear();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    // Same operation, another receiver: a different handler.
    EXPECT_EQ(EventSystem::EventHandlers<StartEvent>::Instance().Count(), 1);
}

TEST_F(EventBus, SendingToNobodyDoesNothing) {
    // Opened before the send, so a message of any level about the empty list would be caught.
    Engine::LogCapture capture;
    Send();
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(EventBus, SelfUnregisterKeepsEarlierHandlers) {
    Listener a = Make("a"), b = Make("b"), c = Make("c");
    // At this moment c has run and a has not. Closing the gap left by b must neither skip a nor
    // call it twice.
    b.action = [&](const StartEvent&) { b.Unregister(); };
    a.Register();
    b.Register();
    c.Register();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
    log.clear();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
}

// Removing others mid-dispatch is where an index walk over a shrinking list calls a handler twice
// or reads past the end; each case lists who unregisters whom and who must be called, once each.
struct UnregisterCase {
    const char* description;
    // Index 0 is "a", which registers first and therefore runs last; index 3 is "d", which runs
    // first.
    int actor;                // index of the handler that unregisters (registration order)
    std::vector<int> victims; // handlers it unregisters
    // A victim that has already run still appears here. With actor 1 and victims 1, 2 and 3, d and
    // c have run before b removes them, so all four names are expected.
    std::vector<std::string> expected;
};

class UnregisterOthers : public EventBus, public ::testing::WithParamInterface<UnregisterCase> {};

TEST_P(UnregisterOthers, EveryRemainingHandlerRunsOnce) {
    const UnregisterCase& param = GetParam();
    std::vector<Listener> listeners;
    for (const char* n : {"a", "b", "c", "d"}) {
        // Growing the vector may move its elements, so registration waits until all four are in
        // and their addresses are final.
        listeners.push_back(Make(n));
    }
    listeners[static_cast<size_t>(param.actor)].action = [&](const StartEvent&) {
        for (int v : param.victims) {
            listeners[static_cast<size_t>(v)].Unregister();
        }
    };
    for (auto& l : listeners) {
        l.Register();
    }
    // For actor 3 with victim 2, d runs and removes c, and the walk goes on with b and a.
    Send();
    EXPECT_EQ(log, param.expected) << param.description;
}

INSTANTIATE_TEST_SUITE_P(
    EventBus, UnregisterOthers,
    ::testing::Values(UnregisterCase{"top removes the next one down", 3, {2}, {"d", "b", "a"}},
                      UnregisterCase{"top removes all below", 3, {0, 1, 2}, {"d"}},
                      UnregisterCase{
                          "middle removes itself and those above", 1, {1, 2, 3}, {"d", "c", "b", "a"}},
                      UnregisterCase{"middle removes the bottom and itself", 2, {0, 2}, {"d", "c", "b"}},
                      UnregisterCase{"bottom removes everyone", 0, {0, 1, 2, 3}, {"d", "c", "b", "a"}}),
    [](const ::testing::TestParamInfo<UnregisterCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "top removes all below"
        // becomes "top_removes_all_below". The cast to unsigned char is needed because isalnum is
        // undefined for negative values.
        std::string name = info.param.description;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST_F(EventBus, HandlerRegisteredDuringDispatchWaitsForTheNextSend) {
    Listener a = Make("a"), b = Make("b"), late = Make("late");
    // The second send registers late again, which changes nothing because the pair is already in
    // the list.
    a.action = [&](const StartEvent&) { late.Register(); };
    a.Register();
    b.Register();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    log.clear();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "b", "a"}));
}

TEST_F(EventBus, ReentrantSendCompletesBeforeTheOuterContinues) {
    Listener a = Make("a"), b = Make("b");
    b.action = [&](const StartEvent& e) {
        // The message check stops the recursion: the inner event carries "inner", so b only logs
        // it.
        if (e.StartEventMessage() == "go") {
            EventManager::Send(StartEvent::Create("inner"));
            b.Unregister(); // during the outer dispatch, after the inner one closed up the list
        }
    };
    a.Register();
    b.Register();
    Send();
    // The outer send logs b, the inner one logs b and a, and then the outer one reaches a.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b", "a", "a"}));
    log.clear();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventBus, FailingHandlerEndsTheDispatchAndReachesTheSender) {
    Listener a = Make("a"), b = Make("b"), c = Make("c");
    b.action = [&](const StartEvent&) {
        // c ran before b, so its name is in the log although it is unregistered here.
        c.Unregister(); // blanked during the dispatch; must be closed up even though we throw
        throw std::runtime_error("bag missing");
    };
    a.Register();
    b.Register();
    c.Register();
    EXPECT_THROW(Send(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b"}))
        << "handlers registered before the failing one are skipped";

    // The list is whole again: the next dispatch reaches everyone still registered, once.
    log.clear();
    // Without this b would throw again and a would still not be reached.
    b.action = nullptr;
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(EventSystem::EventHandlers<StartEvent>::Instance().Count(), 2);
}

TEST_F(EventBus, EventClassIsTheOneNamedAtTheCall) {
    Listener a = Make("a");
    a.Register();
    EventManager::RegisterHandler<&Listener::OnDerived>(&a);
    // a listens for both classes, yet only the handler for the derived class runs; the list for
    // StartEvent is not consulted.
    EventManager::Send(DerivedStartEvent());
    EXPECT_EQ(log, (std::vector<std::string>{"a-derived"}));
    EventManager::UnregisterHandler<&Listener::OnDerived>(&a);
}

// Turns each record into text at once, so nothing refers to the record or its event after the
// call. A line reads "2 StartEvent StartEventMessage=go".
struct RecordingSink : EventSystem::EventTraceSink {
    std::vector<std::string> lines;
    void OnSend(const EventSystem::EventTraceRecord& r) override {
        lines.push_back(std::to_string(r.frame) + " " + std::string(r.eventName) + " " +
                        r.event.PayloadSummary());
    }
};

TEST_F(EventBus, TraceSeesEverySendInDispatchOrder) {
    Engine::Engine engine;
    // Two ticks bring the frame number to 2, the figure each expected line starts with.
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    RecordingSink sink;
    EventManager::SetTraceSink(&sink);
    Listener a = Make("a");
    a.action = [&](const StartEvent& e) {
        if (e.StartEventMessage() == "go") {
            EventManager::Send(GameStates::GameWonEvent::Create(nullptr));
        }
    };
    a.Register();
    Send();
    EventManager::Send(Vibration::VibrationChangeEvent::Create(true));
    // StartEvent comes before the GameWonEvent sent from inside its handler, so a send is recorded
    // before its handlers run. The last two events have no listener here and are still traced.
    EXPECT_EQ(sink.lines,
              (std::vector<std::string>{"2 StartEvent StartEventMessage=go", "2 GameWonEvent GameState=none",
                                        "2 VibrationChangeEvent VibrationStatus=true"}));
}

// Stand-ins for records of other areas, to complete the events that carry them by value.
struct Snapshot {
    float x = 0.f;
};
struct ScoreSnapshot {
    double best = 0.0;
};

TEST(EventCatalogue, EveryFactoryMakesAFreshEventWithItsPayload) {
    int calls = 0;
    auto won = GameStates::GameWonEvent::Create(nullptr);
    EXPECT_EQ(won.GameState(), nullptr);
    auto pct = SetGameOpenLoadingPercentageEvent::Create(40);
    EXPECT_EQ(pct.Percentage(), 40);
    auto step = GamePlay::Characters::Events::CharacterStairBagDroppedEvent::Create(3);
    EXPECT_EQ(step.StepNumber(), 3);
    auto enough = IsCurrencyEnoughEvent::Create(12.5f, [&] { ++calls; }, {});
    EXPECT_FLOAT_EQ(enough.Price(), 12.5f);
    // Adds 1 to calls; the rewarded callback below adds 10 for true, so a total of 11 shows that
    // each ran once.
    enough.HaveEnoughCallback()();
    EXPECT_FALSE(enough.NotHaveEnoughCallback());
    auto ready = IsRewardedAdReadyEvent::Create([&](bool r) { calls += r ? 10 : 0; });
    ready.OnRewardedVideoReadyCallback()(true);
    EXPECT_EQ(calls, 11);
    auto platforms = GamePlay::LevelCreation::Events::PlatformsSpawnedEvent::Create({nullptr, nullptr});
    EXPECT_EQ(platforms.Platforms().size(), 2u);
    // The summary gives the number of platforms, not their contents, so null entries do no harm.
    EXPECT_EQ(platforms.PayloadSummary(), "Platforms=2");
    Engine::Engine engine;
    Engine::Scene* scene = engine.Scenes().ActiveScene();
    auto loaded = Scenes::GameSceneLoadedEvent::Create(scene);
    EXPECT_EQ(loaded.Scene(), scene);
    auto bag =
        GamePlay::DesignElements::Events::BasicShoppingBagCollectedEvent<Snapshot>::Create(nullptr, {2.f});
    EXPECT_EQ(bag.TransformData().x, 2.f);
    auto best = Scores::BasicScoreEvent<ScoreSnapshot, Scores::ScoreNewBestEventName>::Create({9.0});
    EXPECT_EQ(best.Scores().best, 9.0);
    // The name comes from the second template argument, independent of the payload type.
    EXPECT_EQ(decltype(best)::EventName, "ScoreNewBestEvent");
    // Each send hands its handlers that send's event: a second one with another payload is not
    // read as the first, and the first keeps its own payload afterwards.
    std::vector<std::string> messages;
    // This test has no fixture, so it brings its own log and has to unregister its listener itself
    // before that local goes away.
    std::vector<std::string> log;
    Listener listener{"listener", &log,
                      [&](const StartEvent& e) { messages.push_back(e.StartEventMessage()); }};
    listener.Register();
    auto first = StartEvent::Create("x");
    EventManager::Send(first);
    EventManager::Send(StartEvent::Create("y"));
    listener.Unregister();
    EXPECT_EQ(messages, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(first.StartEventMessage(), "x");
    // Events nobody raises yet still travel the bus.
    EventManager::Send(RequestRateUsEvent::Create());
    EventManager::Send(ShowRewardedVideoEvent::Create({}, {}, {}, {}));
    EventManager::Send(GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent::Create());
    EventManager::Send(bag);
}


// One handler takes a path of its own: it must still be free to leave, to bring in another (who
// hears only the next event) and to send the same event again.
TEST_F(EventBus, ALoneHandlerMayLeaveBringAnotherInAndSendAgain) {
    // Hides the fixture's log of the same name; both listeners write to this one.
    std::vector<std::string> log;
    Listener alone{"alone", &log, {}};
    Listener other{"other", &log, {}};
    int depth = 0;
    alone.action = [&](const StartEvent& e) {
        // Only the first call acts. The nested send finds depth at 1, so alone just logs and the
        // recursion ends.
        if (depth++ == 0) {
            other.Register();
            EventManager::Send(e);
            alone.Unregister();
        }
    };
    alone.Register();
    EventManager::Send(StartEvent::Create("go"));
    // The outer send logs alone; the nested one reaches other first, as the newest, and then
    // alone. The outer send does not call other, which joined after it began.
    EXPECT_EQ(log, (std::vector<std::string>{"alone", "other", "alone"}));
    log.clear();
    EventManager::Send(StartEvent::Create("go"));
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
    EXPECT_EQ(EventSystem::EventHandlers<StartEvent>::Instance().Count(), 1);
}

} // namespace
