/*
 * The test asks for the pictures numbered 0 to 11, fetches each texture from the engine's library
 * and measures its opaque pixels. From their bounding box and number it judges whether the weapon
 * fills the box without flooding it.
 */
#include "game/arsenal/shop_weapon_pictures.h"

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"

using namespace ridgeline;

// Each of the ten pictures is a render of the battle model: a gun that spans its box from
// stock to muzzle on a clear background, in its own finish; any other number draws nothing.
TEST(ShopWeaponPictures, EachWeaponIsItsModelRenderedAcrossAClearBox) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    engine::Object& stage = s.createObject("Stage");
    std::vector<std::uint8_t> previous;
    // Starts one below and ends one above the valid range of 1 to 10, so both limits are tried.
    for (int number = 0; number <= 11; ++number) {
        SCOPED_TRACE(number);
        engine::Object& p = shopWeaponPicture(s, stage, style::Place::filling(), number, "Picture");
        auto* image = p.getComponent<engine::ui::Image>();
        if (number < 1 || number > 10) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        auto& library = engine::render::TextureLibrary::of(world.engine());
        ASSERT_TRUE(library.has(image->texture));
        engine::render::TexturePtr t = library.get(image->texture);
        ASSERT_EQ(t->width(), 3 * t->height());
        // The bounds start inside out, so the first opaque pixel sets all four. With none at all,
        // a texture 300 wide would give right - left = -301 and fail the fill check.
        int left = t->width(), right = -1, top = t->height(), bottom = -1, covered = 0;
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x)
                if (t->pixel(x, y).w > 0.5f) {
                    ++covered;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        for (auto [x, y] : {std::pair{0, 0}, {t->width() - 1, 0}, {0, t->height() - 1}})
            EXPECT_EQ(t->pixel(x, y).w, 0.0f) << "clear background";
        // One direction is enough, because a gun's own proportions decide which side it reaches
        // first. At 300 by 100 the span must exceed 255 across or 85 down.
        EXPECT_TRUE(right - left > t->width() * 85 / 100 || bottom - top > t->height() * 85 / 100)
            << "fills the box one way: " << right - left << " x " << bottom - top;
        const float share = static_cast<float>(covered) / static_cast<float>(t->width() * t->height());
        EXPECT_GT(share, 0.05f);
        EXPECT_LT(share, 0.6f);
        // Compares with the picture just before; the first one is compared with an empty list.
        EXPECT_NE(t->pixels(), previous) << "its own finish";
        previous = t->pixels();
    }
}
