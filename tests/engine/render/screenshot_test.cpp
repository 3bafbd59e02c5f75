// Draws the engine's example scene in a real window (under Xvfb with Mesa's software
// renderer in the test suite), takes screenshots and checks pixels at known places: each
// phase of a camera's frame and the UI pass leave their mark where they should.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/style.h"
#include "engine/window/sdl_window.h"
#include "example_scene.h"

namespace {

using engine::Color;

std::filesystem::path outDir() {
    const char* d = std::getenv("RIDGELINE_SCREENSHOT_DIR");
    std::filesystem::path p = d && *d ? d : std::filesystem::temp_directory_path() / "ridgeline-screenshots";
    std::filesystem::create_directories(p);
    return p;
}

struct Image {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    Color at(float fx, float fy) const {
        int x = std::clamp(static_cast<int>(fx * static_cast<float>(w)), 0, w - 1);
        int y = std::clamp(static_cast<int>(fy * static_cast<float>(h)), 0, h - 1);
        const auto* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        return Color(p[0], p[1], p[2], 255) / 255.0f;
    }
    // Fraction of pixels in a canvas-space box (fractions of the image) close to a colour.
    float coverage(float x0, float y0, float x1, float y1, const Color& c, float tolerance) const {
        int n = 0, hit = 0;
        for (int y = static_cast<int>(y0 * static_cast<float>(h));
             y < static_cast<int>(y1 * static_cast<float>(h)); ++y)
            for (int x = static_cast<int>(x0 * static_cast<float>(w));
                 x < static_cast<int>(x1 * static_cast<float>(w)); ++x) {
                const auto* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
                Color px = Color(p[0], p[1], p[2], 255) / 255.0f;
                ++n;
                if (std::abs(px.x - c.x) < tolerance && std::abs(px.y - c.y) < tolerance &&
                    std::abs(px.z - c.z) < tolerance)
                    ++hit;
            }
        return n ? static_cast<float>(hit) / static_cast<float>(n) : 0.0f;
    }
};

::testing::AssertionResult near(const Color& got, const Color& want, float tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x << ", "
                   << want.y << ", " << want.z << ")";
    return ::testing::AssertionSuccess();
}

bool isSky(const Color& c) {
    return c.z > c.x + 0.05f && c.z > 0.55f;
}  // blue above
bool isGround(const Color& c) {
    return c.y > c.z && c.y > 0.15f && c.x < 0.75f;
}  // greens and earth

class ExampleWindow : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>(nullptr, nullptr);
        engine_->scenes().setBuildList({{"Example", [](engine::Scene& s) { example_scene::build(s); }}});
        engine::window::WindowOptions o;
        o.pace = false;
        o.fixedFrameTime = 1.0 / 60.0;
        std::string error;
        window_ = engine::window::SdlWindow::create(*engine_, o, &error);
        ASSERT_TRUE(window_) << error;
        ui_ = std::make_unique<engine::ui::EventSystem>(*engine_);
        engine_->addInputHandler(ui_.get());
        engine_->scenes().loadNow(0);
        // Park the pointer off every widget so nothing shows its hover look.
        engine_->input().setPointer({0.5f, 0.3f});
        for (int i = 0; i < 30; ++i) window_->frame(1.0 / 60.0);
    }
    void TearDown() override {
        window_.reset();
        ui_.reset();
        engine_.reset();
    }
    // Where a world point lands in the image, as fractions from the top left.
    engine::Vec2 onScreen(engine::Vec3 world) {
        auto* cam =
            engine_->scenes().current()->findObject("Main Camera")->getComponent<engine::render::Camera>();
        const engine::render::ViewSetup view = cam->viewSetup({1280.0f, 720.0f});
        const engine::Vec4 clip = view.projection() * view.view() * engine::Vec4(world, 1.0f);
        return {0.5f + 0.5f * clip.x / clip.w, 0.5f - 0.5f * clip.y / clip.w};
    }
    Image shot(const std::string& name) {
        Image img;
        EXPECT_TRUE(window_->capture(img.rgba, img.w, img.h));
        EXPECT_TRUE(engine_->display().saveScreenshot((outDir() / name).string()));
        return img;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::ui::EventSystem> ui_;
    std::unique_ptr<engine::window::SdlWindow> window_;
};

