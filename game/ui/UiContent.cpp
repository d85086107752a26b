/*
 * Binds the names used in interface content to C++ types and their members. Fields shared by a
 * family of types are added by small templates: WindowFields covers any window, and TutorialFields
 * and FeedbackFields build on it, after which each registration chains the fields of its own type.
 * Enum fields also carry a table of value names, written out for the render mode and generated by
 * loops for eases and emoji types. Components go to one registry, while the emoji table and the
 * gameplay feedback settings go to the asset registry. The strings are the contract with the data:
 * a member can be renamed freely, but a changed string no longer matches content that uses the old
 * one.
 */
#include "game/ui/UiContent.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/ui/feedback/EmojiFeedback.h"
#include "game/ui/feedback/FeedbackSystem.h"
#include "game/ui/feedback/GameplayFeedback.h"
#include "game/ui/feedback/TextFeedback.h"
#include "game/ui/hud/PickupPop.h"
#include "game/ui/hud/RulesHud.h"
#include "game/ui/popups/PopUpSystem.h"
#include "game/ui/popups/SettingsPanel.h"
#include "game/ui/popups/SettingsPopUp.h"
#include "game/ui/popups/ToggleSwitch.h"
#include "game/ui/screens/LevelPanel.h"
#include "game/ui/screens/OutcomeWords.h"
#include "game/ui/screens/PlayButton.h"
#include "game/ui/screens/RestartButton.h"
#include "game/ui/screens/ScreenBeat.h"
#include "game/ui/screens/ScreenWindows.h"
#include "game/ui/screens/StaticMainCanvas.h"
#include "game/ui/screens/ToastMessageWindow.h"
#include "game/ui/tutorials/EightSlideHandTutorial.h"
#include "game/ui/tutorials/SwipeHandTutorial.h"
#include "game/ui/tutorials/TapHandTutorial.h"
#include "game/ui/tutorials/TurnTutorial.h"
#include "game/ui/tutorials/TutorialSystem.h"
#include "game/ui/windows/LoadingWindow.h"
#include "game/ui/windows/NonMainSceneCanvas.h"
#include "game/ui/windows/WindowSystem.h"

