/*
 * Draws instanced meshes and UI triangles through OpenGL ES, keeping GPU copies of meshes and
 * textures between frames. Initialize must succeed before drawing; a frame then runs BeginFrame,
 * BeginCamera for a view, and DrawQueue or DrawUi into it. DrawQueue sends the whole queue's
 * instances to one buffer, then gets each batch's mesh from Upload and its texture from
 * TextureFor. DrawUi shares the texture cache but has its own program, buffer and vertex array.
 * Attribute locations in the shaders must match the numbers used when the pointers are set.
 */
#include "engine/render/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/ImageFile.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstddef>

namespace Engine {

namespace {

// Locations 0 to 2 advance per vertex and 3 to 7 per instance; Upload and DrawQueue set them by
// number. The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
// 1) the normal (1, 1, 0) becomes (0.5, 1, 0), where the plain matrix would give (2, 1, 0).
const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The light direction points the way the light travels, hence the minus: light (0, -1, 0) on
// normal (0, 1, 0) gives a diffuse of 1. Back faces flip the normal, so a double-sided material is
// lit by the side that is seen. Light scales only rgb and leaves alpha alone.
const char* MeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor * texture(uTexture, vUv);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) { n = -n; }
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        color.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = color;
}
)";

// The fill mode arrives as a float; adding 0.5 before the cast rounds it, so 1.9999 still becomes
// 2.
const char* UiVertexSource = R"(#version 300 es
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;
layout(location = 4) in float aRadius;
layout(location = 5) in float aFill;
out vec2 vUv;
out vec4 vColor;
out vec4 vRect;
out float vRadius;
flat out int vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vRect = aRect;
    vRadius = aRadius;
    vFill = int(aFill + 0.5);
    gl_Position = aClip;
}
)";

// Fill 1 takes the texture's red channel as coverage, fill 2 multiplies by the whole texel, and
// other fills are plain or rounded boxes. For a rounded box, d is the distance to the outline,
// negative inside. With half size (50, 20) and radius 8, the point (50, 0) gives q = (8, -12) and
// d = 8 + 0 - 8 = 0, so half alpha; the corner (50, 20) gives q = (8, 8) and d of about 3.3,
// outside. The floor on aa keeps smoothstep's two edges apart.
const char* UiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vRect;
in float vRadius;
flat in int vFill;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (vFill == 1) {
        color.a *= texture(uTexture, vUv).r;
    } else if (vFill == 2) {
        color *= texture(uTexture, vUv);
    } else if (vRadius > 0.0) {
        vec2 q = abs(vRect.xy) - vRect.zw + vRadius;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
        float aa = max(fwidth(d), 1e-4);
        color.a *= 1.0 - smoothstep(-aa, aa, d);
    }
    if (color.a <= 0.002) { discard; }
    fragColor = color;
}
)";

// GL takes byte offsets into the bound buffer through a pointer parameter.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The fragment shader is compiled only once the vertex shader has succeeded, so error keeps the
// first failure's log.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!v || !f) {
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The texture stays bound on return, which TextureFor relies on to change the wrap mode.
GLuint MakeTexture(int w, int h, GLenum format, const void* pixels, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-byte-per-pixel row 5 wide
    // would be read as 8 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // A mipmap filter on a texture without mip levels would make it incomplete, and it would
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace

// The GPU copy of one MeshCache entry. The version is the one last uploaded, and -1 stands for
// nothing uploaded yet.
struct GlDevice::GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    int version = -1;
};

GlDevice::GlDevice() = default;

GlDevice::~GlDevice() {
    for (auto& m : gpuMeshes) {
        if (m) {
            glDeleteVertexArrays(1, &m->vao);
            glDeleteBuffers(1, &m->vertices);
            glDeleteBuffers(1, &m->indices);
        }
    }
    // One id can sit under several keys, since material textures that fail to load borrow the
    // white one. GL ignores ids that are 0 or already deleted.
    for (auto& [key, t] : textures) {
        glDeleteTextures(1, &t.id);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &uiBuffer);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteProgram(meshProgram);
    glDeleteProgram(uiProgram);
}

