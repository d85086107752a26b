// The named blend-shape weights of a deformable mesh, 0 (rest) to 100 (fully applied); the
// renderer reads them when it deforms the mesh.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class BlendShapes : public Component {
public:
    BlendShapes() = default;
    explicit BlendShapes(std::vector<std::string> shapeNames);

    // Replaces the shapes; every weight goes back to 0.
    void SetShapeNames(std::vector<std::string> shapeNames);
    int BlendShapeCount() const { return static_cast<int>(names.size()); }
    const std::string& BlendShapeName(int index) const;
    // -1 when the mesh has no shape of that name.
    int GetBlendShapeIndex(std::string_view name) const;

    // Weights are clamped to 0..100. A bad index or unknown name raises std::out_of_range.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(std::string_view name, float weight);
    float GetBlendShapeWeight(std::string_view name) const;

    const std::vector<float>& Weights() const { return weights; }

private:
    size_t Checked(int index) const;
    size_t Checked(std::string_view name) const;

    std::vector<std::string> names;
    std::vector<float> weights;
};

} // namespace Engine
