/*
 * Maps the house palette, type scale and spacing onto the engine's theme and hands it to the
 * engine to install. The theme is built anew on each call and nothing is cached here.
 */
#include "game/presentation/house_style.h"

#include "engine/core/engine.h"

namespace ridgeline::style {

engine::ui::style::Theme houseTheme() {
    engine::ui::style::Theme t;
    t.referenceSize = {1280.0f, 720.0f};
    t.panelFrame = palette::khakiDark;
    t.panelBody = palette::slatePanel;
    t.well = palette::slateLight;
    t.mark = palette::accent;
    t.text = palette::text;
    t.textOnAccent = palette::textDark;
    t.title = palette::khaki;
    // The palette grey is opaque, so its channels are copied here with an alpha of 0.7.
    t.disabled = engine::Color(palette::disabled.x, palette::disabled.y, palette::disabled.z, 0.7f);
    // Each set runs base, lighter, darker; shades that have no palette name are written out in
    // place.
    t.primary = {palette::olive, palette::oliveLight, palette::oliveDark};
    t.secondary = {palette::slateLight, engine::Color(0.290f, 0.341f, 0.310f, 1.0f), palette::slate};
    t.accent = {palette::accent, palette::accentLight, engine::Color(0.745f, 0.502f, 0.149f, 1.0f)};
    t.danger = {palette::danger, engine::Color(0.835f, 0.325f, 0.251f, 1.0f),
                engine::Color(0.565f, 0.196f, 0.145f, 1.0f)};
    t.bodySize = font::body;
    t.headingSize = font::heading;
    t.tight = spacing::tight;
    t.normal = spacing::normal;
    t.corner = spacing::corner;
    t.buttonCorner = spacing::buttonCorner;
    t.buttonHeight = spacing::buttonHeight;
    return t;
}

void installHouseStyle(engine::Engine& engine) {
    engine::ui::style::installTheme(engine, houseTheme());
}

}  // namespace ridgeline::style
