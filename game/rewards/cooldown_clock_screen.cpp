#include "game/rewards/cooldown_clock_screen.h"

#include "game/rewards/cooldown_clock.h"

namespace ridgeline::rewards {

using engine::Object;
using engine::Scene;
using engine::ui::Text;

void addCooldownClocks(Scene& scene, Object& owner) {
    // The offers show the countdown on their own buttons; these texts hold what the clocks
    // draw, for tools and scripts.
    Object& holder = scene.createObject("CooldownClocks", &owner);
    auto& s = holder.addComponent<StaticTime>();
    s.Statictext = &scene.createObject("StaticTimeText", &holder).addComponent<Text>();
    auto& v = holder.addComponent<VideoTime>();
    v.Statictext = &scene.createObject("VideoTimeText", &holder).addComponent<Text>();
}

}  // namespace ridgeline::rewards
