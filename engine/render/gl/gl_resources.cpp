/*
 * Builds and caches the GL objects that the scene and UI passes draw with. The constructor loads
 * the GL functions and makes the fixed buffers and layouts; programs, meshes, textures and merged
 * batches are built when first asked for and then returned from their caches. The mesh, texture
 * and batch lookups stamp their entry with frame_, and evictUnused() frees entries whose stamp has
 * grown old, while programs stay until the destructor. Building an object changes GL bindings and
 * a cache hit does not, so callers must bind what they draw with. The GL context has to be current
 * from construction to destruction.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/base/log.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/shaders.h"

// The renderer's GPU side: shader programs, the fixed buffers and vertex layouts, the 3D
// target, and the caches of meshes, textures and merged batches with their eviction.
namespace engine::render::gl {

namespace {

// One attribute of a vertex layout; a divisor of 1 steps it per instance instead of per vertex.
struct VertexAttribute {
    // The attribute location in the vertex shader. Per-vertex data starts at 0 and per-instance
    // data at 3, so both can share one vertex array.
    GLuint index;
    GLint size;
    GLenum type;
    // For integer types, GL_TRUE maps the range to 0..1: a colour byte of 255 reaches the shader
    // as 1.0.
    GLboolean normalized;
    // In bytes from the start of one vertex or instance, not in floats.
    std::size_t offset;
    GLuint divisor;
};

// Two floats per corner and nothing else, hence the stride of 2 * sizeof(float) where this is
// used.
constexpr VertexAttribute quadAttributes[] = {{0, 2, GL_FLOAT, GL_FALSE, 0, 0}};

// The model matrix by columns, then the shadow's alpha.
constexpr VertexAttribute shadowAttributes[] = {
    {3, 4, GL_FLOAT, GL_FALSE, 0, 1},  {4, 4, GL_FLOAT, GL_FALSE, 16, 1}, {5, 4, GL_FLOAT, GL_FALSE, 32, 1},
    {6, 4, GL_FLOAT, GL_FALSE, 48, 1}, {7, 1, GL_FLOAT, GL_FALSE, 64, 1},
};

// Starts at location 3 like the shadow's table, leaving 0 to the quad corners in the same vertex
// array.
constexpr VertexAttribute particleAttributes[] = {
    {3, 4, GL_FLOAT, GL_FALSE, 0, 1},   // centre, size
    {4, 4, GL_FLOAT, GL_FALSE, 16, 1},  // colour
};

// Locations 3 to 6 must stay free here: they carry the four columns of the model matrix.
constexpr VertexAttribute meshAttributes[] = {
    {0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position), 0},
    {1, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal), 0},
    {2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv), 0},
};

// Points the bound vertex array's attributes into the buffer bound to GL_ARRAY_BUFFER.
template <std::size_t n>
void setAttributes(const Api& gl, GLsizei stride, const VertexAttribute (&attributes)[n]) {
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array. Calling
    // this twice with different buffers bound therefore lets one vertex array read from both.
    for (const VertexAttribute& a : attributes) {
        gl.glEnableVertexAttribArray(a.index);
        gl.glVertexAttribPointer(a.index, a.size, a.type, a.normalized, stride,
                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(a.offset)));
        // A fresh vertex array has divisor 0 everywhere, so per-vertex attributes need no call.
        if (a.divisor) gl.glVertexAttribDivisor(a.index, a.divisor);
    }
}

}  // namespace

// program() uses one index for this table and for Program::loc, so the order must be that of the
// uniform constants. Too many names would not compile, but a missing one leaves a null pointer at
// the end, which would go to glGetUniformLocation.
const char* const uniformNames[uCount] = {
    "uViewProjection",
    "uMainTexST",
    "uColor",
    "uMainTex",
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
    "uPointCount",
    "uPointPosition",
    "uPointColor",
    "uTime",
    "uSway",
    "uCutoff",
    "uBumpMap",
    "uRimColor",
    "uTone",
    "uToneShape",
    "uSkyClouds",
    "uSkyDisc",
    "uSkyStars",
    "uBumpFade",
};

namespace {

// Returns a shader the caller must delete, or 0 after logging the driver's message; a failed
// shader is deleted here.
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

// GLSL wants #version before anything else, so the defines come after it and the caller appends
// the source last.
std::string header(const char* defines) {
#ifdef __EMSCRIPTEN__
    // WebGL 2 speaks GLSL ES 3.00, which has no default float precision in fragment shaders;
    // the sources are written in the subset both languages share.
    return std::string(
               "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\n") +
           defines;
#else
    return std::string("#version 330 core\n") + defines;
#endif
}

}  // namespace

GlRenderer::GlRenderer(Engine& engine, GlRendererOptions options)
    : engine_(engine), options_(std::move(options)) {
    // When loading fails, ok_ stays false and no GL object is created.
    if (!loadApi(gl_)) return;
    createResources();
}

GlRenderer::~GlRenderer() {
    // Without this entry point nothing could be deleted, and createResources() only runs once the
    // API has loaded.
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
    for (auto& variants : programs_)
        for (auto& p : variants)
            if (p && p->id) gl_.glDeleteProgram(p->id);
    // GL ignores the name 0 in these deletes, so members that were never created do no harm. The
    // counts passed must match the array lengths.
    unsigned buffers[] = {instanceVbo_, shadowVbo_, particleVbo_, quadVbo_, uiVbo_, uiIbo_};
    gl_.glDeleteBuffers(6, buffers);
    unsigned vaos[] = {emptyVao_, quadVao_, shadowVao_, particleVao_, uiVao_};
    gl_.glDeleteVertexArrays(5, vaos);
    if (fbo_) gl_.glDeleteFramebuffers(1, &fbo_);
    if (fboColor_) gl_.glDeleteRenderbuffers(1, &fboColor_);
    if (fboDepth_) gl_.glDeleteRenderbuffers(1, &fboDepth_);
    fonts_.reset();
}

namespace {

// One row per ProgramKind. The defines are those fixed by the kind; program() puts the feature
// defines in front of them.
struct ProgramSource {
    const char* vertex;
    const char* fragment;
    const char* defines;
    const char* name;
};

// By ProgramKind. The lamp count is the same number as PointLight::maxPerFrame, checked below.
const ProgramSource programSources[] = {
    {shaders::surfaceVertex, shaders::surfaceFragment, "#define LIT\n#define POINT_LIGHTS 0\n", "lit"},
    {shaders::surfaceVertex, shaders::surfaceFragment, "#define LIT\n#define POINT_LIGHTS 8\n", "lit lamps"},
    {shaders::surfaceVertex, shaders::surfaceFragment, "#define POINT_LIGHTS 0\n", "unlit"},
    {shaders::surfaceVertex, shaders::surfaceFragment,
     "#define LIT\n#define DISSOLVE\n#define POINT_LIGHTS 0\n", "dissolve"},
    {shaders::surfaceVertex, shaders::surfaceFragment,
     "#define LIT\n#define DISSOLVE\n#define POINT_LIGHTS 8\n", "dissolve lamps"},
    {shaders::skyVertex, shaders::skyFragment, "", "sky"},
    {shaders::shadowVertex, shaders::shadowFragment, "", "shadow"},
    {shaders::particleVertex, shaders::particleFragment, "", "particle"},
    {shaders::uiVertex, shaders::uiFragment, "", "ui"},
};
// program() indexes the table by kind, so a new kind without a row must not compile. Only the
// count is checked: the order of the rows has to be kept by hand.
static_assert(sizeof programSources / sizeof programSources[0] ==
              static_cast<std::size_t>(ProgramKind::count));
static_assert(PointLight::maxPerFrame == 8, "the lamp variants' POINT_LIGHTS must match");

}  // namespace

// True if at least one variant of the kind is usable. A slot can be filled and still have id 0,
// which marks a failed build, so both tests are needed.
bool GlRenderer::compiled(ProgramKind kind) const {
    const auto i = static_cast<std::size_t>(kind);
    if (i >= std::size(programs_)) return false;
    for (const auto& p : programs_[i])
        if (p && p->id != 0) return true;
    return false;
}

namespace {

// program() masks the features by this and compileEveryVariant() counts variants by it; a new
// surface kind left out would lose all its features.
bool isSurface(ProgramKind kind) {
    return kind == ProgramKind::lit || kind == ProgramKind::litLamps || kind == ProgramKind::unlit ||
           kind == ProgramKind::dissolve || kind == ProgramKind::dissolveLamps;
}

}  // namespace

// Looks up the slot for kind and features and builds it if empty. The first call leaves the new
// program in use while later calls change no binding, so a caller has to bind the result itself.
GlRenderer::Program* GlRenderer::program(ProgramKind kind, unsigned features) {
    const auto i = static_cast<std::size_t>(kind);
    if (i >= std::size(programs_)) return nullptr;
    // Only surfaces and the sky have feature variants; the others keep one program.
    features = isSurface(kind)            ? features & (surfaceFeatureVariants - 1)
               : kind == ProgramKind::sky ? features & (skyFeatureVariants - 1)
                                          : 0;
    // The masks keep the index inside the table. For example, the sky asked with features 3 gets
    // slot 1, and the UI asked with 5 gets slot 0.
    std::unique_ptr<Program>& slot = programs_[i][features];
    if (slot) return slot->id ? slot.get() : nullptr;
    // A program that fails stays in the table with id 0, so the error is logged once.
    slot = std::make_unique<Program>();
    Program& p = *slot;
    p.kind = kind;
    // starsFeature and texturedFeature are the same bit, so the kind decides what it means: for
    // the sky, 1 selects STARS and must not count as textured.
    const bool sky = kind == ProgramKind::sky;
    p.textured = !sky && (features & texturedFeature) != 0;
    p.features = features;
    const ProgramSource& src = programSources[i];
    // Features 5 (1 + 4) on a lit kind without lamps give TEXTURED, CUTOUT, LIT and POINT_LIGHTS
    // 0, in that order.
    const std::string defines = std::string(sky && (features & starsFeature) ? "#define STARS\n" : "") +
                                std::string(p.textured ? "#define TEXTURED\n" : "") +
                                ((features & bumpedFeature) ? "#define BUMPED\n" : "") +
                                ((features & cutoutFeature) ? "#define CUTOUT\n" : "") +
                                ((features & rimFeature) ? "#define RIM\n" : "") +
                                ((features & swayFeature) ? "#define SWAY\n" : "") + src.defines;
    unsigned v = compile(gl_, GL_VERTEX_SHADER, header(defines.c_str()) + src.vertex, src.name);
    unsigned f = compile(gl_, GL_FRAGMENT_SHADER, header(defines.c_str()) + src.fragment, src.name);
    // Both stages are compiled before the check, so errors in either are logged in one go.
    // glDeleteShader then frees whichever one succeeded.
    if (!v || !f) {
        if (v) gl_.glDeleteShader(v);
        if (f) gl_.glDeleteShader(f);
        return nullptr;
    }
    const unsigned id = gl_.glCreateProgram();
    gl_.glAttachShader(id, v);
    gl_.glAttachShader(id, f);
    gl_.glLinkProgram(id);
    // A shader attached to a program is only marked for deletion, and goes when the program does.
    // Deleting here means nobody has to keep the two names.
    gl_.glDeleteShader(v);
    gl_.glDeleteShader(f);
    int linked = 0;
    gl_.glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char info[2048];
        gl_.glGetProgramInfoLog(id, sizeof info, nullptr, info);
        log().error(std::string("shader program ") + src.name + ": " + info);
        gl_.glDeleteProgram(id);
        return nullptr;
    }
    p.id = id;
    // A uniform the variant does not use gets location -1, which glUniform calls silently ignore.
    // That is why one list of names can serve all the programs.
    for (int u = 0; u < uCount; ++u) p.loc[u] = gl_.glGetUniformLocation(id, uniformNames[u]);
    gl_.glUseProgram(id);
    // Sampler units are stored in the program, so setting them once is enough, but glUniform1i
    // acts on the program in use and glUseProgram must come first. Draws have to bind their
    // textures to these units: 0 for the main texture, 1 for dissolve or UI image, 2 for the
    // normal map.
    gl_.glUniform1i(p.loc[uMainTex], 0);
    gl_.glUniform1i(p.loc[uDissolveTex], 1);
    gl_.glUniform1i(p.loc[uBumpMap], 2);
    gl_.glUniform1i(p.loc[uTexture], 0);
    gl_.glUniform1i(p.loc[uGlyphs], 0);
    gl_.glUniform1i(p.loc[uImage], 1);
    return &p;
}

// Runs once, after loadApi() has succeeded. Buffers are generated and bound before the layouts
// that point into them, and ok_ is set last, when everything is in place.
void GlRenderer::createResources() {
    // Has no attributes. The core profile refuses to draw without a vertex array bound, even when
    // the shader reads no vertex data.
    gl_.glGenVertexArrays(1, &emptyVao_);
    gl_.glGenBuffers(1, &instanceVbo_);
    gl_.glGenBuffers(1, &shadowVbo_);
    gl_.glGenBuffers(1, &particleVbo_);

    // A unit quad centred on the origin, as a strip.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    gl_.glGenBuffers(1, &quadVbo_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

    // Location 0 reads the shared quad and locations 3 to 7 read shadowVbo_, one step per
    // instance. Refilling that buffer with glBufferData keeps its name, so this layout stays
    // valid.
    gl_.glGenVertexArrays(1, &shadowVao_);
    gl_.glBindVertexArray(shadowVao_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    setAttributes(gl_, 2 * sizeof(float), quadAttributes);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    setAttributes(gl_, shadowStride, shadowAttributes);

    gl_.glGenVertexArrays(1, &particleVao_);
    gl_.glBindVertexArray(particleVao_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    setAttributes(gl_, 2 * sizeof(float), quadAttributes);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    setAttributes(gl_, particleStride, particleAttributes);

    gl_.glGenVertexArrays(1, &uiVao_);
    gl_.glBindVertexArray(uiVao_);
    gl_.glGenBuffers(1, &uiVbo_);
    gl_.glGenBuffers(1, &uiIbo_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The index buffer binding belongs to the vertex array, so uiVao_ must already be bound here.
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    // The UI's vertex is private to the renderer, so its table lives here.
    constexpr VertexAttribute uiAttributes[] = {
        {0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, pos), 0},
        {1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv), 0},
        {2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local), 0},
        {3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color), 0},
        {4, 3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shape), 0},
        {5, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, fill), 0},
    };
    setAttributes(gl_, sizeof(UiVertex), uiAttributes);
    // Unbound so that a later index buffer binding cannot replace the one stored in uiVao_.
    gl_.glBindVertexArray(0);

    fonts_ = std::make_unique<FontAtlas>(gl_, options_.fontRegular, options_.fontBold);
    defaultSky_ = Material::sky(Color(0.30f, 0.50f, 0.78f, 1.0f), Color(0.78f, 0.84f, 0.88f, 1.0f),
                                Color(0.36f, 0.35f, 0.31f, 1.0f));
    defaultParticle_ = std::make_shared<Material>("particle", Color(1.0f));
    defaultParticle_->setTexture("_MainTex", texture("SoftCircle"));
    ok_ = true;
}

// Keeps the same three GL names and only gives the renderbuffers new storage when the size
// changes. That path leaves fbo_ bound and the early return does not, so callers must not count on
// the binding.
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
    // Stored even when the target is incomplete, so the error is logged once for a size and not on
    // every frame.
    fboW_ = w;
    fboH_ = h;
}

// Uploads the mesh on first use or when its version has changed. The reference survives later
// insertions into the map but not the erasure of its entry by evictUnused().
GlRenderer::GpuMesh& GlRenderer::gpuMesh(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    // Stamped before the early return, otherwise a mesh drawn from the cache every frame would
    // look unused and be evicted.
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
    setAttributes(gl_, sizeof(Vertex), meshAttributes);
    // Only enables the matrix columns and sets them to step per instance. Their pointers are still
    // missing: bindInstanceAttributes() must set them, with this vertex array bound, before an
    // instanced draw.
    gl_.glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < 4; ++i) {
        gl_.glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
        gl_.glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
    }
    g.indexCount = static_cast<int>(mesh.indices.size());
    g.version = mesh.version();
    return g;
}

namespace {

// GL_EXT_texture_filter_anisotropic's names, which the core headers may lack.
constexpr GLenum textureMaxAnisotropy = 0x84FE;
// The device's limit, which is queried; the name above is the setting of a single texture.
constexpr GLenum maxTextureMaxAnisotropy = 0x84FF;

}  // namespace

// Uploads a texture once and returns its GL name. Unlike meshes, the entry keeps no version, so
// later changes to the pixels do not reach the GPU while the entry lives.
unsigned GlRenderer::gpuTexture(const Texture& t) {
    GpuTexture& g = textures_[t.id()];
    g.lastUsed = frame_;
    if (g.id) return g.id;
    if (maxAnisotropy_ < 0.0f) {
        // Asked once: a device without the extension answers with an error, which is
        // taken off the queue here so that nobody else reads it as theirs.
        for (int i = 0; i < 32 && gl_.glGetError() != GL_NO_ERROR; ++i) {
        }
        // Starts at 0 so that a query which fails and writes nothing ends up as 1, meaning no
        // anisotropic filtering.
        GLint most = 0;
        gl_.glGetIntegerv(maxTextureMaxAnisotropy, &most);
        maxAnisotropy_ = gl_.glGetError() == GL_NO_ERROR && most > 1 ? static_cast<float>(most) : 1.0f;
        // A software rasteriser takes every extra sample on the CPU: Mesa's llvmpipe drew the
        // densest battle seven times slower with it. There the mip levels alone keep far
        // ground calm.
        const auto* renderer = reinterpret_cast<const char*>(gl_.glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
            if (name.find(software) != std::string::npos) maxAnisotropy_ = 1.0f;
    }
    gl_.glGenTextures(1, &g.id);
    gl_.glBindTexture(GL_TEXTURE_2D, g.id);
    // Pixel store settings belong to the context, not the texture, so the tight packing is set
    // before each upload and not assumed.
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.smooth) {
        // The texture's own levels, so normal maps keep unit normals far away; each is
        // filtered once on the CPU instead of by the driver at every upload.
        const auto& levels = t.mipmaps();
        // Level 0 is the full image, so levels[i] becomes GL level i + 1.
        for (std::size_t i = 0; i < levels.size(); ++i)
            gl_.glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width,
                             levels[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].pixels.data());
        // With four smaller levels, 1 to 4 exist and the maximum is 4. Without this limit GL
        // expects a chain down to 1x1, and a shorter one makes the texture incomplete, so it
        // samples as black.
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
        // Bilinear within the nearest mip level: trilinear costs a software renderer dearly.
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The smaller of the texture's wish and the device's limit: 8 wanted on a device limited
        // to 1 gives 1, which is GL's default and needs no call.
        const float anisotropy = std::min(t.anisotropy, maxAnisotropy_);
        if (anisotropy > 1.0f)
            gl_.glTexParameteri(GL_TEXTURE_2D, textureMaxAnisotropy, static_cast<GLint>(anisotropy));
    } else {
        // Has to be set even though nothing is smoothed: GL's default minifying filter uses mip
        // levels, and this texture has none.
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // The driver has its copy now; a painted texture paints its pixels again if asked.
    t.releasePixels();
    return g.id;
}

// Bakes the batch's instances into one world-space mesh that a single plain draw can show.
// `matrices` must hold batch.count entries.
GlRenderer::MergedBatch& GlRenderer::mergedBatch(int cameraIndex, const Batch& batch, const Mat4* matrices) {
    // Packs 8 bits of camera, 28 of material id and 28 of mesh id without overlap. Camera 1,
    // material 5 and mesh 7 give 0x0100000050000007. The camera is included because each one can
    // have a different set of instances for the same material and mesh.
    const std::uint64_t key = (static_cast<std::uint64_t>(cameraIndex & 0xFF) << 56) ^
                              (static_cast<std::uint64_t>(batch.material->id() & 0xFFFFFFF) << 28) ^
                              (batch.mesh->id() & 0xFFFFFFF);
    MergedBatch& m = merged_[key];
    m.lastUsed = frame_;
    const Mesh& mesh = *batch.mesh;
    // The count is compared before the bytes, so memcmp stays inside both arrays. One instance
    // moved, added, removed or reordered is enough to rebuild the whole batch.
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
        setAttributes(gl_, sizeof(Vertex), meshAttributes);
        // Attributes 3..6 stay disabled: the model matrix reads the identity set before drawing.
    }
    m.matrices.assign(matrices, matrices + batch.count);
    m.meshVersion = mesh.version();
    const std::size_t nv = mesh.vertices.size(), ni = mesh.indices.size();
    // Members used as scratch space, so their capacity carries over between rebuilds. The loop
    // below overwrites every element.
    mergeVertices_.resize(nv * batch.count);
    mergeIndices_.resize(ni * batch.count);
    for (std::uint32_t k = 0; k < batch.count; ++k) {
        const Mat4& model = matrices[k];
        const glm::mat3 r(model);
        // The cofactor matrix keeps normals perpendicular under uneven scale and needs no
        // division, so a flattened model is no problem. Scale (2,1,1) turns normal (1,1,0) into
        // (1,2,0) and the tangent (1,-1,0) into (2,-1,0), still at right angles. Lengths are not
        // kept: a uniform scale of 2 makes a unit normal 4 long.
        const glm::mat3 cof(glm::cross(r[1], r[2]), glm::cross(r[2], r[0]), glm::cross(r[0], r[1]));
        Vertex* out = &mergeVertices_[k * nv];
        for (std::size_t i = 0; i < nv; ++i) {
            const Vertex& v = mesh.vertices[i];
            out[i].position = Vec3(model * Vec4(v.position, 1.0f));
            out[i].normal = cof * v.normal;
            out[i].uv = v.uv;
        }
        // Each copy's indices are shifted past the vertices of the copies before it. With 24
        // vertices, copy 2 starts at 48, so index 5 becomes 53.
        const auto base = static_cast<std::uint32_t>(k * nv);
        std::uint32_t* idx = &mergeIndices_[k * ni];
        for (std::size_t i = 0; i < ni; ++i) idx[i] = mesh.indices[i] + base;
    }
    gl_.glBindVertexArray(m.vao);
    // GL_ARRAY_BUFFER is not part of the vertex array's state, so binding m.vao alone would leave
    // the upload going to another buffer.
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

// Acts on the bound vertex array. The byte offset chooses the first instance, because GL 3.3 has
// no draw call with a base instance. The four columns lie 16 bytes apart: offset 160 gives 160,
// 176, 192 and 208.
void GlRenderer::bindInstanceAttributes(std::size_t offset) {
    gl_.glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < 4; ++i)
        gl_.glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, instanceStride,
                                  reinterpret_cast<void*>(offset + static_cast<std::size_t>(i) * 16));
}

// Turns a material into a kind and feature bits. A lit material with a main texture and _Cutoff
// 0.5 asks for 1 + 4 = 5. A shader name other than unlit or dissolve is drawn as lit.
GlRenderer::Program* GlRenderer::programFor(const Material& material, bool lamps, bool near) {
    const auto& textures = material.textures();
    // An entry whose texture is null counts as absent, so no variant is chosen that would sample
    // it.
    auto has = [&](const char* name) {
        const auto t = textures.find(name);
        return t != textures.end() && t->second.texture != nullptr;
    };
    unsigned features = has("_MainTex") ? texturedFeature : 0;
    const std::string& shader = material.shader();
    if (shader != "unlit" && near && has("_BumpMap")) features |= bumpedFeature;
    if (shader != "unlit" && material.getColor("_RimColor").w > 0.0f) features |= rimFeature;
    if (material.getFloat("_Cutoff") > 0.0f) features |= cutoutFeature;
    if (material.getFloat("_Sway") != 0.0f) features |= swayFeature;
    // Unlit has no lamp variant, so `lamps` is ignored here; the normal map and rim bits were
    // already held back above.
    if (shader == "unlit") return program(ProgramKind::unlit, features);
    if (shader == "dissolve")
        return program(lamps ? ProgramKind::dissolveLamps : ProgramKind::dissolve, features);
    return program(lamps ? ProgramKind::litLamps : ProgramKind::lit, features);
}

// Five surface kinds with 32 variants, two skies and three single programs make 165. It carries on
// after a failure so that `failed`, which is appended to and not cleared, names them all.
bool GlRenderer::compileEveryVariant(std::string* failed) {
    bool all = true;
    for (std::size_t k = 0; k < static_cast<std::size_t>(ProgramKind::count); ++k) {
        const auto kind = static_cast<ProgramKind>(k);
        const unsigned variants = isSurface(kind)            ? surfaceFeatureVariants
                                  : kind == ProgramKind::sky ? skyFeatureVariants
                                                             : 1;
        for (unsigned f = 0; f < variants; ++f)
            if (!program(kind, f)) {
                all = false;
                if (failed)
                    *failed += std::string(programSources[k].name) + " (features " + std::to_string(f) + ") ";
            }
    }
    return all;
}

// The stamps come from gpuMesh(), gpuTexture() and mergedBatch(). References from those calls die
// with their entry, so this must not run between fetching an object and drawing it. Something
// evicted and then needed again is simply uploaded anew.
void GlRenderer::evictUnused() {
    // Meshes and textures not drawn for a while (their scene went away) free their GPU memory.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // An entry last used in frame 100 survives frame 700 and goes in 701. Stamps are never
        // ahead of frame_, so the unsigned difference does not wrap.
        if (frame_ - it->second.lastUsed > 600) {
            gl_.glDeleteVertexArrays(1, &it->second.vao);
            gl_.glDeleteBuffers(1, &it->second.vbo);
            gl_.glDeleteBuffers(1, &it->second.ibo);
            // erase() returns the next entry; stepping on from the erased iterator would be
            // invalid.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = merged_.begin(); it != merged_.end();) {
        // Merged batches go sooner than meshes: each holds its own vertices for every instance,
        // plus a copy of the matrices.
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

// Returns false, leaving the outputs alone, when the API was not loaded. It must run before the
// buffers are swapped, as the back buffer's content is undefined afterwards. The window's
// framebuffer stays bound.
bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!gl_.glReadPixels) return false;
    // At least 1 in each direction, so a window without a size still gives a valid read and a
    // non-empty buffer.
    width = std::max(engine_.display().nativeWidth(), 1);
    height = std::max(engine_.display().nativeHeight(), 1);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width * height * 4));
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.glReadBuffer(GL_BACK);
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first, so the rows are copied in reverse: with a height of 3,
    // output row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    // The window has no alpha of its own: keep the PNG opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return gl_.glGetError() == GL_NO_ERROR;
}

}  // namespace engine::render::gl
