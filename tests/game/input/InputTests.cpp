/*
 * Checks how the input system gates pointer input and where on the screen that input may come
 * from. Level and tutorial events open and close the gate, pointer calls go in, and a recorder
 * subscribed to the system's outputs logs what comes out, so the tests compare an ordered list of
 * strings. The first tests call the system directly. The last one sends real pointer events
 * through the UI module, with a window above the input surface, to see which of the two receives a
 * press.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/characters/input/InputCanvas.h"
#include "game/characters/input/InputSystem.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/LevelEvents.h"
#include "tests/game/framework/FrameworkFixture.h"

#include <string>
#include <vector>

namespace InputTests {

namespace {

using namespace BrindleGames;
using namespace BrindleGames::GamePlay::Characters::Inputs;
using EventSystem::EventManager;

// Writes down, in order, what reaches the game from the input system.
struct Recorder {
    // One shared log for the event and the signals keeps their relative order, which separate
    // counters would lose.
    std::vector<std::string> log;
    void OnFirstInput(const Events::FirstInputEvent&) { log.push_back("FirstInput"); }
    void Down() { log.push_back("Down"); }
    void Up() { log.push_back("Up"); }
    void Tap(Engine::Vec2) { log.push_back("Tap"); }
    void PanBegan(Engine::Vec2) { log.push_back("PanBegan"); }
    // The horizontal movement is cut to a whole number so the entry reads "Pan 5" and not a long
    // decimal string.
    void Pan(Engine::Vec2 d) { log.push_back("Pan " + std::to_string(static_cast<int>(d.x))); }
    void PanEnded(Engine::Vec2) { log.push_back("PanEnded"); }
};

class InputFixture : public FrameworkTest::ServiceFixture {
protected:
    void SetUp() override {
        // Systems of an engine that quit keep their registrations; a new engine starts from none.
        EventSystem::EventHandlers<Levels::LevelLoadedEvent>::Instance().Clear();
        EventSystem::EventHandlers<Levels::LevelUnloadedEvent>::Instance().Clear();
        EventSystem::EventHandlers<Events::TutorialAppearingCompletedEvent>::Instance().Clear();
        EventSystem::EventHandlers<Events::FirstInputEvent>::Instance().Clear();
        // Boot comes after the clearing, so whatever it and the new system register stays in
        // place. The recorder registers later still, since clearing FirstInputEvent would remove
        // it as well.
        Boot();
        system = &engine->CreateObject("InputSystem").AddComponent<InputSystem>();
        EventManager::RegisterHandler<&Recorder::OnFirstInput>(&recorder);
        system->OnDown.Subscribe<&Recorder::Down>(&recorder);
        system->OnUp.Subscribe<&Recorder::Up>(&recorder);
        system->OnTap.Subscribe<&Recorder::Tap>(&recorder);
        system->OnPanBegan.Subscribe<&Recorder::PanBegan>(&recorder);
        system->OnPanExecuting.Subscribe<&Recorder::Pan>(&recorder);
        system->OnPanEnded.Subscribe<&Recorder::PanEnded>(&recorder);
    }
    void TearDown() override {
        // The event handlers are static and outlive the fixture, so the recorder has to leave them
        // before it is destroyed.
        EventManager::UnregisterHandler<&Recorder::OnFirstInput>(&recorder);
        Shutdown();
    }

    // Turns a step word from the tables into an event or a pointer call. A word that matches no
    // branch does nothing and reports nothing, so a misspelt step shows up only through the log.
    void Apply(const std::string& step) {
        if (step == "loaded") {
            EventManager::Send(Levels::LevelLoadedEvent::Create(nullptr, nullptr));
        } else if (step == "unloaded") {
            EventManager::Send(Levels::LevelUnloadedEvent::Create());
        } else if (step == "tutorial") {
            EventManager::Send(Events::TutorialAppearingCompletedEvent::Create());
        } else if (step == "down") {
            system->PointerDown();
        } else if (step == "up") {
            system->PointerUp();
        } else if (step == "click") {
            system->PointerClick({1.f, 2.f});
        } else if (step == "drag") {
            // One "drag" step runs a complete drag: begin, a single move of 5 to the right, then
            // end. An open gate therefore yields three log entries.
            system->DragStart({0.f, 0.f});
            system->DragExecuting({5.f, 0.f});
            system->DragEnd({0.f, 0.f});
        }
    }

    InputSystem* system = nullptr;
    Recorder recorder;
};

// A script of steps and the exact log it must leave. An empty expected list means that nothing at
// all may get through.
struct GateCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> expected;
};

class InputGate : public InputFixture, public testing::WithParamInterface<GateCase> {};

TEST_P(InputGate, ForwardsOnlyWhileOpenAndAnnouncesTheFirstPressOfEachLevel) {
    for (const std::string& step : GetParam().steps) {
        Apply(step);
    }
    EXPECT_EQ(recorder.log, GetParam().expected);
}

// The rows fix these rules: the tutorial event opens the gate, unloading closes it, and loading
// does neither but makes the next accepted press announce itself again. A press refused while the
// gate is closed does not use up the announcement, and taps and drags do not trigger it. The row
// name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, InputGate,
    testing::Values(
        GateCase{"ClosedAtStartUp", {"down", "up", "click", "drag"}, {}},
        GateCase{"ClosedWhileTheLevelLoads", {"loaded", "down", "up"}, {}},
        GateCase{"FirstAcceptedPressAnnouncedBeforeDown", {"loaded", "down", "tutorial", "down", "up"},
                 {"FirstInput", "Down", "Up"}},
        GateCase{"SecondPressOfTheLevelIsPlain", {"loaded", "tutorial", "down", "up", "down"},
                 {"FirstInput", "Down", "Up", "Down"}},
        GateCase{"NextLevelAnnouncesAgain", {"loaded", "tutorial", "down", "loaded", "down"},
                 {"FirstInput", "Down", "FirstInput", "Down"}},
        GateCase{"TapsAndDragsWhileOpen", {"tutorial", "click", "drag"}, {"Tap", "PanBegan", "Pan 5", "PanEnded"}},
        GateCase{"UnloadDropsTheRestOfAnAcceptedPress", {"loaded", "tutorial", "down", "unloaded", "up", "click", "drag"},
                 {"FirstInput", "Down"}}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// The handler that subscribes to OnDown while the first press starts the game gets that same press.
struct LateSubscriber {
    InputSystem* system = nullptr;
    int downs = 0;
    // Subscribes from inside the event that precedes OnDown. It works because the system sends
    // FirstInputEvent first and calls the OnDown subscribers afterwards.
    void OnFirstInput(const Events::FirstInputEvent&) { system->OnDown.Subscribe<&LateSubscriber::Down>(this); }
    void Down() { ++downs; }
};

TEST_F(InputFixture, SubscriberAddedDuringTheFirstPressReceivesIt) {
    LateSubscriber late{system};
    EventManager::RegisterHandler<&LateSubscriber::OnFirstInput>(&late);
    Apply("tutorial");
    Apply("down");
    // The late object is a local, so both its event registration and its OnDown subscription have
    // to be removed before the test returns.
    EventManager::UnregisterHandler<&LateSubscriber::OnFirstInput>(&late);
    EXPECT_EQ(late.downs, 1);
    system->OnDown.Unsubscribe<&LateSubscriber::Down>(&late);
    // With the recorder's own subscription gone as well, the count reaches zero and the press
    // below runs with an empty subscriber list.
    system->OnDown.Unsubscribe<&Recorder::Down>(&recorder);
    EXPECT_EQ(system->OnDown.Count(), 0);
    Apply("down"); // no subscribers: swallowed
}

// The surface lies under the windows: presses reach it everywhere except on a window's control.
class InputSurface : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // The UI module is a member of the fixture. TearDown shuts the engine down before members
        // are destroyed, so the module is still alive at that point.
        engine->AddModule(ui);
        Engine::SceneObject& canvasObject = engine->CreateObject("InputCanvas");
        // The order of -100 puts this canvas beneath the window canvas at 10, so a window control
        // is asked first when both lie under the pointer.
        canvasObject.AddComponent<Engine::Canvas>().sortingOrder = -100;
        canvasObject.AddComponent<InputCanvas>();
        Stretched(engine->CreateObject("InputSurface", &canvasObject.GetTransform())).AddComponent<Engine::Image>();

        Engine::SceneObject& windowObject = engine->CreateObject("Window");
        windowObject.AddComponent<Engine::Canvas>().sortingOrder = 10;
        Engine::SceneObject& buttonObject = engine->CreateObject("Button", &windowObject.GetTransform());
        auto& rect = buttonObject.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({200.f, 200.f});
        buttonObject.AddComponent<Engine::Image>();
        buttonObject.AddComponent<Engine::Button>().onClick.AddListener([this] { ++buttonTaps; });
        Engine::SceneObject& label = engine->CreateObject("Label", &windowObject.GetTransform());
        // The label fills the whole window. As a raycast target it would catch the corner press
        // before the surface could, so the flag has to be off.
        Stretched(label).AddComponent<Engine::Text>().raycastTarget = false;
        engine->Tick(0.02f); // the system finds the surface on its first frame
        // Opens the gate; otherwise an empty log could mean a closed gate instead of a press taken
        // by the button.
        Apply("tutorial");
    }
    // Anchors at opposite corners with a zero size delta make the element exactly as large as its
    // parent, whatever the screen size.
    Engine::SceneObject& Stretched(Engine::SceneObject& o) {
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect.SetSizeDelta({0.f, 0.f});
        return o;
    }
    void Press(Engine::Vec2 p) { Send(Engine::PointerPhase::Down, p); }
    void Release(Engine::Vec2 p) { Send(Engine::PointerPhase::Up, p); }
    void Send(Engine::PointerPhase phase, Engine::Vec2 p) {
        // Each phase gets a frame of its own, so a press followed by a release reaches the UI as
        // two separate updates, both from pointer 0.
        engine->Input().events.push_back({phase, 0, p});
        engine->Tick(0.02f);
    }

    Engine::UiInput ui;
    int buttonTaps = 0;
};

TEST_F(InputSurface, PressesOutsideWindowControlsReachTheGame) {
    Engine::Vec2 centre = Engine::Vec2(540.f, 960.f);
    Press(centre);
    Release(centre);
    EXPECT_EQ(buttonTaps, 1);
    // The button kept both halves of the press: neither a Down nor the first press announcement
    // leaked to the game.
    EXPECT_TRUE(recorder.log.empty());
    Engine::Vec2 corner{20.f, 20.f};
    Press(corner);
    Release(corner);
    // FirstInput appears here because the button press did not use it up. The tap is logged after
    // Up, once the release has completed the click.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"FirstInput", "Down", "Up", "Tap"}));
}

} // namespace
} // namespace InputTests
