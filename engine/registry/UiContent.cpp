/*
 * Describes the UI components to the component registry. Plain members are bound directly, while
 * values the class must react to go through its setters as the content is applied. Image and Text
 * get their common fields from one helper, and Toggle and Slider take their starting state through
 * setters that do not notify. The order of a chain is not the order of application, which follows
 * the field names.
 */
#include "engine/camera/Camera.h"
#include "engine/registry/EngineContent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Engine {

namespace {
// Adds the fields that the graphics have in common and returns the builder for the caller's own. G
// must have members called color and raycastTarget; another graphic type gets both by having its
// registration wrapped in the same way.
template <class G> TypeBuilder<G> GraphicFields(TypeBuilder<G> type) {
    type.Field("color", &G::color).Field("raycastTarget", &G::raycastTarget);
    return type;
}
} // namespace

void RegisterUiContent(ComponentRegistry& components) {
    // Anchors, pivot and size go through the setters so that children keep their anchored positions.
    components.Register<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::SetSizeDelta);

    // The scaler is a record rather than a component, so it is authored nested under a canvas's
    // scaler field and cannot be put on an object by itself.
    components.Record<CanvasScaler>("CanvasScaler")
        .Field("mode", &CanvasScaler::mode,
               {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize},
                {"Expand", CanvasScaleMode::Expand}})
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Range(0, 1)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Check([](const float& f) {
            // Zero is refused along with negative numbers and NaN: 0.5 returns the empty string
            // that means accepted, and 0 returns the error text.
            return f > 0.f ? std::string() : std::string("expected a positive scale factor");
        });
    // By name, planeDistance is applied before renderMode, and worldCamera comes last, whatever
    // the order written here. A setter therefore cannot count on one with a later name having run.
    // The camera is handed over as a plain pointer taken from the reference.
    components.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaler", &Canvas::scaler)
        .Property("renderMode", &Canvas::SetRenderMode,
                  {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                   {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                   {"WorldSpace", RenderMode::WorldSpace}})
        .Property("planeDistance", &Canvas::SetPlaneDistance)
        .Property<Ref<Camera>>("worldCamera", [](Canvas& c, Ref<Camera> camera) { c.SetWorldCamera(camera.Get()); });

    components.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha).Range(0, 1)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    // The helper takes the fresh builder and returns it, so the image's own fields are chained
    // onto the same registration. The names listed for type are the ones content can use; a new
    // ImageType needs an entry here before it can be authored.
    GraphicFields(components.Register<Image>("Image"))
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type,
               {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled},
                {"Filled", ImageType::Filled}})
        .Field("cornerRadius", &Image::cornerRadius).Range(0, 1e6)
        .Field("fillAmount", &Image::fillAmount).Range(0, 1)
        .Field("preserveAspect", &Image::preserveAspect);

    // characterSpacing has no limit here, so negative values pass, while fontSize is held between
    // 0 and 10000. Alignment is authored as one of nine combined names rather than as separate
    // horizontal and vertical fields.
    GraphicFields(components.Register<Text>("Text"))
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize).Range(0, 1e4)
        .Field("characterSpacing", &Text::characterSpacing)
        .Field("alignment", &Text::alignment,
               {{"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top},
                {"TopRight", TextAlignment::TopRight}, {"Left", TextAlignment::Left},
                {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
                {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
                {"BottomRight", TextAlignment::BottomRight}})
        .Field("wordWrap", &Text::wordWrap);

    // Content can set only whether the button is interactable; there is no field for what a press
    // does.
    components.Register<Button>("Button").Field("interactable", &Button::interactable);
    // Listeners are added by code, never authored, so the initial state is set silently.
    components.Register<Toggle>("Toggle")
        .Field("interactable", &Toggle::interactable)
        .Field("graphic", &Toggle::graphic)
        .Property("isOn", &Toggle::SetIsOnWithoutNotify);
    // maxValue and minValue sort ahead of value, so the setter runs with the authored range in
    // place. With a range of 0 to 10 and a value of 7, the 7 is not applied while the default
    // range still stands. Renaming one of these content fields could change that order.
    components.Register<Slider>("Slider")
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property("value", &Slider::SetValueWithoutNotify);

    // Has no authored settings; content only states that the component is present.
    components.Register<SafeAreaPanel>("SafeAreaPanel");
}

} // namespace Engine
