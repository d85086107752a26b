/*
 * Keeps two parallel arrays, names and weights, in which a shape's position in one is its index in
 * the other. Callers address a shape by index or by name; both routes pass through a Checked
 * overload that yields a valid position or throws before either array is touched.
 */
#include "engine/animation/BlendShapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

BlendShapes::BlendShapes(std::vector<std::string> shapeNames) { SetShapeNames(std::move(shapeNames)); }

void BlendShapes::SetShapeNames(std::vector<std::string> shapeNames) {
    names = std::move(shapeNames);
    // Must follow every change of names: Checked tests against names.size() only, yet its result
    // also indexes weights.
    weights.assign(names.size(), 0.f);
}

size_t BlendShapes::Checked(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
        throw std::out_of_range("Blend shape index " + std::to_string(index) + " is out of range (the mesh has " +
                                std::to_string(names.size()) + ")");
    }
    return static_cast<size_t>(index);
}

size_t BlendShapes::Checked(std::string_view name) const {
    int index = GetBlendShapeIndex(name);
    if (index < 0) {
        throw std::out_of_range("The mesh has no blend shape named \"" + std::string(name) + "\"");
    }
    return static_cast<size_t>(index);
}

const std::string& BlendShapes::BlendShapeName(int index) const { return names[Checked(index)]; }

int BlendShapes::GetBlendShapeIndex(std::string_view name) const {
    // An exact, linear search. If two shapes share a name the first one wins, and the later one
    // can be reached by index only.
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void BlendShapes::SetBlendShapeWeight(int index, float weight) {
    // NaN is caught first because std::clamp would hand it back unchanged. Otherwise 130 is stored
    // as 100 and -5 as 0.
    weights[Checked(index)] = std::isnan(weight) ? 0.f : std::clamp(weight, 0.f, 100.f);
}

float BlendShapes::GetBlendShapeWeight(int index) const { return weights[Checked(index)]; }

void BlendShapes::SetBlendShapeWeight(std::string_view name, float weight) {
    SetBlendShapeWeight(static_cast<int>(Checked(name)), weight);
}

float BlendShapes::GetBlendShapeWeight(std::string_view name) const { return weights[Checked(name)]; }

} // namespace Engine
