/*
 * Walks a canvas's objects depth first and turns their images and texts into clip-space quads.
 * CollectCanvas starts the walk at the root; Visit passes alpha and the parent's rect down, and
 * DrawImage and DrawText work out the quads, which Quad transforms and appends to the mesh. The
 * order of appending is the drawing order, so the order of the walk matters.
 */
#include "engine/render/UiCollector.h"

#include "engine/core/SceneObject.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayoutCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

// One unit is one pixel with the origin at the bottom left: at a width of 1920, x = 960 lands on
// clip 0. The lower limit of 1 avoids a division by zero for a window without area.
Mat4 OverlayViewProjection(float width, float height) {
    return glm::ortho(0.f, std::max(width, 1.f), 0.f, std::max(height, 1.f), -10000.f, 10000.f);
}

namespace {

// The same scale as text anchors: x runs from 0 at the left to 1 at the right, y from 0 at the
// bottom to 1 at the top.
Vec2 AlignmentFraction(TextAlignment a) {
    switch (a) {
    case TextAlignment::TopLeft: return {0.f, 1.f};
    case TextAlignment::Top: return {0.5f, 1.f};
    case TextAlignment::TopRight: return {1.f, 1.f};
    case TextAlignment::Left: return {0.f, 0.5f};
    case TextAlignment::Center: return {0.5f, 0.5f};
    case TextAlignment::Right: return {1.f, 0.5f};
    case TextAlignment::BottomLeft: return {0.f, 0.f};
    case TextAlignment::Bottom: return {0.5f, 0.f};
    case TextAlignment::BottomRight: return {1.f, 0.f};
    }
    return {0.5f, 0.5f};
}

struct UiWalker {
    const UiCollectSettings& settings;
    UiMesh& out;

