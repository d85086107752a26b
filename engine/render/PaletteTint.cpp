/*
 * Picks a palette index by hashing the ground position, steps past colours taken nearby and writes
 * the result to the renderers of the listed parts. OnEnable only marks the choice as pending and
 * LateUpdate makes it, so a position set between the two is the one that counts. Both the choice
 * by place and the copy from another tint end in Apply, which clears the mark.
 */
#include "engine/render/PaletteTint.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <cstdint>

namespace Engine {

// Positions are rounded to the nearest cell: with cells of 0.05, x = 0.98 and x = 1.02 (19.6 and
// 20.4 cells) both become 20. An empty palette gives -1.
int PaletteTint::IndexFor(Vec3 position, float cellSize, int colorCount) {
    if (colorCount <= 0) {
        return -1;
    }
    const float cell = cellSize > 0.f ? cellSize : 0.05f;
    // Goes through a signed integer so that negative coordinates convert too. The hash then stays
    // unsigned, where overflow wraps by definition.
    auto q = [cell](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v / cell))); };
    // Height is left out: a prop lifted off its spot is still the prop of that spot.
    uint32_t h = q(position.x) * 73856093u ^ q(position.z) * 19349663u;
    // The finaliser of MurmurHash3: neighbouring places end up far apart.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return static_cast<int>(h % static_cast<uint32_t>(colorCount));
}

void PaletteTint::OnEnable() {
    pending = true;
}

void PaletteTint::LateUpdate() {
    if (!pending) {
        return;
    }
    const int count = static_cast<int>(colors.size());
    const Vec3 at = GetTransform().Position();
    int index = IndexFor(at, cellSize, count);
    if (index >= 0 && neighbourRadius > 0.f) {
        // Once per prop as it is placed, never per frame: the scene search is affordable here.
        std::vector<const PaletteTint*> near;
        // Only props that already have a colour and whose palette is the same size count, because
        // bare indexes are compared.
        for (const PaletteTint* other : GetEngine().FindAllOfType<PaletteTint>()) {
            const Vec3 d = other->GetTransform().Position() - at;
            if (other != this && other->current >= 0 && other->colors.size() == colors.size() &&
                d.x * d.x + d.z * d.z < neighbourRadius * neighbourRadius) {
                near.push_back(other);
            }
        }
        // With 3 colours and a start at 2, the order is 2, 0, 1. If all are taken, the last step
        // comes back to 2, so the colour chosen by place stands.
        for (int tries = 0; tries < count; ++tries) {
            bool taken = false;
            for (const PaletteTint* other : near) {
                taken = taken || other->current == index;
            }
            if (!taken) {
                break;
            }
            index = (index + 1) % count;
        }
    }
    Apply(index);
}

// Call this after the object is enabled: a later OnEnable sets pending again, and LateUpdate would
// then choose by place.
void PaletteTint::TakeColourOf(const PaletteTint& other) {
    Apply(other.current >= 0
              ? other.current
              : IndexFor(other.GetTransform().Position(), cellSize, static_cast<int>(colors.size())));
}

void PaletteTint::CopyColour(const SceneObject& from, SceneObject& to) {
    const auto* source = from.GetComponent<PaletteTint>();
    auto* target = to.GetComponent<PaletteTint>();
    if (source && target) {
        target->TakeColourOf(*source);
    }
}

void PaletteTint::Apply(int index) {
    pending = false;
    if (index < 0 || colors.empty()) {
        return;
    }
    // An index copied from a larger palette is wrapped: 5 in a palette of 3 becomes 2.
    current = index % static_cast<int>(colors.size());
    for (const std::string& path : parts) {
        Transform* t = path.empty() ? &GetTransform() : GetTransform().Find(path);
        if (!t) {
            continue;
        }
        renderers.clear();
        t->GetSceneObject().GetComponents<MeshRenderer>(renderers);
        for (MeshRenderer* r : renderers) {
            r->color = colors[static_cast<size_t>(current)];
        }
    }
}

} // namespace Engine
