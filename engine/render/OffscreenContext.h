// A GL ES 3 context with no window (EGL on Mesa's surfaceless platform) drawing into a
// multisampled framebuffer of a chosen size, read back as a picture: screenshots and GPU tests.
#pragma once

#include "engine/render/ImageFile.h"

#include <memory>
#include <string>

namespace Engine {

class OffscreenContext {
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False with the reason when no EGL device can give a GLES 3 context (tests skip then).
    bool Create(int width, int height, std::string& error);
    // Binds the drawing framebuffer; drawing goes there until another is bound.
    void Bind();
    // Resolves and reads what was drawn, rows from the top.
    Image8 Read();
    // The GL renderer string, for reports ("llvmpipe ...").
    std::string RendererName() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace Engine
