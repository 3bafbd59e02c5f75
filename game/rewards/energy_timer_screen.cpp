/*
 * Lays out the energy pill and the cash counter in a top bar and hands their texts and refill bar
 * to one EnergyTimer, which fills them in as it updates. Positions inside the pill derive from its
 * height h, so the numbers below hold for 56.
 */
#include "game/rewards/energy_timer_screen.h"

#include "game/presentation/fit_text.h"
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
    Object& meter = style::node(scene, bar, "EnergyMeter", topLeft({40, 36}, {400, h}));
    EnergyTimer& timer = meter.addComponent<EnergyTimer>();
    // Half the height as corner radius, 28, rounds the ends fully.
    Image& pill = shape(scene, meter, Place::filling(), palette::slateLight, h * 0.5f, "Pill");
    Object& p = pill.object();
    prizePicture(scene, p, at({0.0f, 0.5f}, {8, 0}, {h - 10, h - 10}, {0.0f, 0.5f}), PrizeLook::Energy,
                 "Picture");
    // Room for three digits (an overfull 125) before "/ 40"; more shrink to fit.
    const float countW = 72.0f;
    // Spans 60 to 132 across the pill; the "/ 40" after it starts at 134. That 40 is plain text
    // and has to follow EnergyTimer::fullEnergy if it changes.
    Text& count = style::text(scene, p, "0", topLeft({h + 4, -4}, {countW, h}), style::font::large,
                              palette::text, Align::Start, true);
    count.wrap = false;
    FitText& fit = count.object().addComponent<FitText>();
    fit.width = countW;
    fit.maxSize = count.fontSize;
    timer.energyCount = &count;
    style::text(scene, p, "/ 40", topLeft({h + 6 + countW, 0}, {50, h - 8}), style::font::small,
                palette::textMuted, Align::Start)
        .wrap = false;
    // 188, just clear of the "/ 40" box, which ends at 184.
    const float refillX = h + 132.0f;
    presentation::caption(scene, p, "REFILL", topLeft({refillX, 6}, {120, 20}));
    Text& time = style::text(scene, p, "00:00:00", topLeft({refillX, 22}, {140, 28}), style::font::body,
                             palette::accentLight, Align::Start, true);
    time.wrap = false;
    timer.time = &time;
    // Runs from 60 to 184, under both the count and the "/ 40".
    Image& track =
        shape(scene, p, topLeft({h + 4, h - 13}, {countW + 52, 5}), palette::slate, 2.5f, "RefillTrack");
    Image& fill = shape(scene, track.object(), Place::filling(), palette::accent, 2.5f, "RefillFill");
    // The timer moves the bar through fillAmount alone, so the image needs a fill direction; its
    // rectangle stays as wide as the track.
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    timer.refillBar = &fill;
    plusButton(scene, p, h).bind(timer, ENGINE_HANDLER(EnergyTimer, OnEnergy));
    timer.energyPanel = energyPanel;

    // The meter ends at 440, which leaves 16 before this counter.
    Text& cash = balanceCounter(scene, bar, topLeft({456, 36}, {190, h}), PrizeLook::Cash, "CashCounter");
    cash.fontSize = style::font::large;
    // FitText keeps its own largest size, which has to follow the font size just set.
    if (auto* fitCash = cash.object().getComponent<FitText>()) fitCash->maxSize = cash.fontSize;
    timer.cashCount = &cash;
    timer.goldCount = goldText;
    return timer;
}

}  // namespace ridgeline::rewards