TEST_F(ExampleWindow, SkyGroundButtonAndTextAreWhereTheyBelong) {
    Image img = shot("example.png");
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    EXPECT_TRUE(isSky(img.at(0.5f, 0.06f))) << "sky at the top";
    EXPECT_TRUE(isGround(img.at(0.5f, 0.93f))) << "ground at the bottom";
    // The primary button (untouched) left of its label.
    EXPECT_TRUE(near(img.at((1280.0f - 24.0f - 290.0f) / 1280.0f, (720.0f - 104.0f - 34.0f) / 720.0f),
                     engine::ui::style::Theme{}.primary.normal, 0.03f));
    // The accent button wears the accent colour.
    EXPECT_TRUE(near(img.at((1280.0f - 24.0f - 136.0f) / 1280.0f, (720.0f - 24.0f - 10.0f) / 720.0f),
                     engine::ui::style::Theme{}.accent.normal, 0.03f));
    // The title's ink covers part of its box, and the panel shows around it.
    const float title = img.coverage(100.0f / 1280.0f, 46.0f / 720.0f, 370.0f / 1280.0f, 96.0f / 720.0f,
                                     engine::ui::style::Theme{}.title, 0.06f);
    EXPECT_GT(title, 0.12f);
    EXPECT_LT(title, 0.7f);
}

// One mark per phase of the scene pass: opaque runs (one merged), the blob shadow, the
// blended pane and both particle systems, each with its own run of the particle buffer.
TEST_F(ExampleWindow, EveryPhaseOfTheScenePassDrawsWhereItShould) {
    namespace ex = example_scene;
    Image img = shot("example_phases.png");
    auto at = [&](engine::Vec3 world) {
        const engine::Vec2 p = onScreen(world);
        return img.at(p.x, p.y);
    };
    auto luminance = [](const Color& c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; };

    const Color crate = at({ex::crateX0 + 4.0f, 0.4f, ex::crateRowZ});
    EXPECT_TRUE(crate.x > crate.y && crate.y > crate.z && crate.x > 0.25f)
        << "merged crates: " << crate.x << " " << crate.y << " " << crate.z;
    const Color ember = at(ex::embers);
    EXPECT_TRUE(ember.x > 0.7f && ember.z < 0.35f && ember.x > ember.y + 0.2f)
        << "world-space particles: " << ember.x << " " << ember.y << " " << ember.z;
    const Color spark = at(ex::sparks);
    EXPECT_TRUE(spark.z > 0.6f && spark.z > spark.y + 0.15f && spark.x < 0.4f)
        << "local-space particles: " << spark.x << " " << spark.y << " " << spark.z;
    const Color pane = at(ex::panePosition);
    EXPECT_TRUE(pane.x > pane.y + 0.2f && pane.x > pane.z + 0.2f && pane.y > 0.05f)
        << "red glass over what lies behind: " << pane.x << " " << pane.y << " " << pane.z;

    // The ground just in front of the post lies in its shadow; a little to the side it does not.
    const engine::Vec3 inShadow{ex::postPosition.x, 0.0f, ex::postPosition.z + 0.5f};
    const engine::Vec3 inSun{ex::postPosition.x + ex::postShadow, 0.0f, ex::postPosition.z + 0.5f};
    EXPECT_LT(luminance(at(inShadow)), 0.85f * luminance(at(inSun)));
    EXPECT_TRUE(isGround(at(inSun)));
}

TEST_F(ExampleWindow, HalfResolutionStillFillsTheWindow) {
    engine_->display().setResolution(640, 360, false);
    for (int i = 0; i < 3; ++i) window_->frame(1.0 / 60.0);
    Image img = shot("example_half.png");
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    EXPECT_EQ(engine_->display().width(), 640);
    // The scaled 3D view reaches every edge: sky along the top, ground along the bottom.
    for (float x : {0.01f, 0.25f, 0.5f, 0.75f, 0.99f}) {
        EXPECT_TRUE(isSky(img.at(x, 0.005f))) << "top at " << x;
    }
    for (float x : {0.5f, 0.6f}) EXPECT_TRUE(isGround(img.at(x, 0.995f))) << "bottom at " << x;
    EXPECT_TRUE(isGround(img.at(0.995f, 0.6f))) << "right edge";
    // The UI still draws at window resolution, where it was.
    EXPECT_TRUE(near(img.at((1280.0f - 24.0f - 290.0f) / 1280.0f, (720.0f - 104.0f - 34.0f) / 720.0f),
                     engine::ui::style::Theme{}.primary.normal, 0.03f));
}

