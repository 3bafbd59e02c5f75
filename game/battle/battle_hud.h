#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace shooter {
class FirstPersonController;
}

namespace ridgeline {

class GameplayControl;

// The battle screen's own live parts on top of the kit's HUD (which shows health,
// ammunition, the weapon and the crosshair): the mini-map markers, the desktop pause key
// and the mouse capture while fighting.
class BattleHud : public engine::Component {
public:
    engine::Ref<shooter::FirstPersonController> player;
    engine::Ref<GameplayControl> control;

    // Mini-map: markers are laid out in `minimapArea` around the player, heading up.
    engine::ObjectRef minimapArea;
    engine::Ref<engine::ui::Image> playerMarker;
    float minimapRange = 60.0f;  // world metres from the centre to the edge

    void update() override;
    void disabled() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(minimapArea)); }

private:
    void updateMinimap();
    bool fighting() const;
    std::vector<engine::Ref<engine::ui::Image>> enemyMarkers_;
};

}  // namespace ridgeline
