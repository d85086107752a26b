/*
 * Exercises pop-ups, the look of a switch and pooled feedback messages on a small scene built in
 * code. A window is asked of its system, shown, and stepped frame by frame until its animation has
 * settled. It is then closed, or left to end by itself, and the tests look at what remains: the
 * registration, the pool, the clock or the log. The systems hold plain pointers to templates that
 * the fixtures or the tests own, so a template has to live as long as it is in use.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/Toggle.h"
#include "game/audio/VibrationSystem.h"
#include "game/framework/TimeScaleSystem.h"
#include "game/ui/feedback/EmojiFeedback.h"
#include "game/ui/feedback/FeedbackSystem.h"
#include "game/ui/feedback/TextFeedback.h"
#include "game/ui/popups/PopUpSystem.h"
#include "game/ui/popups/SettingsPopUp.h"
#include "game/ui/popups/ToggleSwitch.h"
#include "game/ui/screens/StaticMainCanvas.h"
#include "tests/game/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace UiTests {
namespace {

using namespace BrindleGames::Windows::PopUp;
using namespace BrindleGames::Feedback;

// Scene for the pop-up tests: a main canvas with a safe area under it, the vibration system, and a
// pop-up system that knows one template, the settings pop-up. Tests reach the systems through the
// global lookup, as PopUps() does, so SetUp has to create them first.
class PopUpTests : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::SceneObject& main = engine->CreateObject("StaticMainCanvas");
        main.AddComponent<Engine::RectTransform>();
        main.AddComponent<Engine::Canvas>();
        main.AddComponent<BrindleGames::Windows::MainUISystem::StaticMainCanvas>();
        Engine::SceneObject& safe = engine->CreateObject("SafeArea", &main.GetTransform());
        safe.AddComponent<Engine::RectTransform>();
        safe.AddComponent<Engine::SafeAreaPanel>();
        safeArea = &safe;
        engine->CreateObject("VibrationSystem").AddComponent<BrindleGames::Vibration::VibrationSystem>();
        // The callback fills in the object tree of the template and wires the pop-up's own fields
        // to it. It captures nothing, so it reaches the engine through Current().
        settingsTemplate =
            WindowTemplate<SettingsPopUp>("popups/Settings", [](Engine::SceneObject& root, SettingsPopUp& p) {
                root.AddComponent<Engine::Image>();
                // The button on the root covers the backdrop: a tap beside the contents lands
                // here, while the close button is a separate one under Contents.
                root.AddComponent<Engine::Button>();
                Engine::SceneObject& contents =
                    Engine::Engine::Current().CreateObject("Contents", &root.GetTransform());
                contents.AddComponent<Engine::RectTransform>();
                Engine::SceneObject& toggle =
                    Engine::Engine::Current().CreateObject("Vibration", &contents.GetTransform());
                toggle.AddComponent<Engine::RectTransform>();
                p.vibrationToggle = &toggle.AddComponent<Engine::Toggle>();
                Engine::SceneObject& close =
                    Engine::Engine::Current().CreateObject("Close", &contents.GetTransform());
                close.AddComponent<Engine::RectTransform>();
                p.closeButton = &close.AddComponent<Engine::Button>();
            });
        auto& popUps = engine->CreateObject("PopUpSystem").AddComponent<PopUpSystem>();
        // The list takes a plain pointer. The fixture's settingsTemplate keeps the ownership and
        // must not be reset while the system may still create from it.
        popUps.popupTemplates = {settingsTemplate.get()};
        Frame();
    }

    PopUpSystem& PopUps() { return *BrindleGames::Brindle::GetSystem<PopUpSystem>(); }
    // Opens the pop-up and runs thirty frames, enough for it to grow to full size. The result
    // comes from Get and not from the pointer created at the start, so a pop-up that never
    // registered comes back as null and the caller's check fails.
    SettingsPopUp* OpenSettings() {
        SettingsPopUp* p = PopUps().ForceGet<SettingsPopUp>();
        IWindowExtentions::Show(p);
        Frames(30);
        return PopUps().Get<SettingsPopUp>();
    }

    std::unique_ptr<Engine::Template> settingsTemplate;
    Engine::SceneObject* safeArea = nullptr;
};

TEST_F(PopUpTests, CreatedUnderTheSafeAreaAndFoundFromItsFirstFrame) {
    // Create only builds the pop-up; nothing shows it here. It therefore stays at scale 0, and Get
    // does not know it until a frame has run.
    SettingsPopUp* p = PopUps().Create<SettingsPopUp>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetSceneObject().GetTransform().Parent(), &safeArea->GetTransform());
    EXPECT_EQ(p->ContentsRectTransform()->GetTransform().LocalScale(), Engine::Vec3(0.f));
    EXPECT_EQ(PopUps().Get<SettingsPopUp>(), nullptr);
    Frame();
    EXPECT_EQ(PopUps().Get<SettingsPopUp>(), p);
}

TEST_F(PopUpTests, MissingTemplateLogsAndShowDoesNothing) {
    // With no template left, Show has nothing to build. It must log the error and return, and
    // HideAll must then cope with an empty list.
    PopUps().popupTemplates.clear();
    Engine::LogCapture log;
    PopUps().Show<SettingsPopUp>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, PopUpSystem::MissingTemplateMessage));
    PopUps().HideAll();
    EXPECT_TRUE(PopUps().PopUps().empty());
}

TEST_F(PopUpTests, BackdropTapClosesAndDestroysAtTheEndOfThatFrame) {
    SettingsPopUp* p = OpenSettings();
    ASSERT_TRUE(p && p->IsVisible());
    EXPECT_NEAR(p->ContentsRectTransform()->GetTransform().LocalScale().x, 1.f, 1e-4f);
    // The pop-up is destroyed during the loop, which would leave a plain pointer dangling. The Ref
    // turns false instead and so serves both as guard and as result.
    Engine::Ref<SettingsPopUp> ref(p);
    p->BackgroundButton()->onClick.Invoke();
    EXPECT_TRUE(ref->IsDisappearing());
    int frames = 0;
    // The limit of ten keeps a pop-up that never closes from hanging the test; the stricter limit
    // of three frames is checked afterwards.
    while (ref && frames < 10) {
        Frame();
        ++frames;
        // Closed and gone within the same frame: never seen hidden but alive between frames.
        if (ref) {
            EXPECT_TRUE(ref->IsVisible());
        }
    }
    EXPECT_FALSE(ref);
    EXPECT_LE(frames, 3);
    EXPECT_EQ(PopUps().Get<SettingsPopUp>(), nullptr);
}

// Closes within a few frames, by the backdrop or by the close button.
void CloseAndWait(UiFixture& fixture, SettingsPopUp* p, bool byCloseButton,
                  const std::function<void()>& frame) {
    // Taken before the click, because p may no longer be used once the pop-up is destroyed.
    Engine::Ref<SettingsPopUp> ref(p);
    (byCloseButton ? p->closeButton.Get() : p->BackgroundButton())->onClick.Invoke();
    // Stops as soon as the pop-up is gone, so a caller continues on the first frame without it.
    // After ten frames it gives up and the check below reports which button failed.
    for (int i = 0; i < 10 && ref; ++i) {
        frame();
    }
    EXPECT_FALSE(ref) << (byCloseButton ? "close button" : "backdrop");
    (void)fixture;
}

TEST_F(PopUpTests, OpenDuringPlayTheGameStandsStillUntilClosedByEitherWay) {
    struct Case {
        bool playing;
        float scaleBefore; // a slow-down standing when the pop-up opens
        bool byCloseButton;
    };
    auto& timeScale = *BrindleGames::Brindle::GetSystem<BrindleGames::TimeScale::TimeScaleSystem>();
    // During play the clock must read 0 while the pop-up is open and then return to 1 or to 0.35.
    // Outside play the pop-up leaves the clock alone, so the third case stays at 1 throughout.
    for (const Case& c : {Case{true, 1.f, true}, Case{true, 0.35f, false}, Case{false, 1.f, true}}) {
        playing = c.playing;
        // The returned number identifies this request and is needed to release it. It is held
        // across opening and closing, so that the scale before and after can be compared.
        const int slow = timeScale.Request(c.scaleBefore);
        SettingsPopUp* p = OpenSettings();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->IsVisible()) << "it grows in real time, also with the clock stopped";
        EXPECT_FLOAT_EQ(engine->GetTime().timeScale, c.playing ? 0.f : c.scaleBefore);
        CloseAndWait(*this, p, c.byCloseButton, [this] { Frame(); });
        EXPECT_FLOAT_EQ(engine->GetTime().timeScale, c.scaleBefore) << "the clock runs as it did before";
        // Released in each round. A slow-down of 0.35 left standing would carry over into the next
        // case, which expects full speed.
        timeScale.Release(slow);
        EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 1.f);
    }
}

// A slow-down that starts or ends while the pop-up is open neither starts the game again under it
// nor comes back once it is closed.
TEST_F(PopUpTests, ASlowDownEndingWhileOpenLeavesTheGameStoppedAndThenAtFullSpeed) {
    playing = true;
    auto& timeScale = *BrindleGames::Brindle::GetSystem<BrindleGames::TimeScale::TimeScaleSystem>();
    // The clock goes from 0.35 to 0 when the pop-up opens and stays there while this request ends
    // and one for 0.5 comes and goes. On closing it must be 1: a pop-up that saved the old scale
    // and wrote it back would leave 0.35.
    int slow = timeScale.Request(0.35f);
    SettingsPopUp* p = OpenSettings();
    ASSERT_NE(p, nullptr);
    timeScale.Release(slow);
    EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 0.f);
    slow = timeScale.Request(0.5f);
    EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 0.f);
    timeScale.Release(slow);
    CloseAndWait(*this, p, true, [this] { Frame(); });
    EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 1.f);
    // With both slow-downs released and the pop-up closed, no request may be left behind, or a
    // later one would be combined with a stale one.
    EXPECT_EQ(timeScale.RequestCount(), 0);
}

TEST_F(PopUpTests, SwitchShowsItsStateByPositionWordAndColour) {
    Engine::SceneObject& row = engine->CreateObject("Row");
    row.AddComponent<Engine::RectTransform>();
    auto& toggle = row.AddComponent<Engine::Toggle>();
    Engine::SceneObject& trackObject = engine->CreateObject("Track", &row.GetTransform());
    trackObject.AddComponent<Engine::RectTransform>();
    auto& track = trackObject.AddComponent<Engine::Image>();
    Engine::SceneObject& knobObject = engine->CreateObject("Knob", &trackObject.GetTransform());
    auto& knob = knobObject.AddComponent<Engine::RectTransform>();
    Engine::SceneObject& wordObject = engine->CreateObject("State", &trackObject.GetTransform());
    wordObject.AddComponent<Engine::RectTransform>();
    auto& word = wordObject.AddComponent<Engine::Text>();
    auto& look = row.AddComponent<ToggleSwitch>();
    look.toggle = &toggle;
    look.knob = &knob;
    look.track = &track;
    look.stateText = &word;
    // Off, on, off covers a change in both directions. The expected values come from the
    // component's own fields, so new colours or words do not break the test.
    for (bool on : {false, true, false}) {
        // Sets the state without telling listeners, so the look has to follow the toggle's state
        // itself and cannot depend on a change callback.
        toggle.SetIsOnWithoutNotify(on);
        Frame();
        EXPECT_EQ(knob.AnchoredPosition(), on ? look.onPosition : look.offPosition);
        EXPECT_EQ(word.text, on ? look.onText : look.offText);
        EXPECT_EQ(track.color, on ? look.onColor : look.offColor);
    }
}

TEST_F(PopUpTests, ReopenedTogglesShowTheSettingChangedBefore) {
    auto* vibration = BrindleGames::Brindle::GetSystem<BrindleGames::Vibration::VibrationSystem>();
    const bool before = vibration->IsVibrationEnabled();
    SettingsPopUp* first = OpenSettings();
    EXPECT_EQ(first->vibrationToggle->IsOn(), before);
    // Unlike the silent setter, this one must reach the vibration system, as the next check shows.
    first->vibrationToggle->SetIsOn(!before);
    EXPECT_EQ(vibration->IsVibrationEnabled(), !before);
    first->OnBackgroundTap();
    // Enough for the first pop-up to close and be destroyed. The next opening then builds a new
    // one, whose toggle has to take its state from the system and not from the old object. The
    // pointer first must not be used after this.
    Frames(5);
    SettingsPopUp* second = OpenSettings();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->vibrationToggle->IsOn(), !before);
    EXPECT_EQ(vibration->IsVibrationEnabled(), !before); // building it changed nothing
}

// Adds the feedback system and a text template to the pop-up scene. The base SetUp runs first
// because it creates the engine objects this one builds on. The inherited tests do not run again,
// since each TEST_F belongs to the fixture it names.
class FeedbackTests : public PopUpTests {
protected:
    void SetUp() override {
        PopUpTests::SetUp();
        textTemplate =
            WindowTemplate<TextFeedback>("feedback/Text", [](Engine::SceneObject& root, TextFeedback& f) {
                f.content = root.GetComponent<Engine::RectTransform>();
                f.textMesh = &root.AddComponent<Engine::Text>();
            });
        engine->CreateObject("FeedbackSystem").AddComponent<FeedbackSystem>().feedbackTemplates = {
            textTemplate.get()};
    }
    FeedbackSystem& Feedbacks() { return *BrindleGames::Brindle::GetSystem<FeedbackSystem>(); }
    // Seconds until the feedback has gone back to the pool.
    float RunUntilPooled(TextFeedback& f) {
        float t = 0.f;
        while (Engine::ObjectPool::Of(*engine).IsSpawned(f.GetSceneObject()) && t < 5.f) {
            Frame(0.01f);
            t += 0.01f;
        }
        return t;
    }
    std::unique_ptr<Engine::Template> textTemplate;
};

TEST_F(FeedbackTests, LastsItsSequenceThenReturnsToThePoolAndIsReused) {
    struct Case {
        bool fade;
        float seconds;
    };
    // With the fade the sequence lasts 1.5 s, without it 1.875 s. The tolerance of 0.1 s is
    // smaller than the difference of 0.375 s, so one length cannot pass for the other.
    for (Case c : {Case{true, 1.5f}, Case{false, 1.875f}}) {
        TextFeedback* f = Feedbacks().Create<TextFeedback>();
        ASSERT_NE(f, nullptr);
        f->SetHasFadeOffDisappear(c.fade);
        f->SetText("Nice!");
        IWindowExtentions::Show(f);
        EXPECT_EQ(f->textMesh->GetText(), "Nice!");
        EXPECT_NEAR(RunUntilPooled(*f), c.seconds, 0.1f) << c.fade;
        // The same pointer proves that the pool handed the object back. The checks after it prove
        // that the last use left no trace: "Nice!" has become the default text, and scale and
        // angle are at their starting values.
        TextFeedback* again = Feedbacks().Create<TextFeedback>();
        EXPECT_EQ(again, f);
        EXPECT_EQ(again->Text(), "Feedback");
        EXPECT_EQ(again->GetTransform().LocalScale(), Engine::Vec3(0.f));
        // Only the size of the angle is fixed; the tilt may go to either side.
        EXPECT_FLOAT_EQ(std::abs(again->RotationAngle()), 30.f);
        // This one was never shown, so no sequence will bring it back to the pool. It is returned
        // by hand to leave nothing spawned for the next round.
        Engine::ObjectPool::Of(*engine).Despawn(again->GetSceneObject());
    }
}

TEST_F(FeedbackTests, MissingTemplateAndUnknownEmoji) {
    Engine::LogCapture log;
    // The fixture lists a text template only, so this class has none and the result is null with a
    // logged error.
    EXPECT_EQ(Feedbacks().Create<EmojiFeedback>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, FeedbackSystem::MissingTemplateMessage));
    EmojiSpriteData data;
    // The table has one row. A type without a row gives an empty sprite name and not an error.
    data.emojiDetails = {{"emoji/Sad", EmojiType::Sad, Engine::Color::White(), ":("}};
    EXPECT_EQ(data.GetSprite(EmojiType::Sad), "emoji/Sad");
    EXPECT_EQ(data.GetSprite(EmojiType::Shy), "");
}

// An emoji pops out often during play: it shows its type's art, and writes nothing to the log
// (a message per pop was a string built on every pop).
TEST_F(FeedbackTests, AnEmojiShowsItsTypesArtAndLogsNothing) {
    // The template callback and each spawned emoji point at this object. It is declared before the
    // template and so outlives it.
    EmojiSpriteData data;
    const Engine::Color blue{0.2f, 0.4f, 0.9f, 1.f};
    data.emojiDetails = {{"emoji/RollCrySmiling", EmojiType::RollCrySmiling, blue, ":'D"},
                         {"emoji/Shy", EmojiType::Shy, Engine::Color::White(), ""}};
    auto emojiTemplate =
        WindowTemplate<EmojiFeedback>("feedback/Emoji", [&data](Engine::SceneObject& root, EmojiFeedback& f) {
            f.content = root.GetComponent<Engine::RectTransform>();
            f.image = &root.AddComponent<Engine::Image>();
            Engine::SceneObject& face = Engine::Engine::Current().CreateObject("Face", &root.GetTransform());
            face.AddComponent<Engine::RectTransform>();
            f.faceText = &face.AddComponent<Engine::Text>();
            f.emojiSpriteData = &data;
        });
    struct Case {
        EmojiType type;
        const char* sprite;
        const char* face;
        float alpha; // a type without art shows nothing
    };
    // The three cases are a type with sprite and face, one with a sprite but an empty face, and
    // one without a row in the table. The last must be transparent, since an image without art
    // would otherwise still be drawn.
    for (Case c : {Case{EmojiType::RollCrySmiling, "emoji/RollCrySmiling", ":'D", 1.f},
                   Case{EmojiType::Shy, "emoji/Shy", "", 1.f}, Case{EmojiType::Muck, "", "", 0.f}}) {
        // A new capture in each round, so that a message is reported for the type that caused it.
        Engine::LogCapture log;
        // The template is passed in directly, because the system's own list holds only the text
        // feedback.
        EmojiFeedback* f = Feedbacks().Create<EmojiFeedback>(nullptr, emojiTemplate.get());
        ASSERT_NE(f, nullptr);
        f->SetEmojiType(c.type);
        IWindowExtentions::Show(f);
        EXPECT_EQ(f->image.Get()->sprite, c.sprite);
        EXPECT_EQ(f->faceText.Get()->GetText(), c.face);
        EXPECT_FLOAT_EQ(f->image.Get()->color.a, c.alpha);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Entries().empty())
            << EmojiTypeName(c.type) << " logged " << log.Entries().front().message;
        Engine::ObjectPool::Of(*engine).Despawn(f->GetSceneObject());
    }
}

} // namespace
} // namespace UiTests
