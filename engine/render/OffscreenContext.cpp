/*
 * Brings up EGL without a window, makes an OpenGL ES 3 context current and draws into a
 * framebuffer object it owns. Create must succeed before Bind or Read, since both go straight to
 * the target it makes. Each failing step fills error and returns at once, leaving what was already
 * made in State for the destructor to release. Read leaves the drawing framebuffer bound again, so
 * drawing and reading can alternate.
 */
#include "engine/render/OffscreenContext.h"

#include "engine/render/FrameTarget.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <cstring>
#include <optional>

namespace Engine {

struct OffscreenContext::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Made once the context is current, and gone before it is destroyed.
    std::optional<FrameTarget> target;
};

OffscreenContext::OffscreenContext() = default;

// Teardown runs in reverse order of creation, and each handle is tested because Create may have
// stopped halfway.
OffscreenContext::~OffscreenContext() {
    if (!state) {
        return;
    }
    // The target goes while the context is still there, as its GL objects can only be deleted
    // through a current context.
    state->target.reset();
    if (state->context != EGL_NO_CONTEXT) {
        // A context that is still current is only marked for deletion by eglDestroyContext, so it
        // is released first.
        eglMakeCurrent(state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(state->display, state->context);
    }
    if (state->display != EGL_NO_DISPLAY) {
        eglTerminate(state->display);
    }
}

bool OffscreenContext::Create(int width, int height, std::string& error) {
    state = std::make_unique<State>();
    // Querying with no display gives the client extensions, which can be read before any display
    // exists. The result is null where EGL lacks that query, hence the null test below.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        getPlatformDisplay) {
        state->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (state->display == EGL_NO_DISPLAY) {
        error = "EGL: no surfaceless platform display (EGL_MESA_platform_surfaceless missing)";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(state->display, &major, &minor)) {
        // Cleared so that the destructor does not terminate a display that never initialised.
        state->display = EGL_NO_DISPLAY;
        error = "EGL: eglInitialize failed";
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with zero matches, so count is checked as well. The second try drops
    // the colour sizes and the pbuffer bit, which is enough because drawing goes to a framebuffer
    // object and not to an EGL surface.
    if (!eglChooseConfig(state->display, configAttributes, &config, 1, &count) || count == 0) {
        const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        if (!eglChooseConfig(state->display, anyConfig, &config, 1, &count) || count == 0) {
            error = "EGL: no config for OpenGL ES 3";
            return false;
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    state->context = eglCreateContext(state->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (state->context == EGL_NO_CONTEXT) {
        error = "EGL: cannot create an OpenGL ES 3 context";
        return false;
    }
    if (!eglMakeCurrent(state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, state->context)) {
        error = "EGL: cannot make the context current without a surface";
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    state->target.emplace();
    // Four samples or none: a limit of 4 or 16 gives 4, a limit of 2 gives 0.
    if (!state->target->Resize(width, height, maxSamples >= 4 ? 4 : 0, error)) {
        error = "GL: " + error;
        return false;
    }
    return true;
}

void OffscreenContext::Bind() {
    state->target->Bind();
}

Image8 OffscreenContext::Read() {
    Image8 image;
    image.width = state->target->Width();
    image.height = state->target->Height();
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    // The pixels come from the framebuffer that Resolve() names, as glReadPixels cannot read a
    // multisampled one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state->target->Resolve());
    // Keeps rows free of padding to match the buffer size above: at alignment 8, a row 3 pixels
    // wide would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    FlipRows(image);
    Bind();
    return image;
}

std::string OffscreenContext::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace Engine
