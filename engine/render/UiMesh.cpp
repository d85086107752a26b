/*
 * Appends quads as plain triangles and extends the last draw command as long as texture and depth
 * test stay the same.
 */
#include "engine/render/UiMesh.h"

namespace Engine {

void UiMesh::AddQuad(const std::string& texture, bool depthTest, const Vec4 (&clip)[4], const Vec2 (&uv)[4],
                     const Vec4& color, const Vec2 (&local)[4], Vec2 halfSize, float radius, UiFill fill) {
    // Only the last command is compared, since joining an earlier one would change the drawing
    // order: textures A, B, A need three commands.
    if (commands.empty() || commands.back().texture != texture || commands.back().depthTest != depthTest) {
        commands.push_back({texture, static_cast<int>(vertices.size()), 0, depthTest});
    }
    static constexpr int corners[6] = {0, 1, 2, 0, 2, 3};
    for (int c : corners) {
        UiVertex v;
        v.clip = clip[c];
        v.uv = uv[c];
        v.color = color;
        v.rect = {local[c].x, local[c].y, halfSize.x, halfSize.y};
        v.radius = radius;
        v.fill = static_cast<float>(fill);
        vertices.push_back(v);
    }
    commands.back().vertexCount += 6;
}

} // namespace Engine
