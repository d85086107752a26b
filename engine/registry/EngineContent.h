// Makes every engine component, data asset and nested record creatable from content by its C++
// class name ("Image", "RectTransform", "AnimatorControllerAsset"...), with its editor-set fields.
//
// Fields are named as the class members are. Members behind setters are bound through the setter
// (RectTransform's anchors, Canvas's render mode, a path follower's path), so the class reacts as
// it would in code. Fields are applied in the alphabetical order of their names, which the
// bindings rely on where one setter depends on another (Slider: maxValue, minValue, then value).
#pragma once

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace Engine {

// Everything below, in one call; registering twice throws (names are unique).
void RegisterEngineContent(ComponentRegistry& components, AssetRegistry& assets);

// One engine module each, for tools and tests that need only some of them.
void RegisterUiContent(ComponentRegistry& components);
void RegisterCameraContent(ComponentRegistry& components);
void RegisterPhysicsContent(ComponentRegistry& components);
void RegisterSplineContent(ComponentRegistry& components);
void RegisterAnimationContent(ComponentRegistry& components, AssetRegistry& assets);
void RegisterAudioContent(ComponentRegistry& components, AssetRegistry& assets);
void RegisterPoolContent(ComponentRegistry& components);

} // namespace Engine
