/*
 * Draws small prize icons out of rounded rectangles, and maps a wheel prize code to its icon and
 * its label. prizePicture() makes the box and passes a Painter to the drawing function for the
 * look; each function adds parts as children of that box, placed by fractions, so an icon scales
 * with its place. Parts are layered in the order they are added, so reordering them changes the
 * picture.
 */
#include "game/rewards/prize_pictures.h"

#include <algorithm>

#include "game/rewards/spin_wheel.h"

namespace ridgeline::rewards {

using engine::Color;
using engine::Object;
using engine::Scene;

namespace {

struct Painter {
    Scene& scene;
    Object& box;
    // The box's shorter side, used where fractions do not reach: corner radii and the size of the
    // "$". A place with a zero side would give square corners and a "$" of size zero.
    float size;
    // A part by fractions of the box; `round` is the corner radius as a fraction of the
    // part's shorter side (0.5: a circle or a pill).
    engine::ui::Image& part(float x0, float y0, float x1, float y1, const Color& c, float round = 0.0f,
                            const char* name = "Part") {
        Object& o = scene.createObject(name, &box);
        auto& r = o.addComponent<engine::ui::Rect>();
        r.anchorMin = {x0, y0};
        r.anchorMax = {x1, y1};
        auto& img = o.addComponent<engine::ui::Image>();
        img.color = c;
        // A coin part 0.8 wide in a box of 46 gets 0.5 * 0.8 * 46 = 18.4, half its width, hence a
        // circle.
        img.cornerRadius = round * std::min(x1 - x0, y1 - y0) * size;
        // Keeps the parts out of pointer hits, so a picture lying on a button does not take its
        // presses.
        img.raycastTarget = false;
        return img;
    }
};

// The cap reaches into the shell so no gap shows between them, and the top cell is the same green
// at 45% opacity.
void battery(Painter& p) {
    const Color shell(0.86f, 0.90f, 0.93f, 1.0f), cell(0.47f, 0.92f, 0.36f, 1.0f);
    p.part(0.39f, 0.04f, 0.61f, 0.16f, shell, 0.3f, "Cap");
    p.part(0.22f, 0.12f, 0.78f, 0.97f, shell, 0.14f, "Shell");
    p.part(0.28f, 0.18f, 0.72f, 0.91f, Color(0.12f, 0.16f, 0.20f, 1.0f), 0.1f, "Inside");
    p.part(0.32f, 0.66f, 0.68f, 0.87f, cell, 0.1f, "Cell");
    p.part(0.32f, 0.43f, 0.68f, 0.63f, cell, 0.1f, "Cell");
    p.part(0.32f, 0.22f, 0.68f, 0.40f, Color(0.47f, 0.92f, 0.36f, 0.45f), 0.1f, "Cell");
}

// Edge is as large as Coin but 0.06 lower, so the crescent left uncovered reads as the coin's
// thickness.
void coin(Painter& p) {
    p.part(0.10f, 0.14f, 0.90f, 0.94f, Color(0.60f, 0.40f, 0.08f, 1.0f), 0.5f, "Edge");
    p.part(0.10f, 0.08f, 0.90f, 0.88f, Color(0.96f, 0.70f, 0.18f, 1.0f), 0.5f, "Coin");
    p.part(0.22f, 0.20f, 0.78f, 0.76f, Color(1.0f, 0.82f, 0.36f, 1.0f), 0.5f, "Face");
    p.part(0.44f, 0.30f, 0.56f, 0.66f, Color(0.82f, 0.56f, 0.12f, 1.0f), 0.5f, "Mark");
    p.part(0.30f, 0.26f, 0.42f, 0.38f, Color(1.0f, 0.95f, 0.75f, 0.9f), 0.5f, "Shine");
}

void banknote(Painter& p) {
    p.part(0.14f, 0.20f, 0.98f, 0.70f, Color(0.20f, 0.42f, 0.22f, 1.0f), 0.08f, "Under");
    p.part(0.02f, 0.30f, 0.88f, 0.80f, Color(0.36f, 0.66f, 0.36f, 1.0f), 0.08f, "Note");
    p.part(0.08f, 0.36f, 0.82f, 0.74f, Color(0.27f, 0.52f, 0.28f, 1.0f), 0.06f, "Border");
    p.part(0.12f, 0.40f, 0.78f, 0.70f, Color(0.40f, 0.72f, 0.40f, 1.0f), 0.06f, "Field");
    p.part(0.34f, 0.39f, 0.56f, 0.71f, Color(0.70f, 0.90f, 0.62f, 1.0f), 0.5f, "Seal");
    // The anchor is the centre of the seal: (0.34 + 0.56) / 2 and (0.39 + 0.71) / 2. Move both
    // together.
    auto& mark =
        style::text(p.scene, p.box, "$", {.anchor = {0.45f, 0.55f}, .size = {p.size * 0.3f, p.size * 0.3f}},
                    p.size * 0.22f, Color(0.16f, 0.36f, 0.18f, 1.0f), engine::ui::Align::Center, true);
    mark.wrap = false;
}

void grenade(Painter& p) {
    const Color metal(0.62f, 0.64f, 0.62f, 1.0f), body(0.33f, 0.40f, 0.20f, 1.0f),
        groove(0.24f, 0.30f, 0.15f, 1.0f);
    p.part(0.20f, 0.06f, 0.36f, 0.22f, metal, 0.5f, "Ring");
    p.part(0.24f, 0.10f, 0.32f, 0.18f, Color(0.0f, 0.0f, 0.0f, 0.0f), 0.5f, "RingHole");
    p.part(0.34f, 0.12f, 0.80f, 0.20f, metal, 0.5f, "Lever");
    p.part(0.40f, 0.16f, 0.60f, 0.34f, metal, 0.2f, "Fuse");
    // Added after the fuse, so it covers the fuse's lower end, from 0.28 to 0.34.
    p.part(0.17f, 0.28f, 0.83f, 0.96f, body, 0.5f, "Body");
    p.part(0.17f, 0.52f, 0.83f, 0.57f, groove, 0.0f, "Groove");
    p.part(0.17f, 0.72f, 0.83f, 0.77f, groove, 0.0f, "Groove");
    p.part(0.47f, 0.30f, 0.53f, 0.94f, groove, 0.0f, "Groove");
    p.part(0.28f, 0.38f, 0.40f, 0.50f, Color(0.55f, 0.64f, 0.36f, 0.9f), 0.5f, "Shine");
}

}  // namespace

Object& prizePicture(Scene& scene, Object& parent, const style::Place& place, PrizeLook look,
                     const std::string& name) {
    Object& box = style::node(scene, parent, name, place);
    Painter p{scene, box, std::min(place.size.x, place.size.y)};
    // A new PrizeLook needs a case here; without one the box stays empty.
    switch (look) {
        case PrizeLook::Energy:
            battery(p);
            break;
        case PrizeLook::Gold:
            coin(p);
            break;
        case PrizeLook::Cash:
            banknote(p);
            break;
        case PrizeLook::Grenade:
            grenade(p);
            break;
    }
    return box;
}

// Any code not listed, unknown ones included, gets the energy picture. The groups should agree
// with what SpinWheel::payout gives for the same codes.
PrizeLook lookForCode(int code) {
    switch (code) {
        case 2:
        case 4:
            return PrizeLook::Gold;
        case 3:
        case 7:
            return PrizeLook::Cash;
        case 5:
        case 8:
            return PrizeLook::Grenade;
        default:
            return PrizeLook::Energy;
    }
}

std::string amountLabel(int code) {
    const SpinWheel::Payout p = SpinWheel::payout(code);
    // A code with no currency key gets an empty label; otherwise an amount of 20 reads "+20".
    if (!p.key) return "";
    std::string label = "+";
    label += std::to_string(p.amount);
    return label;
}

}  // namespace ridgeline::rewards
