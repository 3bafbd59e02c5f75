#pragma once
// The touch kit's test screen: the standard control set on a HUD canvas, and a probe that
// reads the named input the way a player controller does.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/input/cross_input.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"
#include "kits/touch/touch_layout.h"

namespace touch::fixture {

using engine::Vec2;

// Reads the named state in update, as a player controller would.
class Probe : public engine::Component {
public:
    float horizontal = 0, vertical = 0, lookX = 0, lookY = 0;
    bool fire = false, fireDown = false, reloadDown = false, aim = false;
    void update() override {
        engine::CrossInput in(input());
        horizontal = in.getAxis("Horizontal");
        vertical = in.getAxis("Vertical");
        lookX = in.getAxis("Mouse X");
        lookY = in.getAxis("Mouse Y");
        fire = in.getButton("Fire1");
        fireDown = in.getButtonDown("Fire1");
        reloadDown = in.getButtonDown("Reload");
        aim = in.getButton("Aim");
    }
};

// A HUD canvas at the reference size of the 1280x720 headless screen, with the standard
// control set; fingers are placed in canvas units.
class TouchControlsTest : public ::testing::Test {
protected:
    engine::testing::World world;
    engine::Input& input = world.engine().input();
    touch::TouchLayout layout;
    Probe* probe = nullptr;
    engine::Object* canvas = nullptr;

    void SetUp() override {
        world.loadScene([this](engine::Scene& s) {
            canvas = &s.createObject("HUD");
            canvas->addComponent<engine::ui::Canvas>();
            buildHud(*canvas);
            layout = touch::buildTouchLayout(*canvas);
            probe = &s.createObject("Player").addComponent<Probe>();
        });
        world.frame();
    }
    // HUD drawn under the controls.
    virtual void buildHud(engine::Object&) {}
    static Vec2 viewport(Vec2 canvasPoint) { return canvasPoint / Vec2(1280.0f, 720.0f); }
    Vec2 centreOf(engine::Component& c) { return engine::ui::rectOf(c.object(), 1280, 720)->center(); }
    void down(std::int64_t id, Vec2 p) { input.touchDown(id, viewport(p)); }
    void move(std::int64_t id, Vec2 p) { input.touchMoved(id, viewport(p)); }
    void up(std::int64_t id, Vec2 p) { input.touchUp(id, viewport(p)); }
};

}  // namespace touch::fixture
