// A framebuffer the scene is drawn into when the screen's own will not do: fewer pixels than the
// window has (a quality level's pixel-ratio cap) or multisampled edges (a window's own samples are
// fixed when it opens, before the settings are read). Present resolves the samples and scales the
// picture onto another framebuffer, the window's or a picture's. Needs a current GL ES 3 context.
#pragma once

#include <string>

namespace Engine {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Makes the buffers anew when the size or sample count differs from the last call (samples of
    // 0 or 1: none). False with the reason when the GPU refuses them; the target is then empty.
    bool Resize(int width, int height, int samples, std::string& error);
    // Drawing goes here until another framebuffer is bound.
    void Bind() const;
    // Resolves the samples; returns the single-sample framebuffer holding the picture.
    unsigned Resolve();
    // Resolves, then copies the picture onto framebuffer `to` (0: the window), scaled to its size.
    void Present(unsigned to, int toWidth, int toHeight);

    bool Empty() const { return drawFramebuffer == 0; }
    int Width() const { return width; }
    int Height() const { return height; }
    // The samples the GPU gave, which may be more than were asked.
    int Samples() const { return samples; }

private:
    void Release();

    unsigned drawFramebuffer = 0, colour = 0, depth = 0;
    // The same as drawFramebuffer when there are no samples to resolve.
    unsigned resolvedFramebuffer = 0, resolvedColour = 0;
    int width = 0, height = 0, samples = 0, asked = 0;
};

} // namespace Engine
