#pragma once
// A small animation controller for the gore characters: named float parameters ("Speed")
// drive a walk cycle on the bones, and the walk moves the character forward (root motion).
// It lets go of the bones once they are simulated (an advanced ragdoll).
#include <map>
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace gore {

class CharacterAnimator : public engine::Component {
public:
    engine::ObjectRef hips, chest, head, rightUpperArm, leftUpperArm, rightForeArm, leftForeArm, rightThigh,
        leftThigh, rightShin, leftShin;
    float walkSpeed = 1.4f;  // metres per second at "Speed" 1
    float idleSway = 1.0f;   // how much the character breathes and sways standing

    void SetFloat(const std::string& name, float value) { parameters_[name] = value; }
    float GetFloat(const std::string& name) const;

    void update() override;
    void describe(engine::Describer& d) override;

private:
    bool bonesSimulated() const;
    std::map<std::string, float> parameters_;
    float phase_ = 0.0f;
    float blend_ = 0.0f;
    float time_ = 0.0f;
};

}  // namespace gore