bool GlDevice::Initialize(std::string& error) {
    meshProgram = Link(MeshVertex, MeshFragment, error);
    uiProgram = meshProgram ? Link(UiVertexSource, UiFragment, error) : 0;
    if (!uiProgram) {
        return false;
    }
    meshUniforms.viewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
    meshUniforms.lightDirection = glGetUniformLocation(meshProgram, "uLightDirection");
    meshUniforms.lightColor = glGetUniformLocation(meshProgram, "uLightColor");
    meshUniforms.ambient = glGetUniformLocation(meshProgram, "uAmbient");
    meshUniforms.texture = glGetUniformLocation(meshProgram, "uTexture");
    meshUniforms.lit = glGetUniformLocation(meshProgram, "uLit");
    uiTextureUniform = glGetUniformLocation(uiProgram, "uTexture");
    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &uiBuffer);
    glGenVertexArrays(1, &uiVao);
    // The vertex array records uiBuffer with each pointer, so DrawUi need not set them again.
    // Growing the buffer later keeps its id, so the pointers stay valid.
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, clip)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, rect)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, radius)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, fill)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // One white pixel leaves a colour unchanged when multiplied, so untextured drawing needs no
    // shader of its own.
    textures[""] = {MakeTexture(1, 1, GL_RGBA, white, false), true};
    // The blob shadow: white with an alpha that falls off smoothly from the centre.
    const int n = 64;
    // Starts as opaque white; the loop rewrites only the alpha bytes.
    std::vector<uint8_t> blob(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Pixel centres map into -1..1: x = 0 gives about -0.984 and x = 63 about 0.984.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f, dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
            // The clamp keeps the corners clear: d reaches about 1.39 there, where the curve below
            // would climb back to an alpha of about 0.58.
            float d = std::min(1.f, std::sqrt(dx * dx + dy * dy));
            // Runs from 1 at the centre to 0 at the rim; d = 0.5 gives 1 - 0.25 * 2 = 0.5, stored
            // as 128.
            float a = 1.f - d * d * (3.f - 2.f * d);
            blob[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(a * 255.f));
        }
    }
    textures["@blob"] = {MakeTexture(n, n, GL_RGBA, blob.data(), false), true};
    glFrontFace(GL_CW); // the view is left-handed, so outward-wound triangles turn clockwise on screen
    // Culling itself is switched per batch in DrawQueue. The winding set above also decides
    // gl_FrontFacing in the mesh shader.
    glCullFace(GL_BACK);
    return true;
}

// Copies the atlas pixels to the GPU at once, so call it again after the atlas changes. A null or
// unready atlas only removes the previous font texture.
void GlDevice::SetFont(const FontAtlas* atlas) {
    font = atlas;
    auto it = textures.find("@font");
    if (it != textures.end()) {
        glDeleteTextures(1, &it->second.id);
        textures.erase(it);
    }
    if (atlas && atlas->Ready()) {
        textures["@font"] = {MakeTexture(atlas->AtlasWidth(), atlas->AtlasHeight(), GL_RED, atlas->Pixels().data(), false), true};
    }
}

