// The visible UI elements: what the renderer draws for a RectTransform and what pointers hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace Engine {

class RectTransform;

// Base of everything drawn in a canvas; a raycast target receives pointers over its rect.
class Graphic : public Component {
public:
    Graphic() { TrackAs<Graphic>(); }
    Color color = Color::White();
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    RectTransform* GetRectTransform() const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };

// A sprite (by asset key; empty draws a plain rectangle of the colour) in its rect.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    // Radius of the rounded corners in canvas units, for plain rectangles drawn by the renderer.
    float cornerRadius = 0.f;
    // For Filled images: the share drawn, left to right.
    float fillAmount = 1.f;
    bool preserveAspect = false;
};

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A text label laid out in its rect.
class Text : public Graphic {
public:
    std::string text;
    // Font asset key; empty uses the default font.
    std::string font;
    float fontSize = 36.f;
    // Extra space between characters, in hundredths of an em (as type designers give tracking).
    float characterSpacing = 0.f;
    TextAlignment alignment = TextAlignment::Center;
    bool wordWrap = true;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
};

} // namespace Engine
