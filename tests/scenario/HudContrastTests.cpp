// Every text and icon of the HUD stands out from what is drawn behind it: level pictures at phone
// size, and for each authored label or icon, the colour it is drawn in against the pixels of its
// own rectangle that are not that colour (its backing, or the street where it has none). The ready,
// in-play and caught screens, the "Let go!" prompt of his first turn, and the settings pop-up
// opened during play. The coin icon's rim is read against the pill around it.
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

namespace HudContrastTest {

constexpr int Width = 360, Height = 640;

using HudElements::Element;
using HudElements::Find;
using PictureChecks::Contrast;
using PictureChecks::Rgb;

// How an element is read in the picture.
enum class Look {
    Ink,      // its colour against the pixels of its rect that are not its colour
    OffState, // a switch's state word, where the switch moves it when off
    Rim,      // a round icon's outer ring (its sprite's, in its tint) against the ring just outside it
};
struct Checked {
    const char* key;
    const char* path;
    Look look = Look::Ink;
    const char* sprite = ""; // Rim: the sprite the game puts on it
};
struct Moment {
    const char* name;
    long long frames;
    const char* script;
    std::vector<Checked> elements;
};
void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

using BootPicture::HoldFromTwoSeconds;
using BootPicture::SettingsDuringPlay;

class HudContrast : public testing::TestWithParam<Moment> {};

TEST_P(HudContrast, EveryTextAndIconReachesFourAndAHalfToOneAgainstWhatIsBehindIt) {
    const Moment& m = GetParam();
    const Screenshot::Result r = BootPicture::Take(m.name, m.frames, m.script, Width, Height);
    if (r.code == Screenshot::Result::NoGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << r.message;
    }
    ASSERT_EQ(r.code, Screenshot::Result::Ok) << r.message;
    for (const Checked& c : m.elements) {
        Element e = Find(c.key, c.path);
        ASSERT_TRUE(e.found) << e.path << " is not in its template";
        if (c.look == Look::Rim) {
            std::string error;
            const Rgb rim = HudElements::SpriteRim(c.sprite, e.colour, error);
            ASSERT_TRUE(error.empty()) << error;
            const Rgb around = HudElements::AroundCircle(r.image, e, rim);
            EXPECT_GE(Contrast(rim, around), 4.5f) << e.path << "'s rim " << PictureChecks::Describe(rim)
                                                   << " against " << PictureChecks::Describe(around);
            continue;
        }
        if (c.look == Look::OffState) {
            ASSERT_TRUE(HudElements::MoveToSwitchOffText(c.key, e)) << e.path << " is no switch's state word";
        }
        int counted = 0;
        // With nothing apart from its own colour in its rectangle, it has no contrast at all.
        const Rgb behind = HudElements::Behind(r.image, e, counted);
        EXPECT_GE(Contrast(e.colour, behind), 4.5f)
            << e.path << " against " << PictureChecks::Describe(behind);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevel, HudContrast,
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
                            {"windows/GamePlayWindow", "CurrencyPanel/Amount"},
                            {"windows/GamePlayWindow", "SettingsButton/Icon"},
                            {"windows/GamePlayWindow", "RestartButton/Icon"},
                            {"windows/GamePlayWindow", "CurrencyPanel/Icon", Look::Rim, "ui/CoinIcon"}}},
                    // Held through his first turn: time slows and the prompt says to let go.
                    Moment{"LetGo", 420, HoldFromTwoSeconds, {{"tutorials/TapHandTutorial", "Panel/Text"}}},
                    Moment{"Caught",
                           1200,
                           HoldFromTwoSeconds,
                           {{"windows/GameFailedWindow", "Content/Title"},
                            {"windows/GameFailedWindow", "Content/Detail"},
                            {"windows/GameFailedWindow", "Content/RetryButton/Label"},
                            {"windows/GameFailedWindow", "Content/CurrencyPanel/Amount"},
                            {"windows/GameFailedWindow", "Content/CurrencyPanel/Icon", Look::Rim,
                             "ui/CoinIcon"}}},
                    Moment{"SettingsDuringPlay",
                           240,
                           SettingsDuringPlay,
                           // Vibration is off without a vibrator: its state word stands where
                           // the switch puts it when off, away from its authored rect.
                           {{"popups/SettingsPopUp", "Contents/Title"},
                            {"popups/SettingsPopUp", "Contents/Vibration/Label"},
                            {"popups/SettingsPopUp", "Contents/Vibration/Switch/State", Look::OffState},
                            {"popups/SettingsPopUp", "Contents/Sound/Label"},
                            {"popups/SettingsPopUp", "Contents/Sound/Switch/State"},
                            {"popups/SettingsPopUp", "Contents/Music/Label"},
                            {"popups/SettingsPopUp", "Contents/Music/Switch/State"},
                            {"popups/SettingsPopUp", "Contents/PrivacyPolicy/Label"},
                            {"popups/SettingsPopUp", "Contents/Close/Icon"}}}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

} // namespace HudContrastTest
