/*
 * Checks buttons, toggles and sliders through simulated pointer input and through their setters. A
 * control is put on an image so that a raycast can hit it, a tap is a press and a release at one
 * point, and listeners record what they hear. The setters act at once, so values and graphics are
 * read without running a frame in between.
 */
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <stdexcept>

using namespace UiTests;

namespace {

class Controls : public UiFixture {
protected:
    // The middle of the 1080 by 1920 screen, where elements placed at {0, 0} lie.
    static constexpr Vec2 Centre{540, 960};
    void Tap(Vec2 p = Centre) {
        Press(p);
        Release(p);
    }
    // The image is what the pointer hits; the control is added to the same object and so receives
    // the events.
    template <class T> T& ControlOnImage(const std::string& name, Vec2 size = {300, 100}) {
        Image& image = ImageAt(name, Root(), {0, 0}, size);
        return image.GetSceneObject().AddComponent<T>();
    }
};

} // namespace

TEST_F(Controls, ButtonCallsItsListenersOnlyWhileInteractable) {
    auto& button = ControlOnImage<Button>("Play");
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Tap();
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    Tap();
    EXPECT_EQ(clicks, 1);

    button.interactable = true;
    // The button's own flag is on again here, so the group alone has to stop the click.
    auto& group = button.GetSceneObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap();
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    Tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, ListenersAreGuardedAndMayRemoveThemselves) {
    auto& button = ControlOnImage<Button>("Next");
    std::vector<int> calls;
    // Declared before the listener because the lambda needs its own id, which is known only after
    // AddListener returns; it is captured by reference for that reason.
    int self = 0;
    button.onClick.AddListener([&] { throw std::runtime_error("listener failed"); });
    self = button.onClick.AddListener([&] {
        calls.push_back(1);
        button.onClick.RemoveListener(self);
    });
    button.onClick.AddListener([&] { calls.push_back(2); });
    LogCapture log;
    Tap();
    Tap();
    // The first tap gives 1 and 2, the second just 2. Removing a listener during the call must not
    // skip the one after it, and the listener that throws stays registered, hence two exceptions.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
}

TEST_F(Controls, ToggleNotifiesChangesButNotSilentOnesOrRepeats) {
    auto& toggle = ControlOnImage<Toggle>("Sound");
    Image& check = ImageAt("Check", toggle.GetTransform(), {0, 0}, {50, 50});
    // The check mark lies over the toggle, so it is kept out of the raycast and the tap lands on
    // the toggle's own image.
    check.raycastTarget = false;
    toggle.graphic = &check;
    std::vector<bool> heard;
    toggle.SetIsOnWithoutNotify(false); // set from the saved setting before listening
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    // The silent setter leaves out the listeners but still brings the graphic in line with the
    // value.
    EXPECT_FALSE(check.Enabled());

    Tap();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    toggle.SetIsOn(true); // no change, no call
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle.interactable = false;
    Tap();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(heard.size(), 2u);
}

// Of the four calls, two are heard: 3 is clamped and reported as 1, setting 1 again is no change,
// and the last is silent. The fill follows the value in each case, so 0.5 of the 1000 units gives
// 500 even without a notification.
TEST_F(Controls, SliderClampsNotifiesAndStretchesItsFill) {
    auto& slider = ControlOnImage<Slider>("Progress", {1000, 40});
    RectTransform& fill = Element("Fill", slider.GetTransform(), {0, 0}, {0, 0});
    slider.fillRect = &fill;
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill.Size().x, 250.f);
    slider.SetValue(3.f);
    EXPECT_FLOAT_EQ(slider.Value(), 1.f);
    slider.SetValue(1.f);
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.f}));
    EXPECT_FLOAT_EQ(fill.Size().x, 500.f);
}

TEST_F(Controls, PressingOnASliderSetsTheValueFromThePointer) {
    auto& slider = ControlOnImage<Slider>("Volume", {1000, 40});
    Press({540 + 300, 960}); // the slider runs from x = 40 to 1040
    // The press is at x = 840, so the value is (840 - 40) / 1000 = 0.8.
    EXPECT_NEAR(slider.Value(), 0.8f, 1e-4f);
    // The pointer is now at x = -60, outside the slider. A held slider keeps following it and
    // clamps the value to 0.
    MoveTo({40 - 100, 960});
    EXPECT_FLOAT_EQ(slider.Value(), 0.f);
    Release({40 - 100, 960});
}
