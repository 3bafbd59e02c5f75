/*
 * Builds menu pieces by creating child objects under a given parent and setting their rectangles,
 * colours and corner radii. Plain decoration comes from shape, and larger pieces nest smaller
 * ones: the gold counter holds a coin and a fitted number. Locks, frames and weapon pictures place
 * their parts by anchors, as fractions of their box, with y growing downwards. Siblings are
 * created back to front, so the order of calls decides what covers what. Sizes taken from a place
 * are read once, while building.
 */
#include "game/presentation/menu_widgets.h"

#include <vector>

#include "game/presentation/fit_text.h"

namespace ridgeline {

namespace presentation {

namespace palette = style::palette;
using engine::Color;
using engine::ui::Align;
using engine::ui::Rect;

void setText(const engine::Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get(); t && t->text != value) t->text = value;
}

Image& shape(Scene& scene, Object& parent, const Place& place, const Color& color, float radius,
             const std::string& name) {
    Image& img = style::image(scene, parent, place, color, {}, name);
    img.cornerRadius = radius;
    img.raycastTarget = false;
    return img;
}

Object& screen(Scene& scene, Object& canvas, const std::string& name, bool active) {
    Object& o = style::node(scene, canvas, name, Place::filling());
    o.setActive(active);
    return o;
}

// The given name goes to the root, which holds both backdrop and box. The box is what comes back,
// so hiding that alone would leave the backdrop up.
Object& dialog(Scene& scene, Object& parent, const std::string& name, Vec2 size) {
    Object& root = style::node(scene, parent, name, Place::filling());
    style::backdrop(scene, root, 0.65f);
    Image& box = style::panel(scene, root, at({0.5f, 0.5f}, {0, 0}, size), "Dialog");
    return box.object();
}

Image& coin(Scene& scene, Object& parent, const Place& place) {
    Image& outer = shape(scene, parent, place, palette::accent, place.size.x * 0.5f, "Coin");
    // An inset of 0.18 on each side leaves 0.64 of the width, and 0.32 is half of that, which
    // makes the face round. A coin 50 wide gets a face 32 wide with radius 16. Only the width is
    // used, so the place should be square.
    shape(scene, outer.object(), Place::filling(place.size.x * 0.18f), palette::accentLight,
          place.size.x * 0.32f, "CoinFace");
    return outer;
}

Text& fittedValue(Scene& scene, Object& pill, float pillWidth, float left, float right, float fontSize,
                  const engine::Color& color, engine::ui::Align align, const std::string& name) {
    Text& t = style::text(scene, pill, "0", Place::filling(), fontSize, color, align, true);
    Rect* r = t.object().getComponent<Rect>();
    // The right inset is negated because offsetMax is measured from the right edge and must point
    // inwards.
    r->offsetMin.x = left;
    r->offsetMax.x = -right;
    t.wrap = false;
    t.object().setName(name);
    FitText& fit = t.object().addComponent<FitText>();
    // The fit works from this number, not from the rectangle, so pillWidth has to be the pill's
    // real width. A pill 200 wide with insets 58 and 14 leaves 128 for the digits.
    fit.width = pillWidth - left - right;
    fit.maxSize = t.fontSize;
    return t;
}

Text& goldCounter(Scene& scene, Object& parent, const Place& place) {
    Image& pill = shape(scene, parent, place, palette::slateLight, place.size.y * 0.5f, "GoldCounter");
    // A pill 60 high gets a 44 coin with 8 clear above and below. The coin spans 10 to 54 from the
    // left edge, and the number starts at c + 14 = 58, just past it.
    const float c = place.size.y - 16.0f;
    coin(scene, pill.object(), at({0.0f, 0.5f}, {10.0f, 0.0f}, {c, c}, {0.0f, 0.5f}));
    return fittedValue(scene, pill.object(), place.size.x, c + 14.0f, 14.0f, style::font::large,
                       palette::accentLight, Align::Center, "Gold");
}

Object& lockIcon(Scene& scene, Object& parent, const Place& place, const Color& color) {
    Object& icon = style::node(scene, parent, "LockIcon", place);
    // Corners are given as fractions of the icon's box, and the radius as a fraction of its width:
    // 0.12 on an icon 40 wide is 4.8.
    auto part = [&](float x0, float y0, float x1, float y1, const Color& c, float radius) {
        Object& o = scene.createObject("Part", &icon);
        Rect& r = o.addComponent<Rect>();
        r.anchorMin = {x0, y0};
        r.anchorMax = {x1, y1};
        Image& img = o.addComponent<Image>();
        img.color = c;
        img.cornerRadius = radius * place.size.x;
        img.raycastTarget = false;
    };
    part(0.24f, 0.04f, 0.36f, 0.50f, color, 0.05f);  // shackle
    part(0.64f, 0.04f, 0.76f, 0.50f, color, 0.05f);
    part(0.24f, 0.04f, 0.76f, 0.16f, color, 0.05f);
    // The shackle's legs run down to 0.50 and the body starts at 0.42, so the overlap leaves no
    // gap between them. The keyhole has to follow the body or it would be covered.
    part(0.12f, 0.42f, 0.88f, 0.96f, color, 0.12f);           // body
    part(0.45f, 0.56f, 0.55f, 0.80f, palette::slate, 0.05f);  // keyhole
    return icon;
}

Object& badge(Scene& scene, Object& parent, const std::string& label, const Place& place, const Color& fill,
              const Color& textColor, const std::string& name) {
    Image& b = shape(scene, parent, place, fill, place.size.y * 0.5f, name);
    Text& t = style::text(scene, b.object(), label, Place::filling(), style::font::small, textColor,
                          Align::Center, true);
    // Nothing shrinks this label as fittedValue does, so the place must be wide enough for it.
    t.wrap = false;
    return b.object();
}

Object& frame(Scene& scene, Object& parent, const std::string& name, const Color& color, float thickness,
              float outset) {
    // A negative inset grows the frame past its parent by outset on each side.
    Object& f = style::node(scene, parent, name, Place::filling(-outset));
    auto bar = [&](Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax) {
        Object& o = scene.createObject("Edge", &f);
        Rect& r = o.addComponent<Rect>();
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.offsetMin = oMin;
        r.offsetMax = oMax;
        Image& img = o.addComponent<Image>();
        img.color = color;
        img.raycastTarget = false;
    };
    bar({0, 0}, {1, 0}, {0, 0}, {0, thickness});
    bar({0, 1}, {1, 1}, {0, -thickness}, {0, 0});
    // The side bars stop one thickness short at both ends, where the top and bottom bars already
    // run. Overlapping corners would show darker with a translucent colour.
    bar({0, 0}, {0, 1}, {0, thickness}, {thickness, -thickness});
    bar({1, 0}, {1, 1}, {-thickness, thickness}, {0, -thickness});
    return f;
}

Button& switchPicture(Scene& scene, Object& parent, const Place& place, bool on, const std::string& name) {
    Object& o = style::node(scene, parent, name, place);
    // Built by hand because shape turns off the pointer target, and here the whole track has to
    // take the click.
    Image& track = o.addComponent<Image>();
    track.color = on ? palette::olive : palette::slateLight;
    track.cornerRadius = place.size.y * 0.5f;
    Button& b = o.addComponent<Button>();
    // A track 40 high gets a knob of 30, which leaves 5 clear above, below and at its end. Anchor
    // and pivot switch sides together, so the 5 is measured from the right edge when on and from
    // the left when off.
    const float knob = place.size.y - 10.0f;
    shape(scene, o,
          at({on ? 1.0f : 0.0f, 0.5f}, {on ? -5.0f : 5.0f, 0.0f}, {knob, knob}, {on ? 1.0f : 0.0f, 0.5f}),
          on ? palette::text : palette::textMuted, knob * 0.5f, "Knob");
    Text& t = style::text(scene, o, on ? "ON" : "OFF", Place::filling(), style::font::body,
                          on ? palette::text : palette::textMuted, on ? Align::Start : Align::End, true);
    Rect* r = t.object().getComponent<Rect>();
    // The word sits at the end opposite the knob, 20 in from the edge: ON at the left, OFF at the
    // right.
    r->offsetMin.x = on ? 20.0f : 0.0f;
    r->offsetMax.x = on ? 0.0f : -20.0f;
    t.wrap = false;
    return b;
}

void screenHeader(Scene& scene, Object& parent, const std::string& title) {
    // Centred and 4000 wide, so the bar overhangs both sides of the screen instead of being fitted
    // to it.
    Image& bar = shape(scene, parent, at({0.5f, 0.0f}, {0, 0}, {4000.0f, 112.0f}, {0.5f, 0.0f}),
                       Color(0.0f, 0.0f, 0.0f, 0.28f), 0.0f, "HeaderBar");
    // The pivot is on the line's lower edge, which keeps its 2 units inside the bar.
    shape(scene, bar.object(), at({0.5f, 1.0f}, {0, 0}, {4000.0f, 2.0f}, {0.5f, 1.0f}), palette::khakiDark,
          0.0f, "HeaderLine");
    // A child of the parent, not of the bar, so 56 is counted from the parent's top: half the
    // bar's 112.
    style::title(scene, parent, title, at({0.5f, 0.0f}, {0, 56}, {640, 64}), style::font::heading);
}

Text& caption(Scene& scene, Object& parent, const std::string& value, const Place& place, Align horizontal) {
    Text& t = style::text(scene, parent, value, place, style::font::small, palette::accent, horizontal, true);
    t.wrap = false;
    t.object().setName("Caption");
    return t;
}

void hills(Scene& scene, Object& parent) {
    struct Hill {
        float centre, diameter, visible;
        Color color;
    };
    const Color far(0.150f, 0.180f, 0.165f, 1.0f);
    const Color mid(0.170f, 0.205f, 0.150f, 1.0f);
    const Color near(0.140f, 0.170f, 0.118f, 1.0f);
    // Listed far to near, so that nearer hills cover the ones behind.
    const std::vector<Hill> list = {
        {220, 1700, 330, far},  {1060, 1900, 390, far}, {-80, 1300, 235, mid},   {720, 1500, 270, mid},
        {1380, 1200, 225, mid}, {330, 2300, 150, near}, {1120, 2100, 168, near},
    };
    for (const Hill& h : list) {
        // Huge discs sunk below the lower edge: only a gentle arc shows.
        shape(scene, parent,
              at({0.0f, 1.0f}, {h.centre, h.diameter - h.visible}, {h.diameter, h.diameter}, {0.5f, 1.0f}),
              h.color, h.diameter * 0.5f, "Hill");
    }
}

namespace {

struct Part {
    float x, y, w, h;  // on a 300 x 100 drawing
    // Index into tone() below.
    int tone;
    float radius = 0.0f;
};

Color tone(int t) {
    switch (t) {
        case 0:
            return Color(0.330f, 0.355f, 0.345f, 1.0f);  // dark steel
        case 1:
            return Color(0.470f, 0.500f, 0.480f, 1.0f);  // receiver
        case 2:
            return Color(0.600f, 0.530f, 0.390f, 1.0f);  // furniture
        case 3:
            return palette::accent;  // sight dot
        // Tone 4 in the tables lands here, as does any number without a case.
        default:
            return Color(0.700f, 0.720f, 0.690f, 1.0f);  // highlight
    }
}

std::vector<Part> partsOf(WeaponLook look) {
    switch (look) {
        case WeaponLook::Carbine:
            return {{4, 34, 10, 30, 0, 2},   {12, 36, 58, 24, 2, 6}, {66, 41, 28, 10, 0},
                    {90, 32, 100, 24, 1, 3}, {100, 26, 78, 6, 0, 1}, {122, 54, 16, 30, 2, 4},
                    {148, 54, 22, 38, 0, 4}, {152, 37, 28, 6, 4, 1}, {188, 34, 62, 18, 2, 4},
                    {236, 24, 8, 12, 0},     {250, 40, 36, 6, 0},    {284, 37, 12, 12, 0, 2}};
        case WeaponLook::ScopedRifle:
            // Entries are in drawing order: the highlight at x 98 to 108 follows the tube that
            // starts at 104, and so covers its end.
            return {{4, 34, 10, 30, 0, 2},   {12, 36, 58, 24, 2, 6},  {66, 41, 28, 10, 0},
                    {90, 32, 100, 24, 1, 3}, {118, 24, 8, 8, 0},      {160, 24, 8, 8, 0},
                    {104, 10, 80, 16, 0, 8}, {98, 12, 10, 12, 4, 4},  {122, 54, 16, 30, 2, 4},
                    {148, 54, 22, 38, 0, 4}, {188, 34, 68, 18, 2, 4}, {256, 40, 32, 6, 0},
                    {286, 37, 10, 12, 0, 2}};
        case WeaponLook::MachineGun:
            return {{4, 30, 12, 34, 0, 2},   {14, 32, 62, 28, 2, 6},  {72, 28, 118, 30, 1, 3},
                    {120, 18, 50, 8, 0, 3},  {108, 56, 16, 28, 2, 4}, {136, 56, 46, 30, 0, 3},
                    {190, 32, 56, 22, 2, 4}, {246, 38, 48, 10, 0, 2}, {236, 48, 5, 44, 0, 2},
                    {252, 48, 5, 44, 0, 2},  {176, 22, 8, 10, 3, 4}};
        case WeaponLook::PumpShotgun:
            return {{4, 36, 12, 30, 0, 2},   {14, 38, 66, 24, 2, 8},  {78, 34, 84, 22, 1, 3},
                    {112, 54, 14, 16, 0, 3}, {160, 34, 134, 8, 0, 2}, {160, 44, 112, 8, 0, 3},
                    {190, 41, 58, 15, 2, 5}, {286, 30, 6, 6, 3, 3}};
        case WeaponLook::RiotShotgun:
            return {{20, 42, 74, 8, 0, 3},   {14, 38, 10, 22, 0, 2},  {84, 32, 88, 24, 1, 3},
                    {96, 54, 16, 32, 2, 4},  {172, 34, 110, 8, 0, 2}, {172, 44, 82, 8, 0, 3},
                    {184, 41, 54, 15, 2, 5}, {120, 26, 40, 6, 0, 2}};
        case WeaponLook::AutoShotgun:
            return {{4, 34, 12, 32, 0, 2},   {14, 36, 58, 26, 2, 6},   {70, 30, 120, 28, 1, 3},
                    {110, 56, 16, 28, 2, 4}, {138, 56, 32, 32, 0, 3},  {120, 22, 44, 8, 0, 3},
                    {190, 34, 60, 18, 2, 4}, {190, 38, 104, 10, 0, 2}, {150, 24, 8, 8, 3, 4}};
    }
    // A value outside the enumerators ends here and gives a picture with no parts.
    return {};
}

}  // namespace

Object& weaponPicture(Scene& scene, Object& parent, const Place& place, WeaponLook look,
                      const std::string& name) {
    Object& picture = style::node(scene, parent, name, place);
    for (const Part& p : partsOf(look)) {
        Object& o = scene.createObject("Part", &picture);
        Rect& r = o.addComponent<Rect>();
        // A part at x 90, 100 wide, is anchored from 0.30 to 0.63 of the box, so it stretches when
        // the box is resized.
        r.anchorMin = {p.x / 300.0f, p.y / 100.0f};
        r.anchorMax = {(p.x + p.w) / 300.0f, (p.y + p.h) / 100.0f};
        Image& img = o.addComponent<Image>();
        img.color = tone(p.tone);
        // Radii scale with the height the picture is built at: 3 on the drawing becomes 1.8 in a
        // box 60 high. Unlike the anchors, they do not follow a later resize.
        img.cornerRadius = p.radius * place.size.y / 100.0f;
        img.raycastTarget = false;
    }
    return picture;
}

WeaponLook rifleLook(int index) {
    static const WeaponLook looks[] = {WeaponLook::Carbine, WeaponLook::ScopedRifle, WeaponLook::MachineGun};
    // Negative indexes give the first look and large ones wrap, so 4 gives ScopedRifle. The 3 must
    // match the table's length.
    return looks[index < 0 ? 0 : index % 3];
}

WeaponLook shotGunLook(int index) {
    static const WeaponLook looks[] = {WeaponLook::PumpShotgun, WeaponLook::RiotShotgun,
                                       WeaponLook::AutoShotgun};
    // Same rule as rifleLook: -1 gives PumpShotgun and 5 gives AutoShotgun.
    return looks[index < 0 ? 0 : index % 3];
}

}  // namespace presentation

}  // namespace ridgeline