TEST_F(ExampleWindow, AResizedWindowKeepsTheUiInProportion) {
    SDL_SetWindowSize(window_->sdlWindow(), 1024, 768);
    for (int i = 0; i < 5; ++i) window_->frame(1.0 / 60.0);
    Image img = shot("example_4x3.png");
    ASSERT_EQ(img.w, 1024);
    ASSERT_EQ(img.h, 768);
    // The 3D view follows the window while the game has chosen no resolution.
    EXPECT_EQ(engine_->display().width(), 1024);
    // Canvas: scaled by min(1024/1280, 768/720) = 0.8, so 1280 x 960 units; the DEPLOY
    // button keeps its size in units and its place at the bottom right.
    const float s = 0.8f;
    EXPECT_TRUE(near(img.at((1280.0f - 24.0f - 290.0f) * s / 1024.0f, (960.0f - 104.0f - 34.0f) * s / 768.0f),
                     engine::ui::style::Theme{}.primary.normal, 0.03f));
    EXPECT_FALSE(near(img.at((1280.0f - 24.0f - 290.0f) * s / 1024.0f, (960.0f - 104.0f + 8.0f) * s / 768.0f),
                      engine::ui::style::Theme{}.primary.normal, 0.03f))
        << "just below the button";
    EXPECT_TRUE(isSky(img.at(0.5f, 0.02f)));
}

// Full screen covers the whole screen (the virtual one has no window manager to do it for
// us), and the picture and the interface follow; F11 and Alt+Enter switch both ways.
TEST_F(ExampleWindow, FullScreenFillsTheScreenAndF11OrAltEnterSwitchIt) {
    SDL_SetWindowSize(window_->sdlWindow(), 640, 360);
    for (int i = 0; i < 3; ++i) window_->frame(1.0 / 60.0);
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_->sdlWindow()), &screen), 0);
    auto press = [](SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    struct Step {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        bool fullscreen;
    };
    for (const Step& step :
         {Step{"F11", SDLK_F11, KMOD_NONE, true}, Step{"Alt+Enter", SDLK_RETURN, KMOD_LALT, false},
          Step{"Alt+Enter", SDLK_RETURN, KMOD_LALT, true}, Step{"F11", SDLK_F11, KMOD_NONE, false}}) {
        SCOPED_TRACE(std::string(step.name) + (step.fullscreen ? " into" : " out of") + " full screen");
        press(step.key, step.mod);
        for (int i = 0; i < 5; ++i) window_->frame(1.0 / 60.0);
        EXPECT_EQ(window_->isFullscreen(), step.fullscreen);
        EXPECT_EQ(engine_->display().fullscreen(), step.fullscreen);
        Image img = shot(step.fullscreen ? "example_fullscreen.png" : "example_windowed_again.png");
        ASSERT_EQ(img.w, step.fullscreen ? screen.w : 640);
        ASSERT_EQ(img.h, step.fullscreen ? screen.h : 360);
        EXPECT_EQ(engine_->display().nativeWidth(), img.w);
        // The picture reaches every edge: nothing is left black beside or above it.
        for (float x : {0.01f, 0.5f, 0.99f}) EXPECT_TRUE(isSky(img.at(x, 0.01f))) << "top at " << x;
        EXPECT_TRUE(isGround(img.at(0.5f, 0.99f))) << "bottom";
        EXPECT_TRUE(isGround(img.at(0.99f, 0.6f))) << "right edge";
    }
}

