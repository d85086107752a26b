// How far in front of the UI camera the screen-space-camera canvases lie: the windows, the touch
// surface and the canvases of the other scenes are placed there, and a point of the gameplay world
// is carried over to the UI at that depth.
#pragma once

namespace BrindleGames {

inline constexpr int UiPlaneDistance = 100;

} // namespace BrindleGames
