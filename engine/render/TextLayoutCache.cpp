#include "engine/render/TextLayoutCache.h"

namespace Engine {

const TextLayout& TextLayoutCache::Get(const FontAtlas& font, uint64_t owner, std::string_view text, float fontSize,
                                       float maxWidth, float align, float spacing) {
    Entry& e = entries[owner];
    e.used = true;
    if (e.font != &font || e.text != text || e.fontSize != fontSize || e.maxWidth != maxWidth || e.align != align ||
        e.spacing != spacing) {
        e.font = &font;
        e.text.assign(text);
        e.fontSize = fontSize;
        e.maxWidth = maxWidth;
        e.align = align;
        e.spacing = spacing;
        font.LayoutInto(e.layout, text, fontSize, maxWidth, align, spacing);
    }
    return e.layout;
}

void TextLayoutCache::EndFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->second.used) {
            it = entries.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace Engine