    // lo and hi bound what is drawn, while centre and half describe the whole element. Keeping
    // them apart lets a partly filled image round its corners by the full rect.
    void Quad(const Mat4& mvp, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Vec4& color, const std::string& texture,
              UiFill fill, Vec2 centre, Vec2 half, float radius) {
        Vec2 p[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        Vec4 clip[4];
        Vec2 local[4];
        for (int i = 0; i < 4; ++i) {
            clip[i] = mvp * Vec4(p[i], 0.f, 1.f);
            local[i] = p[i] - centre;
        }
        Vec2 uv[4] = {{uvLo.x, uvLo.y}, {uvLo.x, uvHi.y}, {uvHi.x, uvHi.y}, {uvHi.x, uvLo.y}};
        out.AddQuad(texture, settings.depthTest, clip, uv, color, local, half, radius, fill);
    }

    void DrawImage(const Image& image, const Rect& r, const Mat4& mvp, float alpha) {
        Vec4 color{image.color.r, image.color.g, image.color.b, image.color.a * alpha};
        if (color.w <= 0.f || r.width <= 0.f || r.height <= 0.f) {
            return;
        }
        Vec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
        Vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        float fill = image.type == ImageType::Filled ? std::clamp(image.fillAmount, 0.f, 1.f) : 1.f;
        if (fill <= 0.f) {
            return;
        }
        // The fill cuts the quad and its u range alike, so the picture is cropped and not
        // squeezed: a 200 wide image at 0.25 is drawn 50 wide with u from 0 to 0.25.
        Vec2 drawnHi{lo.x + (hi.x - lo.x) * fill, hi.y};
        bool sprite = !image.sprite.empty() && settings.hasSprite && settings.hasSprite(image.sprite);
        // A radius above half the shorter side is cut to it: 30 on a 200 by 40 rect becomes 20,
        // which gives round ends.
        float radius = std::min({image.cornerRadius, half.x, half.y});
        // v runs from 1 at the bottom to 0 at the top, so the texture's v = 0 edge is drawn
        // uppermost.
        Quad(mvp, lo, drawnHi, {0.f, 1.f}, {fill, 0.f}, color, sprite ? image.sprite : std::string(),
             sprite ? UiFill::Sprite : UiFill::Shape, centre, half, sprite ? 0.f : radius);
    }

    void DrawText(const Text& text, const Rect& r, const Mat4& mvp, float alpha) {
        const FontAtlas* font = settings.font;
        Vec4 color{text.color.r, text.color.g, text.color.b, text.color.a * alpha};
        if (!font || !font->Ready() || text.text.empty() || color.w <= 0.f) {
            return;
        }
        Vec2 align = AlignmentFraction(text.alignment);
        const float maxWidth = text.wordWrap ? r.width : 0.f;
        // Owns the layout when there is no cache; it must outlive the reference below, which then
        // points to it.
        TextLayout fresh;
        const TextLayout& layout =
            settings.texts
                ? settings.texts->Get(*font, text.InstanceId(), text.text, text.fontSize, maxWidth, align.x,
                                      text.characterSpacing)
                : (fresh = font->Layout(text.text, text.fontSize, maxWidth, align.x, text.characterSpacing));
        float blockWidth = text.wordWrap ? r.width : layout.size.x;
        // Wrapped text takes the full rect width, so only unwrapped text is shifted here: a block
        // 80 wide centred in 200 starts 60 in. The y is the block's top edge: 40 high and centred
        // in 100, it lies 70 above the rect's bottom.
        Vec2 origin{r.x + (r.width - blockWidth) * align.x,
                    r.y + r.height - (r.height - layout.size.y) * (1.f - align.y)};
        for (const GlyphQuad& q : layout.quads) {
            Quad(mvp, q.min + origin, q.max + origin, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, color, "@font",
                 UiFill::Glyph, Vec2(0.f), Vec2(0.f), 0.f);
        }
    }

    // parentRect: the rect of the parent's RectTransform (none: a zero rect), handed down so that
    // no element climbs its parents for it.
    void Visit(const SceneObject& o, float parentAlpha, const Rect& parentRect) {
        if (!o.ActiveInHierarchy()) {
            return;
        }
        float alpha = parentAlpha;
        if (auto* group = o.GetComponent<CanvasGroup>(); group && group->Enabled()) {
            // Nested groups of 0.5 and 0.5 give 0.25; an inner group that ignores its parents
            // starts again at its own 0.5.
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        }
        if (alpha <= 0.f) {
            return; // a hidden window hides its whole subtree
        }
        const RectTransform* rt = o.GetComponent<RectTransform>();
        // An object without a RectTransform draws nothing itself and hands its children a zero
        // rect as their parent's.
        const Rect r = rt ? rt->RectIn(parentRect) : Rect{};
        if (rt) {
            const Mat4 mvp = settings.viewProjection * o.GetTransform().LocalToWorldMatrix();
            for (int i = 0; i < o.ComponentCount(); ++i) {
                Component& c = o.GetComponentAt(i);
                if (!c.Enabled() || c.State().destroyed) {
                    continue;
                }
                if (auto* image = c.As<Image>()) {
                    DrawImage(*image, r, mvp, alpha);
                } else if (auto* text = c.As<Text>()) {
                    DrawText(*text, r, mvp, alpha);
                }
            }
        }
        const Transform& t = o.GetTransform();
        // Children come after the object's own graphics, and later siblings after earlier ones,
        // which puts them on top.
        for (int i = 0; i < t.ChildCount(); ++i) {
            Visit(t.GetChild(i).GetSceneObject(), alpha, r);
        }
    }
};

} // namespace

void CollectCanvas(const Canvas& root, const UiCollectSettings& settings, UiMesh& out) {
    UiWalker walker{settings, out};
    const auto* rect = root.GetComponent<RectTransform>();
    walker.Visit(root.GetSceneObject(), 1.f, rect ? rect->ParentRect() : Rect{});
}

} // namespace Engine
