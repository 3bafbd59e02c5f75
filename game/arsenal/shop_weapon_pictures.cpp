#include "game/arsenal/shop_weapon_pictures.h"

#include <vector>

namespace ridgeline {

using engine::Color;

namespace {

enum Tone { Steel, Grey, Tan, Sight, Shine, Black, Olive, Wood, Hole };

Color colorOf(Tone t) {
    switch (t) {
        case Steel:
            return Color(0.300f, 0.325f, 0.320f, 1.0f);
        case Grey:
            return Color(0.470f, 0.500f, 0.480f, 1.0f);
        case Tan:
            return Color(0.720f, 0.620f, 0.440f, 1.0f);
        case Sight:
            return style::palette::accent;
        case Shine:
            return Color(0.700f, 0.720f, 0.690f, 1.0f);
        case Black:
            return Color(0.150f, 0.160f, 0.160f, 1.0f);
        case Olive:
            return Color(0.400f, 0.450f, 0.280f, 1.0f);
        case Wood:
            return Color(0.560f, 0.340f, 0.190f, 1.0f);
        case Hole:
            break;
    }
    // Cut-outs show the well the picture stands in.
    return Color(0.165f, 0.195f, 0.180f, 1.0f);
}

struct Part {
    float x, y, w, h;  // on a 300 x 100 drawing
    Tone tone;
    float radius = 0.0f;
};

// Drawn back to front: later parts cover earlier ones.
std::vector<Part> partsOf(int number) {
    switch (number) {
        case 1:  // mp5: a compact submachine gun, sliding stock, curved magazine
            return {{40, 34, 52, 4, Steel},      {40, 46, 52, 4, Steel},     {36, 30, 8, 24, Black, 2},
                    {88, 30, 100, 20, Steel, 4}, {150, 25, 60, 5, Steel, 2}, {96, 21, 14, 10, Steel, 3},
                    {188, 32, 44, 18, Black, 7}, {232, 37, 26, 6, Steel},    {240, 24, 10, 12, Steel, 3},
                    {118, 50, 16, 30, Black, 4}, {134, 50, 22, 6, Steel, 2}, {158, 50, 14, 22, Steel, 2},
                    {163, 68, 14, 20, Steel, 3}};
        case 2:  // ak47: wooden furniture, banana magazine, gas tube over the barrel
            return {{30, 36, 62, 20, Wood, 6},   {28, 34, 14, 32, Wood, 4},   {90, 32, 92, 20, Steel, 3},
                    {96, 28, 76, 6, Grey, 3},    {172, 24, 8, 6, Steel},      {112, 50, 14, 28, Wood, 4},
                    {146, 50, 18, 16, Steel, 2}, {151, 64, 18, 14, Steel, 2}, {157, 76, 18, 14, Steel, 3},
                    {182, 38, 48, 16, Wood, 5},  {182, 28, 48, 8, Wood, 3},   {228, 38, 40, 6, Steel},
                    {248, 24, 6, 14, Steel},     {262, 36, 10, 10, Steel, 2}};
        case 3:  // m4: black, telescoping stock, flat-top rail, straight magazine
            return {{34, 32, 40, 24, Black, 4},  {36, 28, 24, 6, Black, 2},   {74, 38, 22, 8, Steel, 2},
                    {94, 30, 86, 22, Black, 3},  {100, 22, 70, 8, Steel, 2},  {106, 19, 8, 5, Steel},
                    {118, 52, 14, 28, Black, 4}, {148, 52, 20, 34, Steel, 2}, {180, 32, 58, 18, Steel, 4},
                    {186, 36, 46, 3, Shine, 1},  {186, 43, 46, 3, Shine, 1},  {232, 20, 6, 16, Steel},
                    {238, 38, 30, 5, Steel},     {266, 35, 10, 11, Black, 1}};
        case 4:  // c46: a desert bullpup, magazine behind the grip, carry optic on top
            return {{34, 30, 10, 30, Black, 3},  {40, 30, 150, 26, Tan, 8},   {80, 56, 18, 32, Steel, 2},
                    {128, 56, 30, 6, Steel, 2},  {140, 56, 14, 26, Black, 4}, {104, 16, 56, 12, Black, 5},
                    {154, 18, 6, 8, Sight, 3},   {110, 28, 6, 4, Black},      {148, 28, 6, 4, Black},
                    {190, 34, 38, 18, Black, 6}, {226, 39, 40, 6, Steel},     {262, 36, 10, 12, Steel, 2}};
        case 5:  // mk16: tan upper on a black lower, folding stock, red-dot sight
            return {{36, 30, 52, 22, Black, 5}, {44, 24, 36, 8, Tan, 4},     {88, 40, 82, 14, Black, 3},
                    {88, 28, 142, 14, Tan, 3},  {96, 24, 124, 4, Steel, 1},  {120, 12, 30, 14, Black, 5},
                    {140, 16, 6, 6, Sight, 3},  {108, 52, 14, 28, Black, 4}, {142, 52, 18, 30, Steel, 2},
                    {180, 42, 44, 6, Steel, 1}, {228, 35, 30, 6, Steel},     {256, 32, 16, 12, Black, 2}};
        case 6:  // AS50: a heavy rifle, huge muzzle brake, bipod, big scope
            return {{4, 40, 52, 26, Black, 6},   {14, 33, 32, 8, Black, 4},   {54, 40, 98, 18, Steel, 3},
                    {70, 56, 12, 24, Black, 4},  {96, 58, 22, 22, Steel, 2},  {88, 33, 6, 8, Steel},
                    {128, 33, 6, 8, Steel},      {72, 22, 76, 12, Black, 6},  {64, 20, 12, 16, Black, 5},
                    {144, 17, 18, 18, Black, 7}, {150, 44, 112, 8, Steel, 2}, {168, 52, 4, 40, Steel, 2},
                    {182, 52, 4, 40, Steel, 2},  {258, 37, 28, 18, Grey, 3},  {265, 41, 3, 10, Black},
                    {274, 41, 3, 10, Black}};
        case 7:  // 32A: a classic wooden bolt-action with a slim scope
            return {{6, 42, 150, 12, Wood, 6},   {6, 42, 30, 24, Wood, 6},    {84, 40, 62, 8, Steel, 2},
                    {112, 48, 4, 10, Steel, 2},  {108, 55, 10, 9, Steel, 4},  {96, 34, 6, 6, Steel},
                    {150, 34, 6, 6, Steel},      {80, 26, 94, 8, Black, 4},   {72, 24, 12, 12, Black, 5},
                    {168, 22, 16, 14, Black, 6}, {156, 44, 132, 4, Steel, 1}, {280, 40, 5, 4, Steel}};
        case 8:  // ksr-29: olive thumbhole stock, fluted barrel, turret scope
            return {{8, 40, 64, 24, Olive, 7},   {30, 46, 22, 8, Hole, 4},    {68, 42, 92, 12, Olive, 4},
                    {92, 38, 56, 8, Steel, 2},   {112, 54, 14, 12, Steel, 2}, {104, 32, 6, 6, Steel},
                    {154, 32, 6, 6, Steel},      {86, 22, 100, 10, Black, 5}, {130, 15, 8, 8, Steel, 2},
                    {180, 18, 18, 16, Black, 6}, {158, 44, 128, 6, Steel, 2}, {168, 46, 104, 2, Shine},
                    {284, 42, 12, 10, Steel, 2}};
        case 9:  // dragunov: open skeleton stock, long thin barrel, offset scope
            return {{8, 38, 66, 6, Wood, 3},     {8, 56, 66, 6, Wood, 3},    {4, 38, 12, 28, Wood, 3},
                    {64, 38, 14, 24, Wood, 3},   {76, 38, 62, 12, Steel, 2}, {108, 50, 14, 18, Steel, 2},
                    {112, 66, 14, 10, Steel, 3}, {136, 38, 52, 12, Wood, 5}, {92, 33, 5, 6, Steel},
                    {136, 33, 5, 6, Steel},      {84, 25, 70, 9, Black, 4},  {78, 23, 10, 12, Black, 4},
                    {150, 22, 12, 13, Black, 5}, {188, 42, 98, 4, Steel, 1}, {266, 34, 4, 8, Steel},
                    {284, 40, 12, 8, Steel, 2}};
        case 10:  // msr-Elite: black chassis with tan fittings, long suppressor, bipod
            return {{4, 40, 12, 26, Black, 3},   {14, 40, 50, 8, Black, 3},   {14, 58, 42, 6, Black, 3},
                    {20, 32, 36, 8, Tan, 4},     {62, 40, 102, 14, Black, 3}, {80, 54, 12, 22, Black, 4},
                    {110, 54, 16, 18, Steel, 2}, {66, 34, 112, 4, Steel, 1},  {74, 16, 98, 12, Tan, 6},
                    {66, 18, 12, 14, Tan, 5},    {166, 12, 22, 20, Tan, 7},   {118, 9, 8, 8, Steel, 2},
                    {148, 54, 4, 36, Steel, 2},  {162, 44, 70, 6, Steel, 2},  {230, 40, 66, 12, Steel, 5},
                    {236, 44, 54, 2, Grey}};
        default:
            return {};
    }
}

}  // namespace

engine::Object& shopWeaponPicture(engine::Scene& scene, engine::Object& parent, const style::Place& place,
                                  int number, const std::string& name) {
    engine::Object& picture = style::node(scene, parent, name, place);
    for (const Part& p : partsOf(number)) {
        engine::Object& o = scene.createObject("Part", &picture);
        auto& r = o.addComponent<engine::ui::Rect>();
        r.anchorMin = {p.x / 300.0f, p.y / 100.0f};
        r.anchorMax = {(p.x + p.w) / 300.0f, (p.y + p.h) / 100.0f};
        auto& img = o.addComponent<engine::ui::Image>();
        img.color = colorOf(p.tone);
        img.cornerRadius = p.radius * place.size.y / 100.0f;
        img.raycastTarget = false;
    }
    return picture;
}

}  // namespace ridgeline
