/*
 * Builds a rounded counter for a balance and the round button that goes at its end. The two calls
 * are separate but share one measure, the pill's height, so the button must be given the same
 * height as the pill for the number to keep clear of it.
 */
#include "game/rewards/balance_counter.h"

#include "game/presentation/menu_widgets.h"

namespace ridgeline::rewards {

using engine::Color;
using engine::Object;
using engine::Scene;
using engine::Vec2;
using engine::ui::Align;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
namespace palette = style::palette;
using presentation::at;
using presentation::shape;
using presentation::topLeft;
using style::ButtonKind;
using style::Place;

Text& balanceCounter(Scene& scene, Object& parent, const Place& place, PrizeLook look,
                     const std::string& name) {
    Image& pill = shape(scene, parent, place, palette::slateLight, place.size.y * 0.5f, name);
    const float h = place.size.y;
    // In a pill 60 high the picture is 46 square and ends at 8 + 46 = 54. The number's insets are
    // then 56 and 54, while the "+" takes 38 + 10 = 48.
    prizePicture(scene, pill.object(), at({0.0f, 0.5f}, {8, 0}, {h - 14, h - 14}, {0.0f, 0.5f}), look,
                 "Picture");
    // From the picture's edge to the "+" (h - 22 wide, 10 from the end) with a small gap.
    Text& t = presentation::fittedValue(scene, pill.object(), place.size.x, h - 4.0f, h - 6.0f,
                                        style::font::small + 2.0f, palette::text, Align::Start, "Count");
    return t;
}

Button& plusButton(Scene& scene, Object& pill, float h) {
    const float size = h - 22.0f;
    Button& b = style::button(scene, pill, "+", at({1.0f, 0.5f}, {-10, 0}, {size, size}, {1.0f, 0.5f}),
                              ButtonKind::Primary, style::font::body);
    // Half the side as corner radius turns the square button into a circle.
    b.object().getComponent<Image>()->cornerRadius = size * 0.5f;
    return b;
}

}  // namespace ridgeline::rewards
