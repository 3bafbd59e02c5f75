#pragma once
// Ridgeline's house style: one palette, one type scale, one spacing scale, installed into
// the engine's widget builders as their theme. Game code writes style::palette::khaki and
// style::button(...) alike: the builders are re-exported here.
#include "engine/ui/style.h"

namespace engine {
class Engine;
}

namespace ridgeline::style {

using namespace engine::ui::style;

// Written as the artist picked them.
namespace palette {
inline constexpr engine::Color slate{0.110f, 0.137f, 0.125f, 1.0f};        // darkest background
inline constexpr engine::Color slatePanel{0.137f, 0.169f, 0.153f, 0.94f};  // panel body
inline constexpr engine::Color slateLight{0.220f, 0.262f, 0.239f, 1.0f};   // tracks, boxes, wells
inline constexpr engine::Color olive{0.345f, 0.420f, 0.200f, 1.0f};        // primary buttons
inline constexpr engine::Color oliveLight{0.431f, 0.525f, 0.255f, 1.0f};
inline constexpr engine::Color oliveDark{0.247f, 0.306f, 0.141f, 1.0f};
inline constexpr engine::Color khaki{0.765f, 0.690f, 0.545f, 1.0f};  // titles, frames
inline constexpr engine::Color khakiDark{0.545f, 0.486f, 0.369f, 1.0f};
inline constexpr engine::Color accent{0.929f, 0.643f, 0.204f, 1.0f};  // amber: fills, marks, highlights
inline constexpr engine::Color accentLight{1.0f, 0.757f, 0.361f, 1.0f};
inline constexpr engine::Color danger{0.741f, 0.263f, 0.196f, 1.0f};
inline constexpr engine::Color text{0.937f, 0.918f, 0.859f, 1.0f};
inline constexpr engine::Color textMuted{0.690f, 0.675f, 0.576f, 1.0f};
inline constexpr engine::Color textDark{0.110f, 0.125f, 0.098f, 1.0f};
inline constexpr engine::Color disabled{0.40f, 0.42f, 0.40f, 1.0f};
inline constexpr engine::Color clear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace palette

namespace font {
inline constexpr float small = 18.0f;
inline constexpr float body = 24.0f;
inline constexpr float large = 32.0f;
inline constexpr float heading = 44.0f;
inline constexpr float title = 72.0f;
}  // namespace font

namespace spacing {
inline constexpr float tight = 6.0f;
inline constexpr float normal = 12.0f;
inline constexpr float loose = 24.0f;
inline constexpr float corner = 10.0f;  // panel corner radius
inline constexpr float buttonCorner = 8.0f;
inline constexpr float buttonHeight = 64.0f;
inline constexpr float buttonWidth = 280.0f;
}  // namespace spacing

engine::ui::style::Theme houseTheme();
void installHouseStyle(engine::Engine& engine);

// The house colours of a kind of button, for screens that recolour a button they made.
inline engine::ui::ControlColors buttonColors(ButtonKind kind) {
    return engine::ui::style::buttonColors(houseTheme(), kind);
}

}  // namespace ridgeline::style
