/*
 * Keeps one finished layout per owner and redoes it only when an input differs from the last call.
 * Get marks the entry it returns as used; EndFrame drops the unmarked ones and clears the marks
 * for the next frame. Dropped map nodes wait in a spare list, from which EntryFor takes them
 * before it allocates.
 */
#include "engine/render/TextLayoutCache.h"

#include <iterator>

namespace Engine {

const TextLayout& TextLayoutCache::Get(const FontAtlas& font, uint64_t owner, std::string_view text, float fontSize,
                                       float maxWidth, float align, float spacing) {
    Entry& e = EntryFor(owner);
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

TextLayoutCache::Entry& TextLayoutCache::EntryFor(uint64_t owner) {
    if (auto it = entries.find(owner); it != entries.end()) {
        return it->second;
    }
    if (spare.empty()) {
        return entries[owner];
    }
    // A node's key may be changed while it is outside the map, so it moves to another owner
    // without a new allocation.
    Entries::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = owner;
    node.mapped().font = nullptr; // laid out anew, into the storage it has
    return entries.insert(std::move(node)).position->second;
}

void TextLayoutCache::EndFrame() {
    // Enough for every text of a screen; more would only hold memory.
    constexpr size_t MaxSpare = 64;
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->second.used) {
            // Taken first, because extracting or erasing the entry invalidates its iterator.
            auto next = std::next(it);
            if (spare.capacity() < MaxSpare) {
                spare.reserve(MaxSpare);
            }
            if (spare.size() < MaxSpare) {
                spare.push_back(entries.extract(it));
            } else {
                entries.erase(it);
            }
            it = next;
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace Engine
