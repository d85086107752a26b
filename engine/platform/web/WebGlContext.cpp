/*
 * Owns one WebGL context handle: Create obtains it and makes it current, and the destructor gives
 * it back. A handle of zero or less means there is no context, and the other methods test for
 * that.
 */
#include "engine/platform/web/WebGlContext.h"

#include <emscripten/html5.h>

namespace Engine {

WebGlContext::~WebGlContext() {
    if (handle > 0) {
        emscripten_webgl_destroy_context(handle);
    }
}

bool WebGlContext::Create(const std::string& canvas, const WebGlOptions& options, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    // Fills in the defaults first, so attributes not set below still hold valid values.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = options.stencil ? EM_TRUE : EM_FALSE;
    attributes.antialias = options.antialias ? EM_TRUE : EM_FALSE;
    attributes.preserveDrawingBuffer = options.preserveDrawingBuffer ? EM_TRUE : EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE created =
        emscripten_webgl_create_context(canvas.c_str(), &attributes);
    if (created <= 0) {
        error = "this browser gave no WebGL 2 context for '" + canvas + "' (error " +
                std::to_string(created) + ")";
        return false;
    }
    // Stored before MakeCurrent, which reads it. If that call then fails, the destructor still
    // destroys the context.
    handle = created;
    if (!MakeCurrent()) {
        error = "the WebGL 2 context of '" + canvas + "' could not be made current";
        return false;
    }
    return true;
}

bool WebGlContext::MakeCurrent() {
    return handle > 0 && emscripten_webgl_make_context_current(handle) == EMSCRIPTEN_RESULT_SUCCESS;
}

// Also true before a successful Create, so a caller needs only this one test before drawing.
bool WebGlContext::IsLost() const {
    return handle <= 0 || emscripten_is_webgl_context_lost(handle);
}

} // namespace Engine