namespace BrindleGames {

namespace {

using namespace Windows;
using namespace Windows::MainUISystem;
using namespace Tutorial;

// Works for any W that has the two window members, and hands the builder back so that the caller
// can go on adding fields of W itself.
template <class W> Engine::TypeBuilder<W> WindowFields(Engine::TypeBuilder<W> type) {
    // This list is written by hand, so a render mode added to the enum has no name in content
    // until it is added here too.
    type.Field("cameraRenderMode", &W::cameraRenderMode,
               {{"ScreenSpaceOverlay", Engine::RenderMode::ScreenSpaceOverlay},
                {"ScreenSpaceCamera", Engine::RenderMode::ScreenSpaceCamera},
                {"WorldSpace", Engine::RenderMode::WorldSpace}})
        .Field("blockerObject", &W::blockerObject);
    return type;
}

// Adds the window fields first, then those the hand tutorials share. T must have every member
// named below, which is why TurnTutorial, registered with fields of its own, does not pass through
// here.
template <class T> Engine::TypeBuilder<T> TutorialFields(Engine::TypeBuilder<T> type) {
    Engine::EnumNames<Engine::Ease> eases;
    // Casting the index relies on the eases being numbered from 0 without gaps: a count of 4 would
    // visit the values 0 to 3. A new ease is picked up here once EaseCount and EaseName cover it.
    for (int i = 0; i < Engine::EaseCount; ++i) {
        auto e = static_cast<Engine::Ease>(i);
        eases.push_back({std::string(Engine::EaseName(e)), e});
    }
    // The chain starts from a copy of the builder, and its result is dropped. Each Range bounds
    // the Field just before it, so duration stays at 0.01 or more while delayBetweenLoops may be
    // 0, for no pause between loops.
    WindowFields(type)
        .Field("handImage", &T::handImage)
        .Field("handRectTransform", &T::handRectTransform)
        .Field("textRectTransform", &T::textRectTransform)
        .Field("text", &T::text)
        .Field("duration", &T::duration)
        .Range(0.01, 1e3)
        .Field("delayBetweenLoops", &T::delayBetweenLoops)
        .Range(0, 1e3)
        .Field("ease", &T::ease, std::move(eases));
    // Returns the builder as it was passed in, not the end of the chain above. This works only
    // because copies of a builder add to the same registration; a builder that held its own field
    // list would lose everything added above.
    return type;
}

// The counterpart of TutorialFields for the pop-outs derived from BaseFeedback, with the same
// reliance on builder copies sharing one registration.
template <class T> Engine::TypeBuilder<T> FeedbackFields(Engine::TypeBuilder<T> type) {
    // The lower bound on duration keeps it above zero, and the default of 0.25 lies well inside.
    // The angle may be negative, so a wobble can start the other way, and a rotationRepeat of 0 is
    // accepted. The appear positions are not among these fields; code sets appearPosition through
    // SetAppearPosition.
    WindowFields(type)
        .Field("content", &T::content)
        .Field("duration", &T::duration)
        .Range(0.01, 100)
        .Field("scale", &T::scale)
        .Range(0, 100)
        .Field("rotationAngle", &T::rotationAngle)
        .Range(-360, 360)
        .Field("rotationRepeat", &T::rotationRepeat)
        .Range(0, 100)
        .Field("disappearAncOffset", &T::disappearAncOffset)
        .Field("hasFadeOffDisappear", &T::hasFadeOffDisappear);
    return type;
}

// Builds the name table afresh on each call. Both the emoji records and the gameplay feedback
// settings use it, so an emoji type is spelled the same way in either place.
Engine::EnumNames<Feedback::EmojiType> EmojiNames() {
    Engine::EnumNames<Feedback::EmojiType> names;
    // As with the eases, the values must run from 0 to EmojiTypeCount - 1 without gaps, or the
    // cast would give values that are not emoji types.
    for (int i = 0; i < Feedback::EmojiTypeCount; ++i) {
        auto type = static_cast<Feedback::EmojiType>(i);
        names.push_back({std::string(Feedback::EmojiTypeName(type)), type});
    }
    return names;
}

} // namespace

// Both registries are filled in one pass. A new component or asset type of the interface needs its
// own entry here before content can refer to it by name.
void RegisterUiContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    components.Register<WindowSystem>("WindowSystem")
        .Field("windowTemplates", &WindowSystem::windowTemplates);
    WindowFields(components.Register<LoadingWindow>("LoadingWindow"));
    // Registered without WindowFields, so content cannot set a render mode or blocker object on
    // it.
    components.Register<NonMainSceneCanvas>("NonMainSceneCanvas");

    WindowFields(components.Register<MainMenuWindow>("MainMenuWindow"));
    WindowFields(components.Register<GamePlayWindow>("GamePlayWindow"));
    // WindowFields returns the builder for GameWonWindow, so the button is added to the same
    // registration as the shared window fields.
    WindowFields(components.Register<GameWonWindow>("GameWonWindow"))
        .Field("nextButton", &GameWonWindow::nextButton);
    WindowFields(components.Register<GameFailedWindow>("GameFailedWindow"))
        .Field("retryButton", &GameFailedWindow::retryButton);
    WindowFields(components.Register<StaticMainCanvas>("StaticMainCanvas"));
    WindowFields(components.Register<ToastMessageWindow>("ToastMessageWindow"))
        .Field("textCanvasGroup", &ToastMessageWindow::textCanvasGroup)
        .Field("textPanelRectTransform", &ToastMessageWindow::textPanelRectTransform)
        .Field("toastText", &ToastMessageWindow::toastText);
    components.Register<GamePlay::UI::LevelPanel>("LevelPanel")
        .Field("levelText", &GamePlay::UI::LevelPanel::levelText);
    // A type without editor-set fields is still registered, because the name alone is what lets
    // content place it.
    components.Register<GamePlay::UI::PlayButton>("PlayButton");
    components.Register<LevelOutcome>("LevelOutcome");
    components.Register<OutcomeWords>("OutcomeWords")
        .Field("title", &OutcomeWords::title)
        .Field("detail", &OutcomeWords::detail)
        .Field("caughtTitle", &OutcomeWords::caughtTitle)
        .Field("caughtDetail", &OutcomeWords::caughtDetail)
        .Field("girlTitle", &OutcomeWords::girlTitle)
        .Field("girlDetail", &OutcomeWords::girlDetail);
    components.Register<WonWords>("WonWords")
        .Field("title", &WonWords::title)
        .Field("level", &WonWords::level)
        .Field("topTitle", &WonWords::topTitle)
        .Field("shortTitle", &WonWords::shortTitle)
        .Field("noStairsTitle", &WonWords::noStairsTitle)
        .Field("levelFormat", &WonWords::levelFormat);
    // The beat may be 0, which leaves no wait, but the fade has to last at least 0.01 seconds.
    components.Register<ScreenBeat>("ScreenBeat")
        .Field("beatSeconds", &ScreenBeat::beatSeconds)
        .Range(0, 10)
        .Field("fadeSeconds", &ScreenBeat::fadeSeconds)
        .Range(0.01, 10);
    components.Register<RestartButton>("RestartButton");

