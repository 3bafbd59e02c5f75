#include "game/rewards/energy_timer_screen.h"

#include "game/presentation/menu_widgets.h"
#include "game/rewards/balance_counter.h"
#include "game/rewards/energy_timer.h"
#include "game/rewards/prize_pictures.h"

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

EnergyTimer& buildEnergyMeter(Scene& scene, Object& bar, Text* goldText, Object* energyPanel) {
    const float h = 56.0f;
    Object& meter = style::node(scene, bar, "EnergyMeter", topLeft({40, 36}, {370, h}));
    EnergyTimer& timer = meter.addComponent<EnergyTimer>();
    Image& pill = shape(scene, meter, Place::filling(), palette::slateLight, h * 0.5f, "Pill");
    Object& p = pill.object();
    prizePicture(scene, p, at({0.0f, 0.5f}, {8, 0}, {h - 10, h - 10}, {0.0f, 0.5f}), PrizeLook::Energy,
                 "Picture");
    Text& count = style::text(scene, p, "0", topLeft({h + 4, -4}, {60, h}), style::font::large, palette::text,
                              Align::Start, true);
    count.wrap = false;
    timer.energyCount = &count;
    style::text(scene, p, "/ 40", topLeft({h + 52, 0}, {50, h - 8}), style::font::small, palette::textMuted,
                Align::Start)
        .wrap = false;
    presentation::caption(scene, p, "REFILL", topLeft({h + 112, 6}, {120, 20}));
    Text& time = style::text(scene, p, "00:00:00", topLeft({h + 112, 22}, {130, 28}), style::font::body,
                             palette::accentLight, Align::Start, true);
    time.wrap = false;
    timer.time = &time;
    Image& track = shape(scene, p, topLeft({h + 4, h - 13}, {96, 5}), palette::slate, 2.5f, "RefillTrack");
    Image& fill = shape(scene, track.object(), Place::filling(), palette::accent, 2.5f, "RefillFill");
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    timer.refillBar = &fill;
    plusButton(scene, p, h).bind(timer, ENGINE_HANDLER(EnergyTimer, OnEnergy));
    timer.energyPanel = energyPanel;

    Text& cash = balanceCounter(scene, bar, topLeft({426, 36}, {190, h}), PrizeLook::Cash, "CashCounter");
    cash.fontSize = style::font::large;
    timer.cashCount = &cash;
    timer.goldCount = goldText;
    return timer;
}

}  // namespace ridgeline::rewards
