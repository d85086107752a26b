// Text laid out once per text object: its glyph quads are kept until its text, size or layout
// settings change, so that a label that stays the same costs no layout and no allocation a frame.
#pragma once

#include "engine/render/FontAtlas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class TextLayoutCache {
public:
    // The layout of owner's text (owner: the text component's instance id).
    const TextLayout& Get(const FontAtlas& font, uint64_t owner, std::string_view text, float fontSize,
                          float maxWidth = 0.f, float align = 0.f, float spacing = 0.f);
    // Forgets the layouts nobody asked for since the last call; called once a frame.
    void EndFrame();
    void Clear() {
        entries.clear();
        spare.clear();
    }
    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        const FontAtlas* font = nullptr;
        std::string text;
        float fontSize = 0.f, maxWidth = 0.f, align = 0.f, spacing = 0.f;
        TextLayout layout;
        bool used = false;
    };
    using Entries = std::unordered_map<uint64_t, Entry>;
    Entry& EntryFor(uint64_t owner);

    Entries entries;
    // Entries forgotten, kept with their storage for the next texts to come: pop-outs come and
    // go, and each would otherwise cost an entry, a copy of its text and a list of quads.
    std::vector<Entries::node_type> spare;
};

} // namespace Engine