    components.Register<TutorialSystem>("TutorialSystem")
        .Field("handTutorialTemplates", &TutorialSystem::handTutorialTemplates);
    TutorialFields(components.Register<SwipeHandTutorial>("SwipeHandTutorial"))
        .Field("rightTo", &SwipeHandTutorial::rightTo)
        .Field("leftTo", &SwipeHandTutorial::leftTo);
    TutorialFields(components.Register<TapHandTutorial>("TapHandTutorial"))
        .Field("tapRectTransform", &TapHandTutorial::tapRectTransform)
        .Field("tapImage", &TapHandTutorial::tapImage);
    // Has no fields beyond the shared ones, so the helper's result is not used further.
    TutorialFields(components.Register<EightSlideHandTutorial>("EightSlideHandTutorial"));
    // A slowTimeScale of 1 leaves time at full speed; the lower bound of 0.05 keeps it from
    // reaching 0, where scaled time would stand still.
    components.Register<TurnTutorial>("TurnTutorial")
        .Field("levelNumbers", &TurnTutorial::levelNumbers)
        .Field("turnsToTeach", &TurnTutorial::turnsToTeach)
        .Range(0, 100)
        .Field("slowTimeScale", &TurnTutorial::slowTimeScale)
        .Range(0.05, 1)
        .Field("letGoText", &TurnTutorial::letGoText)
        .Field("waitText", &TurnTutorial::waitText);

    using namespace PopUp;
    // The using directive above applies from its own place to the end of the function, so a
    // registration moved ahead of it may no longer find its type.
    components.Register<PopUpSystem>("PopUpSystem").Field("popupTemplates", &PopUpSystem::popupTemplates);
    WindowFields(components.Register<SettingsPopUp>("SettingsPopUp"))
        .Field("vibrationToggle", &SettingsPopUp::vibrationToggle)
        .Field("soundToggle", &SettingsPopUp::soundToggle)
        .Field("musicToggle", &SettingsPopUp::musicToggle)
        .Field("privacyPolicyButton", &SettingsPopUp::privacyPolicyButton)
        .Field("closeButton", &SettingsPopUp::closeButton)
        .Field("pausesPlay", &SettingsPopUp::pausesPlay);
    components.Register<Settings::SettingsPanel>("SettingsPanel");
    // Position, colour, text and text position come in on and off pairs, so a new state-dependent
    // property needs two entries here.
    components.Register<ToggleSwitch>("ToggleSwitch")
        .Field("toggle", &ToggleSwitch::toggle)
        .Field("knob", &ToggleSwitch::knob)
        .Field("track", &ToggleSwitch::track)
        .Field("stateText", &ToggleSwitch::stateText)
        .Field("onPosition", &ToggleSwitch::onPosition)
        .Field("offPosition", &ToggleSwitch::offPosition)
        .Field("onColor", &ToggleSwitch::onColor)
        .Field("offColor", &ToggleSwitch::offColor)
        .Field("onText", &ToggleSwitch::onText)
        .Field("offText", &ToggleSwitch::offText)
        .Field("onTextPosition", &ToggleSwitch::onTextPosition)
        .Field("offTextPosition", &ToggleSwitch::offTextPosition);

