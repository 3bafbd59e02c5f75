#include "kits/gore/character_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "kits/gore/character_setup.h"

using namespace engine;

namespace gore {

namespace {
void bend(const ObjectRef& bone, float degrees) {
    if (Object* o = bone.get())
        o->local().rotation = glm::angleAxis(glm::radians(degrees), Vec3(1.0f, 0.0f, 0.0f));
}
}  // namespace

float CharacterAnimator::GetFloat(const std::string& name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? 0.0f : it->second;
}

bool CharacterAnimator::bonesSimulated() const {
    Object* h = hips.get();
    auto* body = h ? h->getComponent<physics::RigidBody>() : nullptr;
    return body && !body->isKinematic;
}

void CharacterAnimator::update() {
    if (bonesSimulated()) return;
    auto* setup = object().getComponent<CharacterSetup>();
    if (setup && setup->isDeathStarted()) return;
    const float dt = clock().deltaTime();
    time_ += dt;
    const float target = std::clamp(GetFloat("Speed"), 0.0f, 1.0f);
    blend_ += (target - blend_) * std::clamp(dt * 8.0f, 0.0f, 1.0f);
    phase_ += dt * 2.0f * 3.14159265f * 1.6f * blend_;

    const float s = std::sin(phase_);
    const float swing = 28.0f * blend_;
    // About +X a positive angle swings a hanging limb forward (-Z); knees bend the other way.
    bend(rightThigh, swing * s);
    bend(leftThigh, -swing * s);
    bend(rightShin, -35.0f * blend_ * std::max(0.0f, -s));
    bend(leftShin, -35.0f * blend_ * std::max(0.0f, s));
    bend(rightUpperArm, -22.0f * blend_ * s);
    bend(leftUpperArm, 22.0f * blend_ * s);
    bend(rightForeArm, 12.0f + 14.0f * blend_);
    bend(leftForeArm, 12.0f + 14.0f * blend_);
    // Idle: a slow breath in the chest and a nod, fading out as the walk takes over.
    const float idle = idleSway * (1.0f - blend_);
    bend(chest, 2.0f * idle * std::sin(time_ * 1.7f) + 3.0f * blend_);
    bend(head, 3.0f * idle * std::sin(time_ * 0.9f + 0.6f));
    if (Object* h = hips.get()) {
        Vec3 p = h->local().position;
        p.y = 0.95f + 0.025f * blend_ * std::fabs(std::cos(phase_));
        h->local().position = p;
    }
    // Root motion: the walk carries the character along its forward.
    if (blend_ > 0.01f) object().local().position += object().forward() * walkSpeed * blend_ * dt;
}

void CharacterAnimator::describe(Describer& d) {
    d.field("Speed", GetFloat("Speed")).field("blend", blend_);
}

}  // namespace gore
