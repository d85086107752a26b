/*
 * Creates an off-screen colour and depth target, makes it the place to draw, and copies the result
 * to another framebuffer. Resize must succeed before Bind is of use; after drawing, Present calls
 * Resolve and then blits to the destination. With multisampling there are two framebuffers, the
 * drawn one and a single-sample one. Without it both ids are the same, and that equality is what
 * Release and Resolve test.
 */
#include "engine/render/FrameTarget.h"

#include <GLES3/gl3.h>

namespace Engine {

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    // Equal ids mean one shared framebuffer, which must be deleted once, by the branch below. On
    // an empty target both ids are 0 and neither branch runs, so Resize and the destructor can
    // call this at any time.
    if (resolvedFramebuffer != drawFramebuffer) {
        glDeleteFramebuffers(1, &resolvedFramebuffer);
        glDeleteRenderbuffers(1, &resolvedColour);
    }
    if (drawFramebuffer != 0) {
        glDeleteFramebuffers(1, &drawFramebuffer);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
    }
    drawFramebuffer = colour = depth = resolvedFramebuffer = resolvedColour = 0;
    width = height = samples = asked = 0;
}

namespace {
// Leaves the new framebuffer bound, which the status checks in Resize rely on.
GLuint MakeFramebuffer(GLuint colourBuffer, GLuint depthBuffer) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    if (depthBuffer != 0) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
    return framebuffer;
}

GLuint MakeRenderbuffer(GLenum format, int samples, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return buffer;
}
} // namespace

bool FrameTarget::Resize(int w, int h, int s, std::string& error) {
    // 0 and 1 become one value, so switching between them does not rebuild the buffers.
    if (s <= 1) {
        s = 0;
    }
    // Compares with the count asked for, not the one given: if 3 is asked and the GPU gives 4,
    // comparing with samples would rebuild on every call.
    if (!Empty() && w == width && h == height && s == asked) {
        return true;
    }
    Release();
    if (w < 1 || h < 1) {
        error = "a framebuffer of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    // Earlier errors would be taken for this one's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    colour = MakeRenderbuffer(GL_RGBA8, s, w, h);
    depth = MakeRenderbuffer(GL_DEPTH24_STENCIL8, s, w, h);
    drawFramebuffer = MakeFramebuffer(colour, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (s > 0) {
        resolvedColour = MakeRenderbuffer(GL_RGBA8, 0, w, h);
        resolvedFramebuffer = MakeFramebuffer(resolvedColour, 0);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    } else {
        resolvedFramebuffer = drawFramebuffer;
    }
    const GLenum glError = glGetError();
    if (!complete || glError != GL_NO_ERROR) {
        error = "the GPU refused a framebuffer of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels with " + std::to_string(s) + " samples (GL error " + std::to_string(glError) + ")";
        Release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    width = w;
    height = h;
    // A GPU may give more samples than asked.
    GLint given = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    samples = given;
    asked = s;
    // With samples, the resolve framebuffer was the last one bound, so the drawn one must be bound
    // again.
    Bind();
    return true;
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
}

// Leaves the scissor off and, with samples, the draw binding on the resolve framebuffer; call Bind
// before drawing more.
unsigned FrameTarget::Resolve() {
    // Blits are clipped by the scissor the last camera left on.
    glDisable(GL_SCISSOR_TEST);
    if (resolvedFramebuffer != drawFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer);
        // A resolve cannot scale, nor convert to another format: hence the second step in Present.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    return resolvedFramebuffer;
}

void FrameTarget::Present(unsigned to, int toWidth, int toHeight) {
    // An empty target resolves to id 0, which would read from the window.
    if (Empty()) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolve());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const bool sameSize = toWidth == width && toHeight == height;
    glBlitFramebuffer(0, 0, width, height, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

} // namespace Engine
