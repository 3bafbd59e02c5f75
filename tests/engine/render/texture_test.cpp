// Each engine draws with textures of its own: a test world, or a second engine in the same
// process, must never hand another engine's texture (and the GPU copy a renderer keys on its
// id) to its materials.
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;
using namespace engine::render;

int linesNaming(const Log& log, const std::string& text) {
    return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

// Looks a texture up by name alone, as the renderer and shared helpers do, from its update.
struct LooksUp : Component {
    TexturePtr seen;
    void update() override { seen = texture("Noise"); }
};

TEST(TextureLibrary, EachEngineHasItsOwnBuiltInsGoneWithIt) {
    auto first = std::make_unique<engine::testing::World>();
    engine::testing::World second;
    Engine& a = first->engine();
    Engine& b = second.engine();

    for (const char* name : {"White", "Noise", "Checker", "SoftCircle"}) {
        SCOPED_TRACE(name);
        const TexturePtr mine = texture(a, name);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->name(), name);
        EXPECT_EQ(texture(a, name), mine);
        EXPECT_NE(texture(b, name), mine);
        EXPECT_NE(texture(b, name)->id(), mine->id());
    }

    std::weak_ptr<const Texture> noise = texture(a, "Noise");
    first.reset();
    EXPECT_TRUE(noise.expired());
    EXPECT_NE(texture(b, "Noise"), nullptr);
}

TEST(TextureLibrary, ANameAloneResolvesThroughTheEngineAtWork) {
    engine::testing::World a, b;
    TexturePtr built;
    LooksUp* looker = nullptr;
    a.loadScene([&](Scene& scene) {
        built = texture("Noise");
        looker = &scene.createObject("Looker").addComponent<LooksUp>();
    });
    EXPECT_EQ(built, texture(a.engine(), "Noise"));

    a.frame();
    EXPECT_EQ(looker->seen, texture(a.engine(), "Noise"));

    // Outside any engine's frame a name gives the shared built-ins: a texture, but no engine's.
    EXPECT_EQ(Engine::atWork(), nullptr);
    const TexturePtr loose = texture("Noise");
    ASSERT_NE(loose, nullptr);
    EXPECT_NE(loose, texture(a.engine(), "Noise"));
    EXPECT_NE(loose, texture(b.engine(), "Noise"));
    EXPECT_EQ(loose->width(), texture(a.engine(), "Noise")->width());
}

TEST(TextureLibrary, AnUnknownNameWarnsOnceAndGivesTheFallback) {
    engine::testing::World world;
    Engine& engine = world.engine();
    auto& library = TextureLibrary::of(engine);

    // What the game registers is not there in a world the game never set up.
    for (const char* name : {"Crate", "Grass", "Camo"}) EXPECT_FALSE(library.has(name)) << name;

    const TexturePtr first = texture(engine, "Crate");
    const TexturePtr again = texture(engine, "Crate");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, library.fallback());
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->pixel(1, 1), Color(1.0f));
    EXPECT_EQ(linesNaming(engine.log(), "no texture named 'Crate'"), 1);
    EXPECT_EQ(engine.log().errorCount(), 0);
    // Asking does not register it.
    EXPECT_FALSE(library.has("Crate"));
}

