// How many pixels a window or canvas draws. Phones and HiDPI screens have two to four pixels per
// point; a quality level caps that ratio, and past the cap the picture is drawn smaller and scaled
// up to the screen, which saves most of a frame's fill cost on a dense screen.
#pragma once

namespace Engine {

struct DrawingSize {
    int width = 1;
    int height = 1;
    // Drawn pixels per point: what the engine's screen reports and pointers are converted with.
    float pixelRatio = 1.f;
};

// A surface of pointsWidth x pointsHeight points (window points, CSS pixels) on a screen with
// deviceRatio pixels per point, drawn at no more than maxRatio pixels per point. A device ratio
// that is not a positive number counts as 1, a cap that is not one as no cap; no ratio goes below
// a quarter, and no side below one pixel or above what a GPU can hold.
DrawingSize DrawingSizeFor(double pointsWidth, double pointsHeight, double deviceRatio, double maxRatio);

} // namespace Engine
