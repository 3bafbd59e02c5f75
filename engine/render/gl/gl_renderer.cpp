/*
 * Draws a scene with OpenGL: the 3D view of each camera first, then the UI on top at the window's
 * own size. render() advances the frame counter, has the render list gather batches, shadows,
 * transparent items and particles, and passes every camera to drawCamera, which draws them in an
 * order that blending and depth testing depend on. GPU copies of meshes, textures and merged
 * batches are made on first use, cached by key, stamped with the frame number and dropped once
 * idle. All of it needs the GL context to be current, and ok_ turns true only at the end of
 * createResources.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/gl/shaders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"

namespace engine::render::gl {

namespace {

// Each value indexes both kUniformNames and a program's loc array, so the two lists have to keep
// the same order and length. uCount stays last to give the array size. A name inserted here alone
// would shift the following ones onto wrong strings.
enum Uniform {
    uViewProjection,
    uMainTexST,
    uColor,
    uMainTex,
    uHasMainTex,
    uCameraPosition,
    uLightDirection,
    uLightColor,
    uAmbient,
    uFogColor,
    uFogRange,
    uDissolveTex,
    uDissolveST,
    uDissolvePower,
    uDissolveEmission,
    uDissolveThickness,
    uInverseViewProjection,
    uSkyTop,
    uSkyHorizon,
    uGround,
    uSharpness,
    uSunDirection,
    uSunColor,
    uCameraRight,
    uCameraUp,
    uTexture,
    uScreen,
    uGlyphs,
    uImage,
    uCount
};

const char* const kUniformNames[uCount] = {
    "uViewProjection",
    "uMainTexST",
    "uColor",
    "uMainTex",
    "uHasMainTex",
    "uCameraPosition",
    "uLightDirection",
    "uLightColor",
    "uAmbient",
    "uFogColor",
    "uFogRange",
    "uDissolveTex",
    "uDissolveST",
    "uDissolvePower",
    "uDissolveEmission",
    "uDissolveThickness",
    "uInverseViewProjection",
    "uSkyTop",
    "uSkyHorizon",
    "uGround",
    "uSharpness",
    "uSunDirection",
    "uSunColor",
    "uCameraRight",
    "uCameraUp",
    "uTexture",
    "uScreen",
    "uGlyphs",
    "uImage",
};

constexpr int kInstanceStride = 16 * 4;  // mat4
// One mat4 of 16 floats plus the alpha makes 68 bytes; drawCamera packs shadowData_ with the same
// 17 floats.
constexpr int kShadowStride = 17 * 4;    // mat4 + alpha
constexpr int kParticleStride = 8 * 4;   // centre+size, colour

}  // namespace

// A linked program with the location of each known uniform. A uniform the program does not use has
// location -1, which OpenGL ignores on upload, so callers can set any of them without asking.
// frameApplied and frameNumber together record which camera of which frame the per-camera uniforms
// were last set for; the pointer alone would not do, as the same address can come back in the next
// frame.
struct GlRenderer::Program {
    unsigned id = 0;
    int loc[uCount];
    const CameraFrame* frameApplied = nullptr;
    std::uint64_t frameNumber = 0;
};

namespace {

// Returns 0 on failure, which is never a valid shader name, after logging the driver's message and
// deleting the object. type is the shader stage, and name serves only the log.
unsigned compile(Api& gl, GLenum type, const std::string& source, const std::string& name) {
    unsigned s = gl.glCreateShader(type);
    const char* src = source.c_str();
    gl.glShaderSource(s, 1, &src, nullptr);
    gl.glCompileShader(s);
    int okFlag = 0;
    gl.glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
    if (!okFlag) {
        char info[2048];
        gl.glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log().error("shader " + name + ": " + info);
        gl.glDeleteShader(s);
        return 0;
    }
    return s;
}

// GLSL wants #version ahead of everything else, so the defines follow it. Each define has to end
// in a newline, because the shader source is appended straight after.
std::string header(const char* defines) {
    // The same sources compile as GLSL ES 3.00 with "#version 300 es" and precision lines.
    return std::string("#version 330 core\n") + defines;
}

}  // namespace

GlRenderer::GlRenderer(Engine& engine, GlRendererOptions options)
    : engine_(engine), options_(std::move(options)) {
    if (!loadApi(gl_)) return;
    createResources();
}

GlRenderer::~GlRenderer() {
    // With no entry points loaded nothing was created. When creation stopped halfway, names that
    // are still 0 are passed along, and OpenGL skips zeros in its delete calls.
    if (!gl_.glDeleteBuffers) return;
    for (auto& [id, m] : meshes_) {
        gl_.glDeleteVertexArrays(1, &m.vao);
        gl_.glDeleteBuffers(1, &m.vbo);
        gl_.glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) gl_.glDeleteTextures(1, &t.id);
    for (auto& [id, m] : merged_) {
        gl_.glDeleteVertexArrays(1, &m.vao);
        gl_.glDeleteBuffers(1, &m.vbo);
        gl_.glDeleteBuffers(1, &m.ibo);
    }
    for (auto* p : {&lit_, &unlit_, &dissolve_, &sky_, &shadow_, &particle_, &ui_})
        if (*p && (*p)->id) gl_.glDeleteProgram((*p)->id);
    unsigned buffers[] = {instanceVbo_, shadowVbo_, particleVbo_, quadVbo_, uiVbo_, uiIbo_};
    gl_.glDeleteBuffers(6, buffers);
    unsigned vaos[] = {emptyVao_, quadVao_, shadowVao_, particleVao_, uiVao_};
    gl_.glDeleteVertexArrays(5, vaos);
    if (fbo_) gl_.glDeleteFramebuffers(1, &fbo_);
    if (fboColor_) gl_.glDeleteRenderbuffers(1, &fboColor_);
    if (fboDepth_) gl_.glDeleteRenderbuffers(1, &fboDepth_);
    // FontAtlas deletes its texture through the function table it refers to, so it goes while gl_
    // is still there.
    fonts_.reset();
}

void GlRenderer::createResources() {
    // Builds one program from two sources, or returns null after logging. The same defines go into
    // both stages, so that they agree on the variant.
    auto make = [&](const char* vs, const char* fs, const char* defines, const std::string& name) {
        auto p = std::make_unique<Program>();
        unsigned v = compile(gl_, GL_VERTEX_SHADER, header(defines) + vs, name);
        unsigned f = compile(gl_, GL_FRAGMENT_SHADER, header(defines) + fs, name);
        if (!v || !f) return std::unique_ptr<Program>();
        p->id = gl_.glCreateProgram();
        gl_.glAttachShader(p->id, v);
        gl_.glAttachShader(p->id, f);
        gl_.glLinkProgram(p->id);
        // The linked program keeps what it needs; deleting here marks the shaders to be freed
        // together with it.
        gl_.glDeleteShader(v);
        gl_.glDeleteShader(f);
        int linked = 0;
        gl_.glGetProgramiv(p->id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char info[2048];
            gl_.glGetProgramInfoLog(p->id, sizeof info, nullptr, info);
            log().error("shader program " + name + ": " + info);
            return std::unique_ptr<Program>();
        }
        for (int i = 0; i < uCount; ++i) p->loc[i] = gl_.glGetUniformLocation(p->id, kUniformNames[i]);
        // Sampler units are stored in the program object, so they are set once here, with the
        // program in use as glUniform requires. Unit 0 holds the main texture or the glyph atlas,
        // unit 1 the dissolve pattern or a UI image; separate units let one UI draw use glyphs and
        // an image together.
        gl_.glUseProgram(p->id);
        gl_.glUniform1i(p->loc[uMainTex], 0);
        gl_.glUniform1i(p->loc[uDissolveTex], 1);
        gl_.glUniform1i(p->loc[uTexture], 0);
        gl_.glUniform1i(p->loc[uGlyphs], 0);
        gl_.glUniform1i(p->loc[uImage], 1);
        return p;
    };
    lit_ = make(shaders::surfaceVertex, shaders::surfaceFragment, "#define LIT\n", "lit");
    unlit_ = make(shaders::surfaceVertex, shaders::surfaceFragment, "", "unlit");
    dissolve_ =
        make(shaders::surfaceVertex, shaders::surfaceFragment, "#define LIT\n#define DISSOLVE\n", "dissolve");
    sky_ = make(shaders::skyVertex, shaders::skyFragment, "", "sky");
    shadow_ = make(shaders::shadowVertex, shaders::shadowFragment, "", "shadow");
    particle_ = make(shaders::particleVertex, shaders::particleFragment, "", "particle");
    ui_ = make(shaders::uiVertex, shaders::uiFragment, "", "ui");
    if (!lit_ || !unlit_ || !dissolve_ || !sky_ || !shadow_ || !particle_ || !ui_) return;

    // A core profile refuses to draw without a bound vertex array, even when no attributes are
    // read, as with the sky.
    gl_.glGenVertexArrays(1, &emptyVao_);
    gl_.glGenBuffers(1, &instanceVbo_);
    gl_.glGenBuffers(1, &shadowVbo_);
    gl_.glGenBuffers(1, &particleVbo_);

    // A unit quad centred on the origin, as a strip.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    gl_.glGenBuffers(1, &quadVbo_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

    // The quad corner at location 0 advances per vertex; the matrix and alpha have divisor 1 and
    // advance per instance. A mat4 attribute takes four locations, one per column, here 3 to 6 at
    // byte offsets 0, 16, 32 and 48, and the alpha follows at 64.
    gl_.glGenVertexArrays(1, &shadowVao_);
    gl_.glBindVertexArray(shadowVao_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl_.glEnableVertexAttribArray(0);
    gl_.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    for (int i = 0; i < 4; ++i) {
        gl_.glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
        gl_.glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, kShadowStride,
                                  reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 16)));
        gl_.glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
    }
    gl_.glEnableVertexAttribArray(7);
    gl_.glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, kShadowStride, reinterpret_cast<void*>(64));
    gl_.glVertexAttribDivisor(7, 1);

    gl_.glGenVertexArrays(1, &particleVao_);
    gl_.glBindVertexArray(particleVao_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl_.glEnableVertexAttribArray(0);
    gl_.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    gl_.glEnableVertexAttribArray(3);
    gl_.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kParticleStride, nullptr);
    gl_.glVertexAttribDivisor(3, 1);
    gl_.glEnableVertexAttribArray(4);
    gl_.glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<void*>(16));
    gl_.glVertexAttribDivisor(4, 1);

    gl_.glGenVertexArrays(1, &uiVao_);
    gl_.glBindVertexArray(uiVao_);
    gl_.glGenBuffers(1, &uiVbo_);
    gl_.glGenBuffers(1, &uiIbo_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The index buffer binding is stored in the bound vertex array, so it has to come after
    // glBindVertexArray above.
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const int stride = sizeof(UiVertex);
    gl_.glEnableVertexAttribArray(0);
    gl_.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    gl_.glEnableVertexAttribArray(1);
    gl_.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    gl_.glEnableVertexAttribArray(2);
    gl_.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, local)));
    gl_.glEnableVertexAttribArray(3);
    gl_.glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
    gl_.glEnableVertexAttribArray(4);
    gl_.glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    gl_.glEnableVertexAttribArray(5);
    gl_.glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, fill)));
    // Unbinding keeps later index buffer binds from altering uiVao_.
    gl_.glBindVertexArray(0);

    fonts_ = std::make_unique<FontAtlas>(gl_, options_.fontRegular, options_.fontBold);
    defaultSky_ = Material::sky(Color(0.30f, 0.50f, 0.78f, 1.0f), Color(0.78f, 0.84f, 0.88f, 1.0f),
                                Color(0.36f, 0.35f, 0.31f, 1.0f));
    defaultParticle_ = std::make_shared<Material>("particle", Color(1.0f));
    defaultParticle_->setTexture("_MainTex", texture("SoftCircle"));
    // Set last: render() draws the scene only when this point was reached.
    ok_ = true;
}

// Keeps one off-screen framebuffer and gives its renderbuffers new storage when the size changes;
// the object names stay the same. It leaves fbo_ bound when it did work and the binding untouched
// when it did not, so render() binds the framebuffer itself afterwards.
void GlRenderer::ensureTarget(int w, int h) {
    if (fbo_ && fboW_ == w && fboH_ == h) return;
    if (!fbo_) {
        gl_.glGenFramebuffers(1, &fbo_);
        gl_.glGenRenderbuffers(1, &fboColor_);
        gl_.glGenRenderbuffers(1, &fboDepth_);
    }
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, fboColor_);
    gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, fboDepth_);
    gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fboColor_);
    gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth_);
    if (gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log().error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
    fboW_ = w;
    fboH_ = h;
}

// Returns the GPU copy of a mesh, uploading it on first use and again whenever its version differs
// from the uploaded one. A cache hit leaves the vertex array binding alone, so the caller binds
// the returned vao itself.
GlRenderer::GpuMesh& GlRenderer::gpuMesh(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    // Stamped even on a hit, or evictUnused would free a mesh that is still being drawn.
    g.lastUsed = frame_;
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        gl_.glGenVertexArrays(1, &g.vao);
        gl_.glGenBuffers(1, &g.vbo);
        gl_.glGenBuffers(1, &g.ibo);
    }
    gl_.glBindVertexArray(g.vao);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
    gl_.glEnableVertexAttribArray(0);
    gl_.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
    gl_.glEnableVertexAttribArray(1);
    gl_.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
    gl_.glEnableVertexAttribArray(2);
    gl_.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
    gl_.glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The matrix attributes are just enabled here. Their pointers come from bindInstanceAttributes
    // before each draw, since every batch starts at another offset in the shared instance buffer.
    for (int i = 0; i < 4; ++i) {
        gl_.glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
        gl_.glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
    }
    g.indexCount = static_cast<int>(mesh.indices.size());
    g.version = mesh.version();
    return g;
}

// Uploads the pixels on the first call for a texture id and afterwards returns the cached name.
// The upload binds the new texture to whichever unit is active, so callers select their unit with
// glActiveTexture before calling.
unsigned GlRenderer::gpuTexture(const Texture& t) {
    GpuTexture& g = textures_[t.id()];
    g.lastUsed = frame_;
    if (g.id) return g.id;
    gl_.glGenTextures(1, &g.id);
    gl_.glBindTexture(GL_TEXTURE_2D, g.id);
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.smooth) {
        // The minifying filter below reads mip levels, and a texture without them would be
        // incomplete and sample as black.
        gl_.glGenerateMipmap(GL_TEXTURE_2D);
        // Bilinear within the nearest mip level: trilinear costs a software renderer dearly.
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return g.id;
}

// Bakes all instances of a batch into one world-space mesh, so that it draws as a single plain
// call. The work is skipped while mesh version, instance count and the bytes of all matrices match
// the last build, which pays off for objects that stand still; a moving one causes a full rebuild
// and upload each frame.
GlRenderer::MergedBatch& GlRenderer::mergedBatch(int cameraIndex, const Batch& batch, const Mat4* matrices) {
    // The key packs 8 bits of camera, 28 of material id and 28 of mesh id into 64 without overlap:
    // camera 1, material 2, mesh 3 gives 0x0100000020000003. The camera is part of it because each
    // one may see a different set of instances.
    const std::uint64_t key = (static_cast<std::uint64_t>(cameraIndex & 0xFF) << 56) ^
                              (static_cast<std::uint64_t>(batch.material->id() & 0xFFFFFFF) << 28) ^
                              (batch.mesh->id() & 0xFFFFFFF);
    MergedBatch& m = merged_[key];
    m.lastUsed = frame_;
    const Mesh& mesh = *batch.mesh;
    const bool same = m.vao && m.meshVersion == mesh.version() && m.matrices.size() == batch.count &&
                      std::memcmp(m.matrices.data(), matrices, batch.count * sizeof(Mat4)) == 0;
    if (same) return m;
    if (!m.vao) {
        gl_.glGenVertexArrays(1, &m.vao);
        gl_.glGenBuffers(1, &m.vbo);
        gl_.glGenBuffers(1, &m.ibo);
        gl_.glBindVertexArray(m.vao);
        gl_.glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        gl_.glEnableVertexAttribArray(0);
        gl_.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, position)));
        gl_.glEnableVertexAttribArray(1);
        gl_.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, normal)));
        gl_.glEnableVertexAttribArray(2);
        gl_.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // Attributes 3..6 stay disabled: the model matrix reads the identity set before drawing.
    }
    m.matrices.assign(matrices, matrices + batch.count);
    m.meshVersion = mesh.version();
    const std::size_t nv = mesh.vertices.size(), ni = mesh.indices.size();
    mergeVertices_.resize(nv * batch.count);
    mergeIndices_.resize(ni * batch.count);
    for (std::uint32_t k = 0; k < batch.count; ++k) {
        const Mat4& model = matrices[k];
        const glm::mat3 r(model);
        // The cofactor matrix keeps normals perpendicular to the surface under uneven scale and
        // needs no division. Scaling x by 2 gives the diagonal (1, 2, 2), which turns normal (1,
        // 1, 0) into (1, 2, 0). The length changes, so the result is in general not a unit vector.
        const glm::mat3 cof(glm::cross(r[1], r[2]), glm::cross(r[2], r[0]), glm::cross(r[0], r[1]));
        Vertex* out = &mergeVertices_[k * nv];
        for (std::size_t i = 0; i < nv; ++i) {
            const Vertex& v = mesh.vertices[i];
            out[i].position = Vec3(model * Vec4(v.position, 1.0f));
            out[i].normal = cof * v.normal;
            out[i].uv = v.uv;
        }
        // Indices are shifted to the instance's own vertices: with 24 vertices per mesh, index 5
        // in the copy for k = 2 becomes 53.
        const auto base = static_cast<std::uint32_t>(k * nv);
        std::uint32_t* idx = &mergeIndices_[k * ni];
        for (std::size_t i = 0; i < ni; ++i) idx[i] = mesh.indices[i] + base;
    }
    gl_.glBindVertexArray(m.vao);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergeVertices_.size() * sizeof(Vertex)),
                     mergeVertices_.data(), GL_DYNAMIC_DRAW);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mergeIndices_.size() * sizeof(std::uint32_t)),
                     mergeIndices_.data(), GL_DYNAMIC_DRAW);
    m.indexCount = static_cast<int>(mergeIndices_.size());
    return m;
}

// Points the four matrix columns at a byte offset in instanceVbo_. Pointers are recorded in the
// bound vertex array, so the mesh's vao has to be bound first. Moving them takes the place of a
// first-instance argument, which glDrawElementsInstanced does not have.
void GlRenderer::bindInstanceAttributes(std::size_t offset) {
    gl_.glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < 4; ++i)
        gl_.glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(offset + static_cast<std::size_t>(i) * 16));
}

// Any name other than these two, including an unknown one, gets the lit program.
GlRenderer::Program& GlRenderer::programFor(const std::string& shader) {
    if (shader == "unlit") return *unlit_;
    if (shader == "dissolve") return *dissolve_;
    return *lit_;
}

// Sets camera, light and fog once per program, camera and frame. Uniforms stay in a program while
// another is selected, so coming back to it for the same camera costs nothing. p has to be the
// program in use, because glUniform calls act on that one.
void GlRenderer::applyFrameUniforms(Program& p, const CameraFrame& f) {
    if (p.frameApplied == &f && p.frameNumber == frame_) return;
    p.frameApplied = &f;
    p.frameNumber = frame_;
    const Light* light = list_.light();
    gl_.glUniformMatrix4fv(p.loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
    const Vec3 eye = f.view.position();
    gl_.glUniform3f(p.loc[uCameraPosition], eye.x, eye.y, eye.z);
    // Without a light in the list, a fixed white light from above and a greyish ambient take over,
    // so objects still get light values.
    Vec3 dir = light ? light->direction() : glm::normalize(Vec3(-0.4f, -1.0f, -0.3f));
    Color lc = light ? light->color * light->intensity : Color(1.0f);
    Color amb = light ? light->ambient : Color(0.4f, 0.42f, 0.46f, 1.0f);
    gl_.glUniform3f(p.loc[uLightDirection], dir.x, dir.y, dir.z);
    gl_.glUniform3f(p.loc[uLightColor], lc.x, lc.y, lc.z);
    gl_.glUniform3f(p.loc[uAmbient], amb.x, amb.y, amb.z);
    if (light && light->fog) {
        gl_.glUniform4f(p.loc[uFogColor], light->fogColor.x, light->fogColor.y, light->fogColor.z, 1.0f);
        gl_.glUniform2f(p.loc[uFogRange], light->fogStart, light->fogEnd);
    } else {
        // The fourth component is 1 with fog and 0 without; uFogRange keeps its former value in
        // this case.
        gl_.glUniform4f(p.loc[uFogColor], 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Uploads what differs between materials to the program in use. Both branches set the flag and the
// scale and offset, because values of the previous material would otherwise remain.
void GlRenderer::applyMaterial(Program& p, const Material& m) {
    const Color c = m.color();
    gl_.glUniform4f(p.loc[uColor], c.x, c.y, c.z, c.w);
    const auto& textures = m.textures();
    auto main = textures.find("_MainTex");
    if (main != textures.end() && main->second.texture) {
        gl_.glActiveTexture(GL_TEXTURE0);
        gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*main->second.texture));
        gl_.glUniform1f(p.loc[uHasMainTex], 1.0f);
        gl_.glUniform4f(p.loc[uMainTexST], main->second.scale.x, main->second.scale.y, main->second.offset.x,
                        main->second.offset.y);
    } else {
        gl_.glUniform1f(p.loc[uHasMainTex], 0.0f);
        gl_.glUniform4f(p.loc[uMainTexST], 1.0f, 1.0f, 0.0f, 0.0f);
    }
    if (&p == dissolve_.get()) {
        auto d = textures.find("_DissolveTex");
        // A material without a pattern uses the texture named Noise; if the entry exists but its
        // texture is null, its scale and offset still apply.
        TexturePtr pattern = d != textures.end() && d->second.texture ? d->second.texture : texture("Noise");
        Vec2 scale = d != textures.end() ? d->second.scale : Vec2(1.0f);
        Vec2 offset = d != textures.end() ? d->second.offset : Vec2(0.0f);
        gl_.glActiveTexture(GL_TEXTURE1);
        gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*pattern));
        // Back to unit 0, so that a later upload or bind does not replace the pattern on unit 1.
        gl_.glActiveTexture(GL_TEXTURE0);
        gl_.glUniform4f(p.loc[uDissolveST], scale.x, scale.y, offset.x, offset.y);
        gl_.glUniform1f(p.loc[uDissolvePower],
                        m.hasFloat("_DissolvePower") ? m.getFloat("_DissolvePower") : 0.65f);
        Color e = m.getColor("_DissolveEmissionColor");
        gl_.glUniform4f(p.loc[uDissolveEmission], e.x, e.y, e.z, e.w);
        gl_.glUniform1f(p.loc[uDissolveThickness], m.getFloat("_DissolveEmissionThickness"));
    }
}

// Draws three vertices without any vertex buffer, so the vertex shader has to produce the
// positions itself. It runs after the opaque batches and changes program, vertex array and culling
// state, which is why drawCamera resets its own tracking afterwards.
void GlRenderer::drawSky(const CameraFrame& f, const Material& m) {
    Program& p = *sky_;
    gl_.glUseProgram(p.id);
    const Mat4 inv = glm::inverse(f.viewProjection);
    gl_.glUniformMatrix4fv(p.loc[uInverseViewProjection], 1, GL_FALSE, &inv[0][0]);
    const Vec3 eye = f.view.position();
    gl_.glUniform3f(p.loc[uCameraPosition], eye.x, eye.y, eye.z);
    auto color3 = [&](Uniform u, const char* name, const Color& fallback) {
        Color c = m.hasColor(name) ? m.getColor(name) : fallback;
        gl_.glUniform3f(p.loc[u], c.x, c.y, c.z);
    };
    color3(uSkyTop, "_SkyTop", defaultSky_->getColor("_SkyTop"));
    color3(uSkyHorizon, "_SkyHorizon", defaultSky_->getColor("_SkyHorizon"));
    color3(uGround, "_Ground", defaultSky_->getColor("_Ground"));
    gl_.glUniform1f(p.loc[uSharpness],
                    m.hasFloat("_HorizonSharpness") ? m.getFloat("_HorizonSharpness") : 3.0f);
    const Light* light = list_.light();
    // The light's direction is the way it shines, so the sun stands the opposite way.
    Vec3 sun = -(light ? light->direction() : glm::normalize(Vec3(-0.4f, -1.0f, -0.3f)));
    Color sc = light ? light->color * light->intensity : Color(1.0f);
    gl_.glUniform3f(p.loc[uSunDirection], sun.x, sun.y, sun.z);
    gl_.glUniform3f(p.loc[uSunColor], sc.x, sc.y, sc.z);
    // At the far plane with a less-or-equal test: fills exactly the pixels left uncovered.
    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LEQUAL);
    gl_.glDepthMask(GL_FALSE);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glBindVertexArray(emptyVao_);
    gl_.glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Both depth settings return to the values under which the opaque geometry is drawn, since the
    // next camera does not set the depth function itself.
    gl_.glDepthMask(GL_TRUE);
    gl_.glDepthFunc(GL_LESS);
}

// Draws one camera into its part of a tw by th target. The order is opaque batches, sky, blob
// shadows, transparent items, particles: the first group fills the depth buffer, and the blended
// ones test against it without writing. Depth writes, blending and scissoring are put back at the
// end.
void GlRenderer::drawCamera(const CameraFrame& f, int tw, int th) {
    const Camera& cam = *f.camera;
    const ViewportRect& r = cam.viewport;
    const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    const float x1 = std::clamp(r.x + r.w, 0.0f, 1.0f), y1 = std::clamp(r.y + r.h, 0.0f, 1.0f);
    // Edges are rounded and the size is their difference, so neighbours share an edge without gap
    // or overlap: two halves of 1281 pixels become 641 and 640.
    const int px = static_cast<int>(std::lround(x0 * static_cast<float>(tw)));
    const int pw = static_cast<int>(std::lround(x1 * static_cast<float>(tw))) - px;
    // GL's origin is at the bottom left, the viewport rectangle's at the top left.
    const int py = static_cast<int>(std::lround((1.0f - y1) * static_cast<float>(th)));
    const int ph = static_cast<int>(std::lround((1.0f - y0) * static_cast<float>(th))) - py;
    if (pw <= 0 || ph <= 0) return;
    gl_.glViewport(px, py, pw, ph);
    // glClear ignores the viewport but obeys the scissor; without it one camera would clear the
    // whole target.
    gl_.glScissor(px, py, pw, ph);
    gl_.glEnable(GL_SCISSOR_TEST);

    switch (cam.clearMode) {
        case ClearMode::SolidColor:
            gl_.glClearColor(cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z, 1.0f);
            gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Sky:
            // The sky is drawn after the opaque geometry, only where nothing covers it.
            gl_.glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::DepthOnly:
            gl_.glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }

    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthMask(GL_TRUE);
    gl_.glDisable(GL_BLEND);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glCullFace(GL_BACK);

    // Opaque batches, one instanced draw each. The transparent items' matrices follow the
    // opaque ones in the same buffer.
    const std::size_t opaqueCount = f.instances.size();
    const std::size_t total = opaqueCount + f.transparent.size();
    if (total > 0) {
        gl_.glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Fresh storage is requested each time, so the driver need not wait for draws still
        // reading the old contents.
        gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * kInstanceStride), nullptr,
                         GL_STREAM_DRAW);
        if (opaqueCount)
            gl_.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(opaqueCount * kInstanceStride),
                                f.instances.data());
        // Item i lands at (opaqueCount + i) * 64 bytes, the same slot number later passed to
        // drawOne: with 10 opaque instances, item 0 starts at byte 640.
        for (std::size_t i = 0; i < f.transparent.size(); ++i)
            gl_.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((opaqueCount + i) * kInstanceStride),
                                kInstanceStride, &f.transparent[i].model[0][0]);
    }
    Program* current = nullptr;
    const Material* currentMaterial = nullptr;
    std::uint64_t currentVersion = 0;
    bool culling = true;
    // Issues one draw and changes program, material and culling only when they differ from the
    // previous draw. current, currentMaterial and culling mirror the GL state, so code that
    // changes it outside this lambda has to reset them.
    auto drawOne = [&](const Mesh& mesh, const Material& mat, std::size_t first, std::size_t count,
                       const Batch* merge) {
        Program& p = programFor(mat.shader());
        if (&p != current) {
            gl_.glUseProgram(p.id);
            applyFrameUniforms(p, f);
            current = &p;
            // Material uniforms belong to the program, so after a switch they have to be set
            // again.
            currentMaterial = nullptr;
        }
        if (&mat != currentMaterial || mat.version() != currentVersion) {
            applyMaterial(p, mat);
            currentMaterial = &mat;
            currentVersion = mat.version();
        }
        // Dissolve surfaces are drawn two-sided whatever the material says.
        const bool wantCull = !mat.doubleSided && &p != dissolve_.get();
        if (wantCull != culling) {
            if (wantCull)
                gl_.glEnable(GL_CULL_FACE);
            else
                gl_.glDisable(GL_CULL_FACE);
            culling = wantCull;
        }
        if (merge) {
            MergedBatch& m = mergedBatch(cameraIndex_, *merge, &f.instances[first]);
            gl_.glBindVertexArray(m.vao);
            // The vertices are already in world space. Locations 3 to 6 have no array here and
            // read these constants, the four columns of the identity matrix.
            gl_.glVertexAttrib4f(3, 1.0f, 0.0f, 0.0f, 0.0f);
            gl_.glVertexAttrib4f(4, 0.0f, 1.0f, 0.0f, 0.0f);
            gl_.glVertexAttrib4f(5, 0.0f, 0.0f, 1.0f, 0.0f);
            gl_.glVertexAttrib4f(6, 0.0f, 0.0f, 0.0f, 1.0f);
            gl_.glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
        } else {
            GpuMesh& g = gpuMesh(mesh);
            gl_.glBindVertexArray(g.vao);
            bindInstanceAttributes(first * kInstanceStride);
            gl_.glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(count));
        }
        ++stats_.drawCalls;
    };
    for (const Batch& b : f.batches) drawOne(*b.mesh, *b.material, b.first, b.count, b.merge ? &b : nullptr);
    // The sky comes before the blended passes, because they mix with the colour already in the
    // target and need the sky behind them.
    if (cam.clearMode == ClearMode::Sky) {
        drawSky(f, cam.sky && cam.sky->shader() == "sky" ? *cam.sky : *defaultSky_);
        current = nullptr;
        culling = true;
    }

    gl_.glEnable(GL_BLEND);
    // Colour is mixed by source alpha, while alpha itself accumulates with factor GL_ONE: 0.5 over
    // an opaque 1.0 gives 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would leave 0.75.
    gl_.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.glDepthMask(GL_FALSE);

    // Blob shadows lie on the ground just under the transparent things.
    if (!f.shadows.empty()) {
        shadowData_.resize(f.shadows.size() * 17);
        for (std::size_t i = 0; i < f.shadows.size(); ++i) {
            std::memcpy(&shadowData_[i * 17], &f.shadows[i].model[0][0], 64);
            shadowData_[i * 17 + 16] = f.shadows[i].alpha;
        }
        gl_.glUseProgram(shadow_->id);
        gl_.glUniformMatrix4fv(shadow_->loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
        gl_.glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
        gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowData_.size() * sizeof(float)),
                         shadowData_.data(), GL_STREAM_DRAW);
        gl_.glBindVertexArray(shadowVao_);
        gl_.glDisable(GL_CULL_FACE);
        gl_.glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the quads toward the camera, so they win the depth test against
        // the ground they lie on.
        gl_.glPolygonOffset(-1.0f, -2.0f);
        gl_.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.shadows.size()));
        ++stats_.drawCalls;
        gl_.glDisable(GL_POLYGON_OFFSET_FILL);
        culling = false;
        current = nullptr;
    }

    // One draw each, in list order, because the result of blending depends on the order.
    for (std::size_t i = 0; i < f.transparent.size(); ++i)
        drawOne(*f.transparent[i].mesh, *f.transparent[i].material, opaqueCount + i, 1, nullptr);

    if (!f.particles.empty()) {
        gl_.glUseProgram(particle_->id);
        gl_.glUniformMatrix4fv(particle_->loc[uViewProjection], 1, GL_FALSE, &f.viewProjection[0][0]);
        // The first two columns of the camera matrix are its right and up axes in world space,
        // which let the quads face the viewer.
        const Vec3 right = Vec3(f.view.cameraToWorld[0]), up = Vec3(f.view.cameraToWorld[1]);
        gl_.glUniform3f(particle_->loc[uCameraRight], right.x, right.y, right.z);
        gl_.glUniform3f(particle_->loc[uCameraUp], up.x, up.y, up.z);
        gl_.glBindVertexArray(particleVao_);
        gl_.glDisable(GL_CULL_FACE);
        gl_.glActiveTexture(GL_TEXTURE0);
        for (ParticleSystem* ps : f.particles) {
            const auto& parts = ps->particles();
            particleData_.resize(parts.size() * 8);
            // Particles simulated locally are moved by the object's matrix; only the centre is
            // transformed, the size goes through unscaled.
            const Mat4 toWorld = ps->simulateInWorldSpace ? Mat4(1.0f) : ps->object().worldMatrix();
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const Particle& q = parts[i];
                Vec3 pos = ps->simulateInWorldSpace ? q.position : Vec3(toWorld * Vec4(q.position, 1.0f));
                float* d = &particleData_[i * 8];
                d[0] = pos.x;
                d[1] = pos.y;
                d[2] = pos.z;
                d[3] = q.size;
                d[4] = q.color.x;
                d[5] = q.color.y;
                d[6] = q.color.z;
                d[7] = q.color.w;
            }
            const Material& mat = ps->material ? *ps->material : *defaultParticle_;
            TexturePtr tex = mat.getTexture("_MainTex");
            if (!tex) tex = texture("SoftCircle");
            gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*tex));
            // The same buffer is refilled for each system, as every system may have its own
            // texture and gets its own draw.
            gl_.glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
            gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                             particleData_.data(), GL_STREAM_DRAW);
            gl_.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(parts.size()));
            ++stats_.drawCalls;
        }
    }
    // glClear respects the depth mask: left off, the next camera's depth clear would do nothing.
    gl_.glDepthMask(GL_TRUE);
    gl_.glDisable(GL_BLEND);
    // The scissor would also cut off the blit and the UI.
    gl_.glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::render(Scene& scene) {
    ++frame_;
    stats_ = {};
    const Display& display = engine_.display();
    const int winW = std::max(display.nativeWidth(), 1), winH = std::max(display.nativeHeight(), 1);
    if (!ok_) {
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.glViewport(0, 0, winW, winH);
        gl_.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl_.glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const int rw = std::max(display.width(), 1), rh = std::max(display.height(), 1);
    // At the window's own size the 3D view draws straight into it and saves a copy.
    const bool direct = rw == winW && rh == winH;
    if (!direct) ensureTarget(rw, rh);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : fbo_);
    gl_.glViewport(0, 0, rw, rh);
    gl_.glDisable(GL_SCISSOR_TEST);
    gl_.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears the whole target, so areas no camera covers are black.
    gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    list_.build(scene, Vec2(static_cast<float>(rw), static_cast<float>(rh)));
    for (cameraIndex_ = 0; cameraIndex_ < list_.cameraCount(); ++cameraIndex_)
        drawCamera(list_.cameras()[static_cast<std::size_t>(cameraIndex_)], rw, rh);
    stats_.scene = list_.stats();

    if (!direct) {
        gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Scales the 3D view to the window. The UI comes after it, at native size, so text is not
        // blurred by the scaling.
        gl_.glBlitFramebuffer(0, 0, rw, rh, 0, 0, winW, winH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    gl_.glViewport(0, 0, winW, winH);
    drawUi(scene, winW, winH);
    // A sweep every 300 frames with a limit of 600 means an idle mesh or texture goes after 601 to
    // 900 frames, a merged batch with its limit of 120 after 121 to 420.
    if (frame_ % 300 == 0) evictUnused();
}

void GlRenderer::evictUnused() {
    // Meshes and textures not drawn for a while (their scene went away) free their GPU memory.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            gl_.glDeleteVertexArrays(1, &it->second.vao);
            gl_.glDeleteBuffers(1, &it->second.vbo);
            gl_.glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = merged_.begin(); it != merged_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            gl_.glDeleteVertexArrays(1, &it->second.vao);
            gl_.glDeleteBuffers(1, &it->second.vbo);
            gl_.glDeleteBuffers(1, &it->second.ibo);
            it = merged_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            gl_.glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Appends four vertices and assigns the quad to a draw. mode is 0 for plain colour, 1 for a glyph,
// 2 for an image. Glyphs and plain quads fit into any draw, so a further one starts only when a
// different image turns up: panel, glyph, image A, glyph, image B gives two draws, the second
// starting at quad 4. The quads keep their order, so later ones cover earlier ones.
void GlRenderer::addQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                         const Color& color, float radius, float fillMethod, float fillAmount,
                         float fillOrigin, float mode, const Texture* image) {
    if (uiDraws_.empty() || (mode == 2.0f && uiDraws_.back().image != image && uiDraws_.back().image)) {
        uiDraws_.push_back(
            {static_cast<std::uint32_t>(uiVertices_.size() / 4), 0, mode == 2.0f ? image : nullptr});
    } else if (mode == 2.0f && !uiDraws_.back().image) {
        uiDraws_.back().image = image;
    }
    ++uiDraws_.back().quads;
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    UiVertex v{};
    v.color[0] = byte(color.x);
    v.color[1] = byte(color.y);
    v.color[2] = byte(color.z);
    v.color[3] = byte(color.w);
    v.shape[0] = w;
    v.shape[1] = h;
    // At most half the shorter side: radius 20 on a 100 by 30 quad becomes 15.
    v.shape[2] = std::min(radius, std::min(w, h) * 0.5f);
    v.fill[0] = fillMethod;
    v.fill[1] = fillAmount;
    v.fill[2] = fillOrigin;
    v.fill[3] = mode;
    // Clockwise from the top left with y down, the corner order that the index pattern in drawUi
    // splits into two triangles.
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    const float lx[4] = {0, 1, 1, 0};
    const float ly[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        v.pos[0] = xs[i];
        v.pos[1] = ys[i];
        v.uv[0] = us[i];
        v.uv[1] = vs[i];
        v.local[0] = lx[i];
        v.local[1] = ly[i];
        uiVertices_.push_back(v);
    }
}

// Turns the UI nodes into uiVertices_ and uiDraws_ for drawUi. False means the glyph atlas was
// cleared along the way, so quads already added point at cells that no longer hold their glyphs,
// and the whole build has to run again.
bool GlRenderer::buildUi(Scene& scene, int width, int height) {
    uiVertices_.clear();
    uiDraws_.clear();
    const auto nodes = ui::collectUi(scene, width, height);
    const float atlasSize = fonts_ ? static_cast<float>(fonts_->size()) : 1.0f;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const ui::UiNode& node = nodes[n];
        const Object& o = *node.object;
        const float s = node.screenScale;
        ui::RectF rect{node.rect.x * s, node.rect.y * s, node.rect.w * s, node.rect.h * s};

        const ui::Image* img = o.getComponent<ui::Image>();
        if (img && img->isEnabled()) {
            Color color = img->color;
            if (const auto* c = o.getComponent<ui::Control>(); c && c->isEnabled()) {
                const ui::ControlColors& cc = c->colors;
                // The image colour is multiplied by one state colour; disabled wins over pressed,
                // and pressed over hover.
                color *= !c->interactable ? cc.disabled
                         : c->pressed     ? cc.pressed
                         : c->hovered     ? cc.hover
                                          : cc.normal;
            }
            // A slider's "Fill" and "Handle" children follow its value.
            if (const Object* parent = o.parent()) {
                if (const auto* slider = parent->getComponent<ui::Slider>()) {
                    ui::RectF track = rect;
                    // Looks back through the earlier nodes for the parent's rectangle; if it is
                    // not among them, the child's own rectangle serves as the track.
                    for (std::size_t k = n; k-- > 0;)
                        if (nodes[k].object == parent) {
                            const ui::RectF& pr = nodes[k].rect;
                            track = {pr.x * s, pr.y * s, pr.w * s, pr.h * s};
                            break;
                        }
                    const float t = std::clamp(slider->normalized(), 0.0f, 1.0f);
                    if (o.name() == "Fill") {
                        rect.w *= t;
                    } else if (o.name() == "Handle") {
                        // Centres the handle on the value: a track at 100, 200 wide, with t 0.25
                        // and a handle width of 20 gives x = 140.
                        rect.x = track.x + t * track.w - rect.w * 0.5f;
                    }
                }
            }
            if (color.w > 0.001f && rect.w > 0.0f && rect.h > 0.0f) {
                const ui::FillMethod fm = img->fillMethod;
                const float method = fm == ui::FillMethod::Horizontal  ? 1.0f
                                     : fm == ui::FillMethod::Vertical  ? 2.0f
                                     : fm == ui::FillMethod::Radial360 ? 3.0f
                                                                       : 0.0f;
                const float amount = std::clamp(img->fillAmount, 0.0f, 1.0f);
                if (method == 0.0f || amount > 0.0f) {
                    TexturePtr tex = img->texture.empty() ? nullptr : texture(img->texture);
                    addQuad(rect.x, rect.y, rect.w, rect.h, 0.0f, 0.0f, 1.0f, 1.0f, color,
                            img->cornerRadius * s, method, amount, static_cast<float>(img->fillOrigin),
                            tex ? 2.0f : 0.0f, tex.get());
                }
            }
        }

        const ui::Text* txt = o.getComponent<ui::Text>();
        if (txt && txt->isEnabled() && !txt->text.empty() && txt->color.w > 0.001f && fonts_) {
            FontFace* face = fonts_->face(txt->bold, static_cast<int>(std::lround(txt->fontSize * s)));
            // Without a font the text is skipped, while the node's image, added above, stays.
            if (!face) continue;
            glyphs_.clear();
            auto align = [](ui::Align a) {
                return a == ui::Align::Start ? 0 : a == ui::Align::Center ? 1 : 2;
            };
            if (!fonts_->layout(*face, txt->text, rect.x, rect.y, rect.w, rect.h, align(txt->horizontal),
                                align(txt->vertical), txt->wrap, glyphs_))
                return false;
            // The glyphs are turned into quads at once, as their pointers hold only until a later
            // layout clears the atlas.
            for (const PlacedGlyph& g : glyphs_) {
                const Glyph& gl = *g.glyph;
                addQuad(g.x, g.y, static_cast<float>(gl.w), static_cast<float>(gl.h),
                        static_cast<float>(gl.x) / atlasSize, static_cast<float>(gl.y) / atlasSize,
                        static_cast<float>(gl.x + gl.w) / atlasSize,
                        static_cast<float>(gl.y + gl.h) / atlasSize, txt->color, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f,
                        nullptr);
            }
        }
    }
    return true;
}

void GlRenderer::drawUi(Scene& scene, int width, int height) {
    // A glyph atlas that filled up mid-build was cleared: the second pass sees a clean atlas.
    if (!buildUi(scene, width, height)) buildUi(scene, width, height);
    if (uiVertices_.empty()) return;
    const std::size_t quads = uiVertices_.size() / 4;
    gl_.glBindVertexArray(uiVao_);
    // The indices depend on the quad count alone, so they are rebuilt only to grow, with room to
    // spare: 1500 quads allocate 3000, and 300 get the minimum of 1024.
    if (quads > uiIboQuads_) {
        std::size_t capacity = std::max<std::size_t>(quads * 2, 1024);
        std::vector<std::uint32_t> idx(capacity * 6);
        for (std::size_t q = 0; q < capacity; ++q) {
            auto b = static_cast<std::uint32_t>(q * 4);
            const std::uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(pattern, pattern + 6, &idx[q * 6]);
        }
        // This binding goes into uiVao_, which has to be the current vertex array here.
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                         GL_STATIC_DRAW);
        uiIboQuads_ = capacity;
    }
    gl_.glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
                     uiVertices_.data(), GL_STREAM_DRAW);
    gl_.glUseProgram(ui_->id);
    gl_.glUniform2f(ui_->loc[uScreen], static_cast<float>(width), static_cast<float>(height));
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glEnable(GL_BLEND);
    gl_.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.glActiveTexture(GL_TEXTURE0);
    // Sends the glyphs rasterised during buildUi to the GPU, so it has to come before the draws.
    fonts_->bind();
    for (const UiDraw& d : uiDraws_) {
        if (d.image) {
            gl_.glActiveTexture(GL_TEXTURE1);
            gl_.glBindTexture(GL_TEXTURE_2D, gpuTexture(*d.image));
            gl_.glActiveTexture(GL_TEXTURE0);
        }
        // Six 4-byte indices per quad: a draw starting at quad 4 begins at byte 96.
        gl_.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.firstQuad) * 6 * 4));
        ++stats_.drawCalls;
    }
    stats_.uiQuads = static_cast<int>(quads);
    stats_.uiDraws = static_cast<int>(uiDraws_.size());
    gl_.glDisable(GL_BLEND);
    gl_.glEnable(GL_DEPTH_TEST);
}

// Copies the window's back buffer as RGBA, top row first. Call it after render() and before the
// buffers are swapped, since a swap leaves the back buffer undefined.
bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!gl_.glReadPixels) return false;
    width = std::max(engine_.display().nativeWidth(), 1);
    height = std::max(engine_.display().nativeHeight(), 1);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width * height * 4));
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.glReadBuffer(GL_BACK);
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // OpenGL delivers the bottom row first, so row y comes from row height - 1 - y.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    // The window has no alpha of its own: keep the PNG opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return gl_.glGetError() == GL_NO_ERROR;
}

}  // namespace engine::render::gl