TEST(TextureLibrary, RegisteredTexturesAreMadeOnceOnFirstRequest) {
    engine::testing::World world;
    auto& library = TextureLibrary::of(world.engine());
    int made = 0, replacementMade = 0;
    library.define("Stripes", [&] {
        ++made;
        return Texture::checker("Stripes", 8, 2, Color(1.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
    });
    EXPECT_TRUE(library.has("Stripes"));
    EXPECT_EQ(made, 0);

    // A second registration (a kit set up again) keeps the first, and a built-in stays itself.
    library.define("Stripes", [&] {
        ++replacementMade;
        return Texture::solid("Stripes", Color(0.5f));
    });
    library.define("White", [] { return Texture::solid("White", Color(0.0f, 0.0f, 0.0f, 1.0f)); });

    const TexturePtr stripes = library.get("Stripes");
    EXPECT_EQ(library.get("Stripes"), stripes);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(replacementMade, 0);
    EXPECT_EQ(stripes->width(), 8);
    EXPECT_EQ(library.fallback()->pixel(0, 0), Color(1.0f));

    // A maker that fails to make anything is a broken registration, not an empty texture.
    library.define("Broken", [] { return std::shared_ptr<Texture>(); });
    EXPECT_EQ(library.get("Broken"), library.fallback());
    EXPECT_EQ(linesNaming(world.engine().log(), "no texture named 'Broken'"), 1);
}

TEST(FractalNoise, WrapsAtItsEdgesAndStaysInRange) {
    const FractalNoise noise(32, 7u, 3.0f);
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 32; x += 5) {
            const float v = noise.at(x, y);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            EXPECT_NEAR(noise.at(x + 32, y), v, 1e-5f) << x << "," << y;
            EXPECT_NEAR(noise.at(x, y - 32), v, 1e-5f) << x << "," << y;
        }
}

// Every level down to 1 x 1, whatever the shape: a side that reaches 1 first stays 1 while
// the other halves on, and each level is the average of what it covers.
TEST(Texture, MipLevelsHalveDownToOnePixelAndKeepTheAverage) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Texture odd("Odd", c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                odd.setPixel(x, y, (x + y) % 2 ? Color(1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f));
        const auto& levels = odd.mipmaps();
        ASSERT_EQ(levels.size(), c.sizes.size());
        EXPECT_EQ(odd.levelCount(), static_cast<int>(levels.size()) + 1);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].pixels.size(),
                      static_cast<std::size_t>(levels[i].width * levels[i].height * 4));
        }
        // A checker of even sides averages to grey at every level.
        if (c.width % 2 == 0 && c.height % 2 == 0) {
            for (const auto& l : levels) EXPECT_NEAR(l.pixels[0], 128, 1);
        }
    }
    Texture sharp("Sharp", 4, 4);
    sharp.smooth = false;
    EXPECT_TRUE(sharp.mipmaps().empty()) << "a texture drawn without filtering has no levels";
}

// Averaging normals shortens them; a far surface lit with short normals goes dark. Each
// level of a normal map holds unit normals again.
TEST(Texture, NormalMapLevelsHoldUnitNormals) {
    Texture normals("Bumps", 4, 4);
    normals.normalMap = true;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Vec3 n = glm::normalize(Vec3(x % 2 ? 0.8f : -0.8f, 0.0f, 0.6f));
            normals.setPixel(x, y, Color(n * 0.5f + 0.5f, 1.0f));
        }
    for (const auto& level : normals.mipmaps()) {
        const auto* p = level.pixels.data();
        const Vec3 n = Vec3(p[0], p[1], p[2]) / 255.0f * 2.0f - 1.0f;
        EXPECT_NEAR(glm::length(n), 1.0f, 0.02f);
        EXPECT_GT(n.z, 0.95f) << "the sideways tilts cancel";
    }
}

// A painted texture costs nothing until its pixels are read, and is painted once.
TEST(Texture, APainterRunsOnceOnFirstUseOfThePixels) {
    int painted = 0;
    Texture t("Painted", 4, 2, [&](Texture& self) {
        ++painted;
        for (int x = 0; x < 4; ++x) self.setPixel(x, 1, Color(0.0f, 0.0f, 1.0f, 1.0f));
    });
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.pixel(2, 1), Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(t.pixel(2, 0), Color(1.0f)) << "unpainted pixels start white";
    EXPECT_EQ(t.pixels().size(), 32u);
    t.mipmaps();
    EXPECT_EQ(painted, 1);
}

// A renderer that holds its own copy drops the pixels; whoever reads them next (a lost
// context re-uploading, a second renderer) gets the same pixels and levels, painted again.
// Pixels drawn by hand have nothing to repaint them from, so they stay.
TEST(Texture, ReleasedPixelsArePaintedAgainWhenAskedFor) {
    auto paint = [](Texture& self) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) self.setPixel(x, y, Color(x / 8.0f, y / 8.0f, 0.5f, 1.0f));
    };
    Texture t("Painted", 8, 8, paint);
    ASSERT_TRUE(t.repaintable());
    const std::vector<std::uint8_t> first = t.pixels();
    const std::vector<std::uint8_t> firstSmallest = t.mipmaps().back().pixels;
    const std::size_t levels = t.mipmaps().size();
    t.releasePixels();
    EXPECT_EQ(t.paintCount(), 1) << "released, not yet repainted";
    t.releasePixels();  // twice is the same as once
    EXPECT_EQ(t.mipmaps().size(), levels) << "the levels come back with the pixels";
    EXPECT_EQ(t.mipmaps().back().pixels, firstSmallest);
    EXPECT_EQ(t.pixels(), first);
    EXPECT_EQ(t.paintCount(), 2);

    Texture byHand("ByHand", 2, 2);
    byHand.setPixel(1, 1, Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(byHand.repaintable());
    byHand.releasePixels();
    EXPECT_EQ(byHand.pixels().size(), 16u);
    EXPECT_EQ(byHand.pixel(1, 1), Color(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
