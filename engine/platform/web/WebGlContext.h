// The canvas's WebGL 2 context. Once created it is current for the rest of the page's life (one
// thread, one canvas), so the renderer's OnRender just issues GL ES 3 calls.
#pragma once

#include <string>

namespace Engine {

struct WebGlOptions {
    bool antialias = true;
    // The renderer may mask UI with the stencil buffer.
    bool stencil = true;
    // Off: the browser may drop the drawing buffer once it is shown, which phones are faster at.
    bool preserveDrawingBuffer = false;
};

class WebGlContext {
public:
    // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE, kept as a plain integer so that this header needs no
    // emscripten include.
    using Handle = int;

    WebGlContext() = default;
    ~WebGlContext();
    WebGlContext(const WebGlContext&) = delete;
    WebGlContext& operator=(const WebGlContext&) = delete;

    // canvas is a CSS selector ("#canvas"). False with the reason when the browser refuses WebGL 2.
    bool Create(const std::string& canvas, const WebGlOptions& options, std::string& error);
    bool IsCreated() const { return handle > 0; }
    Handle GetHandle() const { return handle; }
    bool MakeCurrent();
    // The browser can take the GPU away (a phone under memory pressure); nothing is drawn then.
    bool IsLost() const;

private:
    Handle handle = 0;
};

} // namespace Engine
