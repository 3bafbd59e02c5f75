#pragma once
// The OpenGL 3.3 core renderer (kept to what OpenGL ES 3.0 also offers). Each frame:
// every enabled camera in depth order draws into its viewport of the 3D target (the
// display's render resolution), the target is scaled to the window, and the UI is drawn
// on top at window resolution. Needs a current GL context when constructed and used.
// gl_resources.cpp holds the GPU side (programs, buffers, caches), gl_scene_pass.cpp the
// frame and each camera's pass, gl_ui_pass.cpp the UI.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/gl/font_atlas.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/render_list.h"

namespace engine::render::gl {

struct GlRendererOptions {
    std::string fontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string fontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

struct GlFrameStats {
    RenderStats scene;
    int uiQuads = 0;
    int uiDraws = 0;
    int drawCalls = 0;
    int clears = 0;
    int skyPasses = 0;
    int lampDraws = 0;        // scene draws with the shader that adds point lights
    int programSwitches = 0;  // in the scene passes
    // Triangles sent by the scene's draws: a software rasteriser shades vertices and sets up
    // triangles on the drawing thread, so these cost the frame one after another.
    long long triangles = 0;
};

// The renderer's shader programs. Each is compiled the first time a frame needs it, so a
// start-up frame pays only for what it draws. The *Lamps variants add the point lights;
// each surface kind also has a variant that samples the main texture, used only by
// materials that have one.
enum class ProgramKind { lit, litLamps, unlit, dissolve, dissolveLamps, sky, shadow, particle, ui, count };
// What a surface program is compiled with, by its material: a main texture, a normal map
// (_BumpMap, lit kinds only), alpha testing (_Cutoff above 0), an edge light (_RimColor
// with a strength, lit kinds only) and wind (_Sway not 0).
constexpr unsigned texturedFeature = 1u, bumpedFeature = 2u, cutoutFeature = 4u, rimFeature = 8u,
                   swayFeature = 16u;
constexpr unsigned surfaceFeatureVariants = 32;
// The sky's one variant: stars, drawn only at night. A software rasteriser runs both sides of
// a branch on a uniform, so a day sky would pay for the stars on every pixel.
constexpr unsigned starsFeature = 1u;
constexpr unsigned skyFeatureVariants = 2;
// Normal maps fade out from this share of the quality level's normal-map distance to the
// whole of it: by then their relief is a pixel or less, and a draw that stays beyond it takes
// the variant without them, which saves a texture fetch and a tangent frame on every pixel.
// Fading first means the switch shows no seam.
constexpr float bumpFadeFrom = 0.6f;

class GlRenderer : public RenderBackend {
public:
    explicit GlRenderer(Engine& engine, GlRendererOptions options = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the context lacked what the renderer needs (logged); render() then only clears.
    bool ok() const { return ok_; }
    // Whether a program has been compiled (and linked) yet, in either texture variant.
    bool compiled(ProgramKind kind) const;
    // Compiles every program in every variant (tests); false, with their names in `failed`,
    // when any fails.
    bool compileEveryVariant(std::string* failed = nullptr);
    void render(Scene& scene) override;
    const GlFrameStats& stats() const { return stats_; }
    const RenderList& renderList() const { return list_; }

    // The window's current image (what the last render() drew), rows top to bottom, RGBA.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    Api& api() { return gl_; }

private:
    struct Program;
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    // A batch of small meshes pre-transformed into one vertex buffer; rebuilt only when
    // its instances change.
    struct MergedBatch {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint64_t meshVersion = 0;
        std::vector<Mat4> matrices;
        std::uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t lastUsed = 0;
    };
    struct UiVertex {
        float pos[2];
        float uv[2];
        float local[2];
        std::uint8_t color[4];
        float shape[3];
        float fill[4];
    };
    struct UiDraw {
        std::uint32_t firstQuad;
        std::uint32_t quads;
        const Texture* image;
    };

    // What the scene pass last set, so that runs of one program or material skip the calls.
    struct PassState {
        Program* program = nullptr;
        const Material* material = nullptr;
        std::uint64_t materialVersion = 0;
        bool culling = true;
    };

    // GPU resources and caches (gl_resources.cpp).
    void createResources();
    void ensureTarget(int width, int height);
    GpuMesh& gpuMesh(const Mesh& mesh);
    unsigned gpuTexture(const Texture& texture);
    void bindInstanceAttributes(std::size_t offsetBytes);
    MergedBatch& mergedBatch(int cameraIndex, const Batch& batch, const Mat4* matrices);
    void evictUnused();
    // Compiles the program on first use; nullptr when it failed (logged once).
    Program* program(ProgramKind kind, unsigned features = 0);
    // `near`: the draw comes within the quality level's normal-map distance of the camera.
    Program* programFor(const Material& material, bool lamps, bool near = true);

    // The scene pass (gl_scene_pass.cpp): a camera's frame, one function per phase.
    void drawCamera(const CameraFrame& frame, const CameraFrame* skyFrom, int targetW, int targetH);
    const CameraFrame* skyToDefer(std::size_t cameraIndex) const;
    bool needsFrameClear(int targetW, int targetH) const;
    bool beginViewport(const Camera& camera, int targetW, int targetH);
    void clearViewport(ClearMode mode, const Color& background);
    void uploadInstances(const CameraFrame& frame);
    void drawOpaque(const CameraFrame& frame, PassState& pass);
    void drawSky(const CameraFrame& frame, const Material& sky);
    void drawShadows(const CameraFrame& frame, PassState& pass);
    void drawTransparent(const CameraFrame& frame, PassState& pass);
    void drawParticles(const CameraFrame& frame);
    void drawItem(const CameraFrame& frame, PassState& pass, const Mesh& mesh, const Material& material,
                  std::size_t first, std::size_t count, const Batch* merge, bool lamps, bool near);
    void applyMaterial(Program& p, const Material& m);
    void applyFrameUniforms(Program& p, const CameraFrame& frame);

    // The UI pass (gl_ui_pass.cpp).
    void drawUi(Scene& scene, int width, int height);
    bool buildUi(Scene& scene, int width, int height);
    void addQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                 const Color& color, float radius, float fillMethod, float fillAmount, float fillOrigin,
                 float mode, const Texture* image);

    Engine& engine_;
    GlRendererOptions options_;
    Api gl_;
    bool ok_ = false;
    std::uint64_t frame_ = 0;
    RenderList list_;
    GlFrameStats stats_;

    std::unique_ptr<Program> programs_[static_cast<std::size_t>(ProgramKind::count)][surfaceFeatureVariants];
    std::unique_ptr<FontAtlas> fonts_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    float maxAnisotropy_ = -1.0f;  // what the device filters at most; below 0 until asked
    std::unordered_map<std::uint64_t, MergedBatch> merged_;
    std::vector<Vertex> mergeVertices_;
    std::vector<std::uint32_t> mergeIndices_;
    int cameraIndex_ = 0;
    std::shared_ptr<Material> defaultSky_;
    std::shared_ptr<Material> defaultParticle_;

    unsigned emptyVao_ = 0;
    unsigned instanceVbo_ = 0, shadowVbo_ = 0, particleVbo_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;  // unit quad corners for shadows and particles
    unsigned shadowVao_ = 0, particleVao_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::size_t uiIboQuads_ = 0;
    unsigned fbo_ = 0, fboColor_ = 0, fboDepth_ = 0;
    int fboW_ = 0, fboH_ = 0;

    std::vector<UiVertex> uiVertices_;
    std::vector<UiDraw> uiDraws_;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace engine::render::gl
