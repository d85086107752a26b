#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace Engine {

struct OffscreenContext::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint msaa = 0, resolved = 0;
    GLuint colour = 0, depth = 0, resolvedColour = 0;
    int width = 0, height = 0;
};

OffscreenContext::OffscreenContext() = default;

OffscreenContext::~OffscreenContext() {
    if (!state) {
        return;
    }
    if (state->context != EGL_NO_CONTEXT) {
        glDeleteFramebuffers(1, &state->msaa);
        glDeleteFramebuffers(1, &state->resolved);
        glDeleteRenderbuffers(1, &state->colour);
        glDeleteRenderbuffers(1, &state->depth);
        glDeleteRenderbuffers(1, &state->resolvedColour);
        eglMakeCurrent(state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(state->display, state->context);
    }
    if (state->display != EGL_NO_DISPLAY) {
        eglTerminate(state->display);
    }
}

bool OffscreenContext::Create(int width, int height, std::string& error) {
    state = std::make_unique<State>();
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay) {
        state->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (state->display == EGL_NO_DISPLAY) {
        error = "EGL: no surfaceless platform display (EGL_MESA_platform_surfaceless missing)";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(state->display, &major, &minor)) {
        state->display = EGL_NO_DISPLAY;
        error = "EGL: eglInitialize failed";
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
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
    state->width = width;
    state->height = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const GLsizei samples = maxSamples >= 4 ? 4 : 0;
    glGenRenderbuffers(1, &state->colour);
    glBindRenderbuffer(GL_RENDERBUFFER, state->colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &state->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, state->depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &state->msaa);
    glBindFramebuffer(GL_FRAMEBUFFER, state->msaa);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, state->colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, state->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "GL: the offscreen framebuffer is incomplete";
        return false;
    }
    glGenRenderbuffers(1, &state->resolvedColour);
    glBindRenderbuffer(GL_RENDERBUFFER, state->resolvedColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &state->resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, state->resolved);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, state->resolvedColour);
    Bind();
    return true;
}

void OffscreenContext::Bind() { glBindFramebuffer(GL_FRAMEBUFFER, state->msaa); }

Image8 OffscreenContext::Read() {
    Image8 image;
    image.width = state->width;
    image.height = state->height;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state->msaa);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state->resolved);
    glBlitFramebuffer(0, 0, image.width, image.height, 0, 0, image.width, image.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state->resolved);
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
