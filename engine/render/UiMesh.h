// Screen-ready 2D geometry: the UI pass and world text fill it with clip-space vertices, grouped
// into commands by texture so that a whole canvas draws in a call or two.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Engine {

enum class UiFill : int { Shape = 0, Glyph = 1, Sprite = 2 };

struct UiVertex {
    Vec4 clip{0.f};
    Vec2 uv{0.f};
    Vec4 color{1.f};
    // Position relative to the rect centre and the rect's half size, in the element's units, for
    // the rounded-corner distance in the shader.
    Vec4 rect{0.f};
    float radius = 0.f;
    float fill = 0.f; // UiFill
};

struct UiCommand {
    // "" none, "@font" the font atlas, otherwise a sprite key.
    std::string texture;
    int firstVertex = 0;
    int vertexCount = 0;
    bool depthTest = false;
};

struct UiMesh {
    std::vector<UiVertex> vertices; // triangles, six per quad
    std::vector<UiCommand> commands;

    void Clear() {
        vertices.clear();
        commands.clear();
    }
    // Appends a quad given its four corners (bottom-left, top-left, top-right, bottom-right).
    void AddQuad(const std::string& texture, bool depthTest, const Vec4 (&clip)[4], const Vec2 (&uv)[4],
                 const Vec4& color, const Vec2 (&local)[4], Vec2 halfSize, float radius, UiFill fill);
    int DrawCalls() const { return static_cast<int>(commands.size()); }
};

} // namespace Engine
