/*
 * Finds the rect transform by a component lookup on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

} // namespace Engine
