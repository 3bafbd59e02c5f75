#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/physics/box_collider.h"

namespace ridgeline {

// Walking into this trigger arms another one for good.
class EdgeClimbTriggerActivate : public engine::Component {
public:
    engine::Ref<engine::physics::BoxCollider> triggerToActivate;

    void triggerEnter(engine::Object&) override {
        if (auto* t = triggerToActivate.get()) t->setEnabled(true);
    }
};

}  // namespace ridgeline
