// Every word of the HUD stands tall enough to read on a phone: at 540x960 each authored text's
// tallest stroke reaches 12 px (8 dp on a 360 dp wide phone, the cap height of 12 sp text, the
// smallest a phone's own interface uses). The ready, in-play and caught screens, the "Let go!"
// prompt of his first turn, and the settings pop-up opened during play with a switch in each state.
// (The won screen comes only from a played level: its words are measured with its other moments.)
#include "app/screenshot/Screenshot.h"
#include "tests/engine/render/GpuLeaks.h"
#include "tests/support/BootPicture.h"
#include "tests/support/HudElements.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace HudTextHeightTest {

constexpr int Width = 540, Height = 960;
constexpr int MinimumTextPixels = 12;

struct Word {
    const char* key;
    const char* path;
    bool switchedOff = false; // a switch's state word, where the switch moves it when off
};
struct Moment {
    const char* name;
    long long frames;
    const char* script;
    std::vector<Word> words;
};
void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

using BootPicture::HoldFromTwoSeconds;
using BootPicture::SettingsDuringPlay;

class HudTextHeight : public testing::TestWithParam<Moment> {};

TEST_P(HudTextHeight, EveryWordIsAtLeastTwelvePixelsTallAtPhoneSize) {
    const Moment& m = GetParam();
    const Screenshot::Result r = BootPicture::Take(m.name, m.frames, m.script, Width, Height);
    if (r.code == Screenshot::Result::NoGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << r.message;
    }
    ASSERT_EQ(r.code, Screenshot::Result::Ok) << r.message;
    for (const Word& w : m.words) {
        HudElements::Element e = HudElements::Find(w.key, w.path);
        ASSERT_TRUE(e.found) << e.path << " is not in its template";
        if (w.switchedOff) {
            ASSERT_TRUE(HudElements::MoveToSwitchOffText(w.key, e)) << e.path << " is no switch's state word";
        }
        int counted = 0;
        const PictureChecks::Rgb behind = HudElements::Behind(r.image, e, counted);
        EXPECT_GE(HudElements::InkHeight(r.image, e, behind), MinimumTextPixels)
            << e.path << " at the " << m.name << " moment";
    }
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevel, HudTextHeight,
    testing::Values(Moment{"Ready",
                           120,
                           "",
                           {{"tutorials/SwipeHandTutorial", "Panel/Text"},
                            {"tutorials/SwipeHandTutorial", "Hud/LevelPanel/Label"},
                            {"tutorials/SwipeHandTutorial", "Hud/CurrencyPanel/Amount"}}},
                    Moment{"Playing",
                           200,
                           HoldFromTwoSeconds,
                           {{"windows/GamePlayWindow", "LevelPanel/Label"},
                            {"windows/GamePlayWindow", "CurrencyPanel/Amount"}}},
                    Moment{"LetGo", 420, HoldFromTwoSeconds, {{"tutorials/TapHandTutorial", "Panel/Text"}}},
                    Moment{"Caught",
                           1200,
                           HoldFromTwoSeconds,
                           {{"windows/GameFailedWindow", "Content/Title"},
                            {"windows/GameFailedWindow", "Content/Detail"},
                            {"windows/GameFailedWindow", "Content/RetryButton/Label"},
                            {"windows/GameFailedWindow", "Content/CurrencyPanel/Amount"}}},
                    // Vibration is off without a vibrator, sound and music are on.
                    Moment{"SettingsDuringPlay",
                           240,
                           SettingsDuringPlay,
                           {{"popups/SettingsPopUp", "Contents/Title"},
                            {"popups/SettingsPopUp", "Contents/Vibration/Label"},
                            {"popups/SettingsPopUp", "Contents/Vibration/Switch/State", true},
                            {"popups/SettingsPopUp", "Contents/Sound/Label"},
                            {"popups/SettingsPopUp", "Contents/Sound/Switch/State"},
                            {"popups/SettingsPopUp", "Contents/Music/Label"},
                            {"popups/SettingsPopUp", "Contents/Music/Switch/State"},
                            {"popups/SettingsPopUp", "Contents/PrivacyPolicy/Label"}}}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

} // namespace HudTextHeightTest