// A sky camera that draws nothing under a depth-only camera on the same viewport: the sky
// waits for the upper camera's geometry. The picture must be the one the upper camera
// draws with that sky itself, and a change of sky must leave nothing of the old one.
TEST_F(ExampleWindow, ASkyCameraUnderADepthOnlyCameraDrawsTheSamePictureWithOneClear) {
    using engine::render::ClearMode;
    engine::Scene& scene = *engine_->scenes().current();
    auto* main = scene.findObject("Main Camera")->getComponent<engine::render::Camera>();
    const engine::render::MaterialPtr dusk = engine::render::Material::sky(
        Color(0.60f, 0.20f, 0.30f, 1.0f), Color(0.90f, 0.60f, 0.40f, 1.0f), Color(0.30f, 0.20f, 0.20f, 1.0f));
    main->sky = dusk;
    window_->frame(1.0 / 60.0);
    Image alone = shot("example_own_sky.png");

    engine::Object& under = scene.createObject("Sky Camera");
    under.local().position = main->object().local().position;
    under.local().rotation = main->object().local().rotation;
    auto& skyCam = under.addComponent<engine::render::Camera>();
    skyCam.fieldOfView = main->fieldOfView;
    skyCam.farClip = main->farClip;
    skyCam.cullingMask = 0;
    skyCam.depth = main->depth - 10.0f;
    skyCam.sky = dusk;
    main->clearMode = ClearMode::DepthOnly;
    window_->frame(1.0 / 60.0);
    Image layered = shot("example_sky_under.png");
    const auto& stats = window_->renderer().stats();
    EXPECT_EQ(stats.clears, 1) << "one depth clear; the sky and the geometry write every pixel";
    EXPECT_EQ(stats.skyPasses, 1);
    ASSERT_EQ(layered.rgba.size(), alone.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < alone.rgba.size(); ++i) differing += alone.rgba[i] != layered.rgba[i];
    EXPECT_EQ(differing, 0u) << "the deferred sky changed the picture";

    // Another sky the next frame shows whole: nothing of the last one stays behind.
    skyCam.sky = engine::render::Material::sky(
        Color(0.10f, 0.70f, 0.20f, 1.0f), Color(0.10f, 0.70f, 0.20f, 1.0f), Color(0.10f, 0.70f, 0.20f, 1.0f));
    window_->frame(1.0 / 60.0);
    Image green = shot("example_sky_green.png");
    EXPECT_TRUE(near(green.at(0.5f, 0.02f), Color(0.10f, 0.70f, 0.20f, 1.0f), 0.08f));
    EXPECT_TRUE(isGround(green.at(0.5f, 0.93f)));

    // Without any sky the depth-only camera's uncovered pixels are the frame's black, not
    // the sky of the frame before.
    under.setActive(false);
    window_->frame(1.0 / 60.0);
    Image bare = shot("example_no_sky.png");
    EXPECT_TRUE(near(bare.at(0.5f, 0.02f), Color(0.0f, 0.0f, 0.0f, 1.0f), 0.02f));
    EXPECT_TRUE(isGround(bare.at(0.5f, 0.93f)));
}

// Stars are a sky variant of their own: a night sky shows them and a day sky (no _Stars) is
// drawn without them, switching either way from one frame to the next.
TEST_F(ExampleWindow, StarsShowOnlyInASkyThatAsksForThem) {
    engine::Scene& scene = *engine_->scenes().current();
    auto* main = scene.findObject("Main Camera")->getComponent<engine::render::Camera>();
    const Color dark(0.02f, 0.02f, 0.05f, 1.0f);
    const engine::render::MaterialPtr night = engine::render::Material::sky(dark, dark, dark);
    main->sky = night;
    // Bright points in the upper sky, right of the title panel, above the sky's own colour.
    auto starPixels = [&](const char* name) {
        window_->frame(1.0 / 60.0);
        const Image img = shot(name);
        return 1.0f - img.coverage(0.4f, 0.0f, 1.0f, 0.15f, dark, 0.06f);
    };
    const float none = starPixels("example_sky_starless.png");
    night->setFloat("_Stars", 1.0f);
    const float starry = starPixels("example_sky_stars.png");
    night->setFloat("_Stars", 0.0f);
    const float again = starPixels("example_sky_starless_again.png");
    EXPECT_EQ(none, 0.0f);
    EXPECT_GT(starry, 0.0005f) << "no stars in a night sky";
    EXPECT_LT(starry, 0.2f) << "the stars fill the sky";
    EXPECT_EQ(again, 0.0f) << "the stars stayed after the sky lost them";
}

// Lamps cost a software rasteriser on every pixel of every lit surface, so only what lies
// within a lamp's reach is drawn with the shader that adds them, and only once one exists.
TEST_F(ExampleWindow, OnlySurfacesWithinALampsReachAreShadedForLamps) {
    namespace ex = example_scene;
    using engine::render::gl::ProgramKind;
    auto& renderer = window_->renderer();
    EXPECT_EQ(renderer.stats().lampDraws, 0);
    EXPECT_FALSE(renderer.compiled(ProgramKind::litLamps)) << "compiled before any lamp needed it";
    EXPECT_FALSE(renderer.compiled(ProgramKind::dissolve)) << "compiled before anything dissolved";
    EXPECT_TRUE(renderer.compiled(ProgramKind::lit));
    auto luminance = [](const Color& c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; };
    const engine::Vec2 below = onScreen({ex::postPosition.x + 1.5f, 0.0f, ex::postPosition.z + 1.5f});
    const float before = luminance(shot("example_unlamped.png").at(below.x, below.y));

    engine::Scene& scene = *engine_->scenes().current();
    engine::Object& lamp = scene.createObject("Lamp");
    lamp.local().position = {ex::postPosition.x + 1.5f, 1.0f, ex::postPosition.z + 1.5f};
    auto& glow = lamp.addComponent<engine::render::PointLight>();
    glow.range = 4.0f;
    glow.intensity = 2.0f;
    window_->frame(1.0 / 60.0);
    const int lamped = renderer.stats().lampDraws;
    EXPECT_GT(lamped, 0);
    EXPECT_LT(lamped, renderer.stats().scene.batches) << "the far crates lie out of the lamp's reach";
    EXPECT_GT(luminance(shot("example_lamped.png").at(below.x, below.y)), before + 0.05f);

    lamp.setActive(false);
    window_->frame(1.0 / 60.0);
    EXPECT_EQ(renderer.stats().lampDraws, 0);
    EXPECT_NEAR(luminance(shot("example_unlamped_again.png").at(below.x, below.y)), before, 0.01f);
}

