#pragma once
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "kits/gore/character_animator.h"

namespace ridgeline {

// Walks the character the way the on-screen stick points.
class CharacterMovement : public engine::Component {
public:
    engine::Ref<gore::CharacterAnimator> anim;
    engine::Vec3 moveDirection{0.0f};
    float turnSpeed = 10.0f;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;
};

}  // namespace ridgeline