    using namespace Feedback;
    components.Register<FeedbackSystem>("FeedbackSystem")
        .Field("feedbackTemplates", &FeedbackSystem::feedbackTemplates);
    // The shared pop-out fields come first, then the one that only the text variant has.
    FeedbackFields(components.Register<TextFeedback>("TextFeedback"))
        .Field("textMesh", &TextFeedback::textMesh);
    FeedbackFields(components.Register<EmojiFeedback>("EmojiFeedback"))
        .Field("image", &EmojiFeedback::image)
        .Field("emojiSpriteData", &EmojiFeedback::emojiSpriteData)
        .Field("faceText", &EmojiFeedback::faceText);
    // Describes the entries of the emojiDetails list registered next. It is a record and not an
    // asset, so an entry is written inside the EmojiSpriteData asset that holds it.
    assets.Record<EmojiDetail>("EmojiDetail")
        .Field("emojiSprite", &EmojiDetail::emojiSprite)
        .Field("type", &EmojiDetail::type, EmojiNames())
        .Field("tint", &EmojiDetail::tint)
        .Field("face", &EmojiDetail::face);
    assets.Register<EmojiSpriteData>("EmojiSpriteData").Field("emojiDetails", &EmojiSpriteData::emojiDetails);
    // An asset rather than a component; GameplayFeedback below reaches it through its settings
    // field. The emojiTypes field takes the same names as the type of an EmojiDetail.
    assets.Register<GameplayFeedbackSettings>("GameplayFeedbackSettings")
        .Field("praiseOnGirlDismissed", &GameplayFeedbackSettings::praiseOnGirlDismissed)
        .Field("praiseWords", &GameplayFeedbackSettings::praiseWords)
        .Field("praiseColor", &GameplayFeedbackSettings::praiseColor)
        .Field("praiseOffset", &GameplayFeedbackSettings::praiseOffset)
        .Field("emojiOnSuspectMissed", &GameplayFeedbackSettings::emojiOnSuspectMissed)
        .Field("emojiTypes", &GameplayFeedbackSettings::emojiTypes, EmojiNames())
        .Field("emojiOffset", &GameplayFeedbackSettings::emojiOffset);
    components.Register<GameplayFeedback>("GameplayFeedback").Field("settings", &GameplayFeedback::settings);
    components.Register<Hud::HealthPipRow>("HealthPipRow").Field("spacing", &Hud::HealthPipRow::spacing);
    // A counterPunch of 1 is the lowest allowed, so the punch can enlarge the counter up to three
    // times but not shrink it, and counterPunchSeconds may be 0.
    components.Register<Hud::RulesHud>("RulesHud")
        .Field("bagCounter", &Hud::RulesHud::bagCounter)
        .Field("bagCountText", &Hud::RulesHud::bagCountText)
        .Field("bagCountFormat", &Hud::RulesHud::bagCountFormat)
        .Field("noBagsWarning", &Hud::RulesHud::noBagsWarning)
        .Field("counterOffset", &Hud::RulesHud::counterOffset)
        .Field("warningOffset", &Hud::RulesHud::warningOffset)
        .Field("pipWorldOffset", &Hud::RulesHud::pipWorldOffset)
        .Field("pipOffset", &Hud::RulesHud::pipOffset)
        .Field("counterPunch", &Hud::RulesHud::counterPunch)
        .Range(1, 3)
        .Field("counterPunchSeconds", &Hud::RulesHud::counterPunchSeconds)
        .Range(0, 2);
    components.Register<Hud::PickupPop>("PickupPop")
        .Field("text", &Hud::PickupPop::text)
        .Field("color", &Hud::PickupPop::color)
        .Field("offset", &Hud::PickupPop::offset);
}

} // namespace BrindleGames