// Untextured surfaces draw with a program that never samples a texture. A material that
// gains or loses its texture must switch programs without the picture noticing: a white
// texture shows exactly what no texture shows, a grey one darkens, and taking it away
// gives the first picture back.
TEST_F(ExampleWindow, AMaterialGainingOrLosingItsTextureSwitchesProgramsInvisibly) {
    using engine::render::gl::ProgramKind;
    auto& renderer = window_->renderer();
    EXPECT_TRUE(renderer.compiled(ProgramKind::lit));
    engine::Object* ground = engine_->scenes().current()->findObject("Ground");
    ASSERT_NE(ground, nullptr);
    auto* groundRenderer = ground->getComponent<engine::render::MeshRenderer>();
    ASSERT_NE(groundRenderer, nullptr);
    ASSERT_TRUE(groundRenderer->sharedMaterial);
    engine::render::Material& grass = *groundRenderer->sharedMaterial;
    const Image bare = shot("example_untextured.png");

    grass.setTexture("_MainTex", engine::render::Texture::solid("White", Color(1.0f)));
    window_->frame(1.0 / 60.0);
    const Image white = shot("example_white_texture.png");
    ASSERT_EQ(white.rgba.size(), bare.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < bare.rgba.size(); ++i) differing += bare.rgba[i] != white.rgba[i];
    EXPECT_EQ(differing, 0u) << "a white texture changed the picture";

    grass.setTexture("_MainTex", engine::render::Texture::solid("Grey", Color(0.5f, 0.5f, 0.5f, 1.0f)));
    window_->frame(1.0 / 60.0);
    const Color grey = shot("example_grey_texture.png").at(0.5f, 0.93f);
    const Color plain = bare.at(0.5f, 0.93f);
    EXPECT_NEAR(grey.y, plain.y * 0.5f, 0.03f) << "the ground is not drawn with its texture";

    grass.setTexture("_MainTex", nullptr);
    window_->frame(1.0 / 60.0);
    const Image again = shot("example_untextured_again.png");
    differing = 0;
    for (std::size_t i = 0; i < bare.rgba.size(); ++i) differing += bare.rgba[i] != again.rgba[i];
    EXPECT_EQ(differing, 0u) << "the texture stayed after it was taken away";
}

// Every program in every variant (texture, normal map, alpha test, lamps, dissolve) must
// compile and link: a variant is only built when a frame first needs it, so an error in one
// would otherwise show only in the scene that happens to use it.
TEST_F(ExampleWindow, EveryShaderVariantCompilesAndLinks) {
    std::string failed;
    EXPECT_TRUE(window_->renderer().compileEveryVariant(&failed)) << failed;
    for (const auto& line : engine_->log().lines()) EXPECT_EQ(line.find("shader"), std::string::npos) << line;
}