// Loads on the first ask and caches failures too, so a missing file is tried and logged once. The
// cache key leaves out the sprite flag: the first ask for a key decides which path is read.
// Built-in textures are found in the map before any path is built.
const GlDevice::Texture& GlDevice::TextureFor(const std::string& key, bool sprite) {
    auto it = textures.find(key);
    if (it != textures.end()) {
        return it->second;
    }
    Texture t;
    Image8 image;
    std::string error;
    std::string path = contentFolder + (sprite ? "/sprites/" + key + ".png" : "/" + key);
    if (LoadPng(path, image, error)) {
        t.id = MakeTexture(image.width, image.height, GL_RGBA, image.rgba.data(), true);
        t.ok = true;
        if (!sprite) {
            // Material textures tile (floor tiles along a path mesh's running length).
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
    } else if (!sprite) {
        Debug::LogWarning("texture '" + key + "': " + error);
        t.id = textures[""].id;
    } else {
        // Content checks refuse such a key; one that slips through is drawn plain, and said once.
        Debug::LogError("sprite '" + key + "': " + error);
    }
    // References into a std::map survive later insertions, so callers may hold the result.
    return textures[key] = t;
}

// May read the file and upload it, so it needs the context like a draw does; a missing sprite logs
// an error on the first ask.
bool GlDevice::HasSprite(const std::string& key) { return TextureFor(key, true).ok; }

// The id indexes the vector directly, so it must not be negative. Slots are held by pointer, so a
// returned GpuMesh stays in place when the vector grows.
GlDevice::GpuMesh& GlDevice::Upload(const MeshCache& meshes, int id) {
    if (gpuMeshes.size() <= static_cast<size_t>(id)) {
        gpuMeshes.resize(static_cast<size_t>(id) + 1);
    }
    auto& slot = gpuMeshes[static_cast<size_t>(id)];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vertices);
        glGenBuffers(1, &slot->indices);
    }
    GpuMesh& m = *slot;
    // An unchanged version skips the upload; a changed one refills the same buffers.
    if (m.version == meshes.Version(id)) {
        return m;
    }
    const MeshData& data = meshes.Data(id);
    const size_t count = data.positions.size();
    // Interleaved position, normal, uv.
    std::vector<float> interleaved;
    interleaved.reserve(count * 8);
    for (size_t i = 0; i < count; ++i) {
        const Vec3& p = data.positions[i];
        // Missing normals point up and missing uvs are zero, so every vertex still fills its 8
        // floats.
        Vec3 n = i < data.normals.size() ? data.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < data.uvs.size() ? data.uvs[i] : Vec2(0.f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it must be bound while m.vao is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(6 * sizeof(float)));
    // Divisor 1 advances these once per instance. Their pointers are left to DrawQueue, since they
    // differ by batch.
    for (GLuint loc = 3; loc <= 7; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.version = meshes.Version(id);
    return m;
}

void GlDevice::BeginFrame(int width, int height) {
    frameWidth = std::max(1, width);
    frameHeight = std::max(1, height);
    glViewport(0, 0, frameWidth, frameHeight);
    glDisable(GL_SCISSOR_TEST);
}

void GlDevice::BeginCamera(const Rect& r, CameraClearFlags flags, const Color& background) {
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this confines the clear to the
    // camera's rect.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // A depth clear writes nothing while the depth mask is off.
    glDepthMask(GL_TRUE);
    if (flags == CameraClearFlags::SolidColor) {
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (flags == CameraClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

void GlDevice::DrawQueue(const RenderQueue& queue, const MeshCache& meshes, const Mat4& vp, const LightSetup& light) {
    const auto& instances = queue.Instances();
    if (queue.Batches().empty()) {
        return;
    }
    glUseProgram(meshProgram);
    glUniformMatrix4fv(meshUniforms.viewProjection, 1, GL_FALSE, &vp[0][0]);
    glUniform3fv(meshUniforms.lightDirection, 1, &light.direction[0]);
    glUniform3fv(meshUniforms.lightColor, 1, &light.color[0]);
    glUniform3fv(meshUniforms.ambient, 1, &light.ambient[0]);
    glUniform1i(meshUniforms.texture, 0);
    const GLint litLocation = meshUniforms.lit;
    glActiveTexture(GL_TEXTURE0);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(InstanceData);
    // Doubling spares reallocations: 1000 bytes reserve 2000, so a later 1500 fits as it is.
    if (bytes > instanceCapacity) {
        instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (const DrawBatch& b : queue.Batches()) {
        GpuMesh& m = Upload(meshes, b.mesh);
        const Material& mat = *b.material;
        if (b.transparent) {
            glEnable(GL_BLEND);
            // Alpha uses GL_ONE so an opaque target stays opaque: source 0.5 over 1 gives 0.5 +
            // 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Still depth-tested, but not written, so one transparent surface does not hide
            // another drawn after it.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (mat.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        glUniform1i(litLocation, mat.lit ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(mat.texture, false).id);
        glBindVertexArray(m.vao);
        // Upload may have left the mesh's vertex buffer bound, and the pointers below attach to
        // whichever buffer is bound now.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // ES 3.0 has no base-instance draw, so the batch's start goes into the pointers:
        // firstInstance 10 begins ten InstanceData sizes in. The matrix takes four locations, one
        // per column.
        const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(InstanceData);
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  Offset(base + offsetof(InstanceData, model) + c * sizeof(Vec4)));
        }
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), Offset(base + offsetof(InstanceData, color)));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
    }
    // Unbinding keeps later index-buffer bindings from altering the last mesh's vertex array.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void GlDevice::DrawUi(const UiMesh& mesh) {
    if (mesh.commands.empty()) {
        return;
    }
    glUseProgram(uiProgram);
    glUniform1i(uiTextureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    const size_t bytes = mesh.vertices.size() * sizeof(UiVertex);
    if (bytes > uiCapacity) {
        uiCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mesh.vertices.data());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // UI never writes depth, so overlapping commands layer in list order, later over earlier.
    glDepthMask(GL_FALSE);
    for (const UiCommand& c : mesh.commands) {
        if (c.depthTest) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // Names starting with '@' are built-in textures such as "@blob", not files under sprites.
        bool sprite = !c.texture.empty() && c.texture[0] != '@';
        glBindTexture(GL_TEXTURE_2D, TextureFor(c.texture, sprite).id);
        glDrawArrays(GL_TRIANGLES, c.firstVertex, c.vertexCount);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace Engine
