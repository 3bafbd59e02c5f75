#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "game/presentation/fly_over_cam_script.h"
#include "game/quality/auto_quality.h"
#include "game/quality/demo_remote_control.h"
#include "services/quality/quality.h"

namespace ridgeline::support {

// The two switches of the quality auto-adjuster, the remote and the fly-over camera's,
// over a fake adjuster whose calls start empty after the first frame.
struct SwitchScene {
    engine::testing::World world;
    std::shared_ptr<services::quality::FakeQualityAdjuster> fake =
        std::make_shared<services::quality::FakeQualityAdjuster>();
    DemoRemoteControl* remote = nullptr;
    FlyOverCamScript* flyOver = nullptr;

    SwitchScene() {
        world.engine().services().set<services::quality::QualityAdjuster>(fake);
        world.loadScene([&](engine::Scene& s) {
            engine::Object& manager = s.createObject("SettingsManager");
            auto& auto_ = manager.addComponent<AutoQuality>();
            remote = &s.createObject("Remote").addComponent<DemoRemoteControl>();
            remote->settings = &auto_;
            flyOver = &s.createObject("FlyOver").addComponent<FlyOverCamScript>();
            flyOver->settingsManager = &manager;
        });
        world.frame();
        fake->calls.clear();
    }
};

}  // namespace ridgeline::support