// A card's transparent texels are cut away (what lies behind shows through) and its opaque ones are
// drawn as before; a cutoff of 0 tests nothing.
TEST_F(ExampleWindow, CutoffDiscardsTexelsBelowItAndKeepsTheRest) {
    engine::Object* ground = engine_->scenes().current()->findObject("Ground");
    ASSERT_NE(ground, nullptr);
    engine::render::Material& grass = *ground->getComponent<engine::render::MeshRenderer>()->sharedMaterial;
    const Color plain = shot("example_uncut.png").at(0.5f, 0.93f);
    ASSERT_TRUE(isGround(plain));

    struct Case {
        float alpha, cutoff;
        bool shown;
    };
    for (const Case c : {Case{0.2f, 0.5f, false}, Case{0.8f, 0.5f, true}, Case{0.2f, 0.0f, true}}) {
        grass.setTexture("_MainTex",
                         engine::render::Texture::solid("Card", Color(1.0f, 1.0f, 1.0f, c.alpha)));
        grass.setFloat("_Cutoff", c.cutoff);
        window_->frame(1.0 / 60.0);
        const Color got = shot("example_cutoff.png").at(0.5f, 0.93f);
        if (c.shown)
            EXPECT_TRUE(near(got, plain, 0.02f)) << "alpha " << c.alpha << ", cutoff " << c.cutoff;
        else
            EXPECT_FALSE(near(got, plain, 0.05f))
                << "alpha " << c.alpha << " is below the cutoff but was drawn";
    }
}

// A normal map that points straight out of the surface must light it exactly as no map
// does (the tangent frame is built per pixel from derivatives, where a sign or scale slip
// shows at once); one that tilts the surface changes its light.
TEST_F(ExampleWindow, AFlatNormalMapLightsAsNoneAndATiltedOneChangesTheLight) {
    engine::Object* ground = engine_->scenes().current()->findObject("Ground");
    ASSERT_NE(ground, nullptr);
    engine::render::Material& grass = *ground->getComponent<engine::render::MeshRenderer>()->sharedMaterial;
    const Color plain = shot("example_unbumped.png").at(0.5f, 0.93f);

    grass.setTexture("_BumpMap", engine::render::Texture::solid("Flat", Color(0.5f, 0.5f, 1.0f, 1.0f)));
    window_->frame(1.0 / 60.0);
    EXPECT_TRUE(near(shot("example_flat_bump.png").at(0.5f, 0.93f), plain, 0.02f));

    grass.setTexture("_BumpMap", engine::render::Texture::solid("Tilted", Color(0.95f, 0.5f, 0.6f, 1.0f)));
    window_->frame(1.0 / 60.0);
    EXPECT_FALSE(near(shot("example_tilted_bump.png").at(0.5f, 0.93f), plain, 0.03f));
}

// A normal map fades out with distance: near it tilts the light, at the end of the fade a
// surface lights almost as one without it, and a draw that stays beyond the fade takes the
// variant without the map and lights exactly so. Slabs lie on the ground at three distances.
TEST_F(ExampleWindow, NormalMapsFadeOutWithDistanceWithoutASeam) {
    namespace ex = example_scene;
    engine_->quality().normalMapDistance = 30.0f;
    engine::Scene& scene = *engine_->scenes().current();
    struct Case {
        float distance, tolerance;
        bool tilted;
    };
    const Case cases[] = {{6.0f, 0.0f, true}, {29.0f, 0.03f, false}, {60.0f, 0.004f, false}};
    auto tilted = engine::render::Texture::solid("Tilted", Color(0.95f, 0.5f, 0.6f, 1.0f));
    std::vector<std::shared_ptr<engine::render::Material>> materials;
    std::vector<engine::Vec2> spots;
    for (const Case& c : cases) {
        auto m = engine::render::Material::lit(Color(0.6f, 0.6f, 0.6f, 1.0f));
        materials.push_back(m);
        // Slabs this thin and this near the camera's height: their top faces the camera's
        // pitch, and their nearest point lies within a slab's half-length of the distance.
        engine::Object& slab = scene.createObject("Slab");
        const float z = ex::cameraPosition.z - c.distance;
        slab.local().position = {0.0f, 0.25f, z};
        slab.local().scale = {1.5f, 0.1f, 0.5f};
        slab.addComponent<engine::render::MeshRenderer>(engine::render::Mesh::box(), m);
        spots.push_back(onScreen({0.0f, 0.3f, z}));
    }
    window_->frame(1.0 / 60.0);
    const Image plain = shot("example_slabs_plain.png");
    for (auto& m : materials) m->setTexture("_BumpMap", tilted);
    window_->frame(1.0 / 60.0);
    const Image bumped = shot("example_slabs_bumped.png");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Color a = plain.at(spots[i].x, spots[i].y), b = bumped.at(spots[i].x, spots[i].y);
        if (cases[i].tilted)
            EXPECT_FALSE(near(b, a, 0.03f))
                << "the normal map does not show at " << cases[i].distance << " m";
        else
            EXPECT_TRUE(near(b, a, cases[i].tolerance))
                << "the normal map still shows at " << cases[i].distance << " m";
    }
}

}  // namespace
