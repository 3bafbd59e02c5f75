/*
 * Animates a character from the speed, aiming and crouching values set on it. With a skeleton
 * pelvis and quadruped off, update layers clips into one pose and applies it; otherwise it turns
 * separate limb objects by formula. fireKick and reload change the shot count and reload timer
 * that poseSoldier advances, so a dry magazine starts its own reload. Death ends normal posing: a
 * soldier goes to physics through fall, other bodies play a timed collapse. start has to run
 * first, as it fills the magazine or records the pelvis height.
 */
#include "kits/shooter/soldier_animator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/soldier_body.h"

namespace shooter {

using engine::eulerDegrees;
using engine::Vec3;

namespace {
void turn(const engine::ObjectRef& limb, float x, float y = 0.0f, float z = 0.0f) {
    if (engine::Object* o = limb.get()) o->local().rotation = eulerDegrees(x, y, z);
}
// Moves at a fixed rate and stops on the target without overshoot: 0 to 1 at rate 4 takes a
// quarter of a second at any frame rate.
float approach(float value, float target, float rate, float dt) {
    float step = rate * dt;
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
constexpr float reloadSeconds = 2.0f;
}  // namespace

bool SoldierAnimator::isSoldier() const {
    return !quadruped && skeleton[Bone::Pelvis].get() != nullptr;
}

void SoldierAnimator::start() {
    if (isSoldier()) {
        // A size of 0 or less counts as 1; otherwise a new reload would fall due as soon as one
        // finished.
        shotsLeft_ = std::max(1, magazineSize);
        // 45 is a multiple of both 3 and 15, so neither remainder is favoured: 44 gives 2 and 14.
        // Soldiers started together can then pose and check their range on different frames.
        const auto spread = static_cast<int>(engine().random().next("soldier.animation") % 45u);
        framesSkipped_ = spread % 3;
        untilRangeCheck_ = spread % 15;
        // The ragdoll is made inside the death itself, before the receiver pushes the body.
        if (auto* r = object().getComponent<EnemyDamageReceiver>()) {
            engine::Ref<SoldierAnimator> self(this);
            r->onDeath.connect([self](EnemyDamageReceiver&, const DamageInfo& hit) {
                if (SoldierAnimator* a = self.get()) a->fall(&hit);
            });
        }
        return;
    }
    if (engine::Object* p = pelvis.get()) {
        pelvisHeight_ = p->local().position.y;
        known_ = true;
    }
}

void SoldierAnimator::fireKick() {
    kick_ = 1.0f;
    sinceShot_ = 0.0f;
    // Firing again ends a reload he started in a pause: the fight comes first.
    if (isReloading()) {
        reloadT_ = -1.0f;
        shotsLeft_ = std::max(1, magazineSize);
    }
    // The count may go below zero in a long burst, since poseSoldier waits for 0.35 seconds
    // without a shot. An interrupted reload counts as finished, so a magazine of 30 holds 29 after
    // this shot.
    --shotsLeft_;
}

void SoldierAnimator::reload() {
    if (dying_ || isReloading()) return;
    reloadT_ = 0.0f;
}

void SoldierAnimator::die() {
    if (dying_) return;
    if (isSoldier()) {
        fall(nullptr);
        return;
    }
    dying_ = true;
    deathT_ = 0.0f;
}

// Both the death event and die can lead here; ragdolled_ is set before the work, so the body is
// converted once. dying_ stops update from posing bones that physics now moves.
void SoldierAnimator::fall(const DamageInfo* hit) {
    if (ragdolled_) return;
    dying_ = true;
    ragdolled_ = true;
    deathT_ = 1.0f;
    reloadT_ = -1.0f;
    // Masking to 30 bits keeps the number from going negative and the low bit keeps it from being
    // 0: a draw of 8 becomes 9.
    const int group = static_cast<int>(engine().random().next("ragdoll") & 0x3fffffff) | 1;
    if (!becomeRagdoll(skeleton, group)) return;
    // A hard hit (an explosion, a heavy round) the receiver pushes itself; an ordinary one
    // tips him over along the shot.
    auto* receiver = object().getComponent<EnemyDamageReceiver>();
    const bool hard = hit && receiver && (hit->explosion || hit->bodyForce >= receiver->ragdollForce);
    if (hit && !hard)
        if (engine::Object* t = skeleton[Bone::Torso].get())
            if (auto* body = t->getComponent<engine::physics::RigidBody>()) {
                const float force = std::clamp(hit->bodyForce, 20.0f, 80.0f) * 0.6f;
                Vec3 dir = hit->attackDirection;
                dir.y = 0.0f;
                // A shot from straight above has no level part, and normalizing a zero vector
                // gives NaN, so he is pushed backwards instead.
                if (glm::length(dir) < 1e-3f) dir = -object().forward();
                body->addForceAtPosition(glm::normalize(dir) * force,
                                         t->worldPosition() + Vec3(0.0f, 0.35f, 0.0f),
                                         engine::physics::ForceMode::Impulse);
            }
}

void SoldierAnimator::update() {
    const float dt = clock().deltaTime();
    if (dt <= 0.0f) return;
    if (isSoldier()) {
        if (dying_) return;
        // A far soldier is a few pixels tall: he is posed at a third of the rate (his clips
        // and blends move on by the time that passed), staggered so a squad spreads the work.
        if (--untilRangeCheck_ <= 0) {
            untilRangeCheck_ = 15;
            auto* cam = engine::render::Camera::main(scene());
            // Refreshed once in 15 updates, so it can lag a little behind a moving camera. With no
            // main camera he counts as far.
            far_ =
                !cam || glm::distance(cam->object().worldPosition(), object().worldPosition()) > farPoseRange;
        }
        // Time builds up over skipped frames: at 60 frames a second a far soldier gets 0.05
        // seconds every third frame, so blends and reloads keep their real length.
        sincePose_ += dt;
        if (far_ && ++framesSkipped_ % 3 != 0) return;
        poseSoldier(sincePose_);
        sincePose_ = 0.0f;
        return;
    }
    animateAnimal(dt);
}

void SoldierAnimator::poseSoldier(float dt) {
    // Far away nobody sees him breathe.
    if (!far_) time_ += dt;
    sinceShot_ += dt;
    aimBlend_ = approach(aimBlend_, aiming ? 1.0f : 0.0f, 4.0f, dt);
    crouchBlend_ = approach(crouchBlend_, crouching ? 1.0f : 0.0f, 3.0f, dt);
    runBlend_ = approach(runBlend_, speed > 3.2f ? 1.0f : 0.0f, 3.0f, dt);
    kick_ = std::max(0.0f, kick_ - dt * 9.0f);
    flinch_ = std::max(0.0f, flinch_ - dt * 3.0f);
    // A magazine runs dry over a few bursts; he changes it in the next pause.
    if (!isReloading() && shotsLeft_ <= 0 && sinceShot_ > 0.35f) reload();
    if (isReloading()) {
        reloadT_ += dt / reloadSeconds;
        if (reloadT_ >= 1.0f) {
            reloadT_ = -1.0f;
            shotsLeft_ = std::max(1, magazineSize);
        }
    }
    reloadWeight_ = approach(reloadWeight_, isReloading() ? 1.0f : 0.0f, 5.0f, dt);

    const float stride = std::clamp(speed / 3.5f, 0.0f, 1.0f);
    // Longer, faster strides with speed; legs settle back when standing.
    if (stride > 0.02f) phase_ += dt * (3.0f + speed * 1.8f);
    if (phase_ > 6.2831853f) phase_ -= 6.2831853f;

    // Legs: idle, walk or run by speed, kneeling when crouched.
    Pose p = idlePose(time_);
    Pose moving = walkPose(phase_, stride);
    if (runBlend_ > 0.0f) blendInto(moving, runPose(phase_, stride), runBlend_);
    blendInto(p, moving, std::min(1.0f, stride * 4.0f));
    // Masked to legs and torso because crouchPose leaves arms and head at zero. legBones includes
    // the pelvis, so the 0.38 drop comes along.
    blendInto(p, crouchPose(), crouchBlend_, legBones | boneBit(Bone::Torso));

    // Arms: the rifle carried, shouldered, or being reloaded.
    blendInto(p, carryPose(phase_, stride), 1.0f, upperBones & ~boneBit(Bone::Torso) & ~boneBit(Bone::Head));
    blendInto(p, aimPose(), aimBlend_, upperBones);
    // The weight takes 0.2 seconds to fade after reloadT_ returns to -1, and that tail uses the
    // pose at 0.
    if (reloadWeight_ > 0.0f) blendInto(p, reloadPose(std::max(0.0f, reloadT_)), reloadWeight_, upperBones);

    addInto(p, recoilPose(), kick_);
    const float f = flinch_ * flinch_;
    addInto(p, hitPose(flinchSide_), f);
    p.clampToLimits();
    pose_ = p;
    skeleton.apply(p);
}

void SoldierAnimator::animateAnimal(float dt) {
    if (dying_) {
        // Knees give, then the body tips over backwards (a deer onto its side).
        deathT_ = std::min(1.0f, deathT_ + dt / 0.9f);
        float t = deathT_;
        // Squared time starts slowly and speeds up like a real fall: halfway through the 0.9
        // seconds a quadruped has tipped 88 * 0.25 = 22 degrees.
        float fall = t * t;
        if (engine::Object* m = model.get()) {
            if (quadruped) {
                m->local().rotation = eulerDegrees(0.0f, 0.0f, 88.0f * fall);
                m->local().position.y = 0.22f * fall;
            } else {
                m->local().rotation = eulerDegrees(86.0f * fall, 0.0f, 0.0f);
                m->local().position.y = 0.14f * fall;
            }
        }
        if (quadruped) return;
        turn(thighLeft, 25.0f * (1.0f - fall), 0.0f, -6.0f * fall);
        turn(thighRight, 10.0f * (1.0f - fall), 0.0f, 8.0f * fall);
        turn(shinLeft, -40.0f * (1.0f - t));
        turn(shinRight, -30.0f * (1.0f - t));
        turn(upperArmLeft, 20.0f * (1.0f - fall), 0.0f, -75.0f * fall);
        turn(upperArmRight, 25.0f * (1.0f - fall), 0.0f, 70.0f * fall);
        turn(forearmLeft, 10.0f);
        turn(forearmRight, 15.0f);
        turn(torso, 0.0f);
        turn(head, 15.0f * fall);
        return;
    }

    aimBlend_ = approach(aimBlend_, aiming ? 1.0f : 0.0f, 4.0f, dt);
    crouchBlend_ = approach(crouchBlend_, crouching ? 1.0f : 0.0f, 3.0f, dt);
    kick_ = std::max(0.0f, kick_ - dt * 9.0f);
    flinch_ = std::max(0.0f, flinch_ - dt * 3.0f);
    const float f = flinch_ * flinch_;
    const float stride = std::clamp(speed / 3.5f, 0.0f, 1.3f);
    phase_ += dt * (3.0f + speed * 1.8f) * (stride > 0.02f ? 1.0f : 0.0f);
    if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
    const float swing = std::sin(phase_);
    const float lift = std::max(0.0f, std::sin(phase_ + 1.2f));
    const float liftOther = std::max(0.0f, std::sin(phase_ + 1.2f + 3.14159f));

    if (quadruped) {
        // The leg refs swing in two opposed pairs, thighLeft with shinRight and thighRight with
        // shinLeft, so a shin ref here gets a leg's swing, not a knee bend.
        float a = 30.0f * stride;
        turn(thighLeft, swing * a);
        turn(shinRight, swing * a);
        turn(thighRight, -swing * a);
        turn(shinLeft, -swing * a);
        if (engine::Object* h = head.get())
            h->local().rotation = eulerDegrees(speed < 0.2f ? 25.0f : -5.0f, 0.0f, 0.0f);
        return;
    }

    const float crouchDrop = 0.38f * crouchBlend_;
    if (engine::Object* p = pelvis.get(); p && known_) {
        float bob = std::fabs(std::cos(phase_)) * 0.04f * stride;
        p->local().position.y = pelvisHeight_ - crouchDrop + bob;
    }
    // Kneeling cuts the swing to 40 percent: at stride 1 the left thigh moves 15.2 degrees either
    // side of 75.
    const float legAmp = 38.0f * stride * (1.0f - crouchBlend_ * 0.6f);
    turn(thighLeft, swing * legAmp + 75.0f * crouchBlend_);
    turn(thighRight, -swing * legAmp + 20.0f * crouchBlend_);
    turn(shinLeft, -55.0f * lift * stride - 95.0f * crouchBlend_);
    turn(shinRight, -55.0f * liftOther * stride - 110.0f * crouchBlend_);
    const float a = aimBlend_;
    // The arms take the kick only through the aimed share, so at a = 0 they do not jump. Standing
    // still at a = 0.5 with no kick, the right upper arm sits at 12.5 + 40 = 52.5 degrees.
    const float k = kick_ * 8.0f;
    turn(upperArmRight, (1.0f - a) * (25.0f - swing * 8.0f * stride) + a * (80.0f + k), 0.0f, a * -10.0f);
    turn(forearmRight, (1.0f - a) * 45.0f + a * 10.0f);
    turn(upperArmLeft, (1.0f - a) * (35.0f + swing * 8.0f * stride) + a * (85.0f + k), 0.0f, a * 28.0f);
    turn(forearmLeft, (1.0f - a) * 60.0f + a * 25.0f, a * -20.0f);
    turn(torso, -6.0f * stride * (1.0f - a) - 10.0f * crouchBlend_ + kick_ * 4.0f + 24.0f * f,
         a * 8.0f + 18.0f * f * flinchSide_, -10.0f * f * flinchSide_);
    turn(head, -4.0f * a + 20.0f * f, 25.0f * f * flinchSide_);
}

void SoldierAnimator::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(speed))
        .field(ENGINE_NAMED(aiming))
        .field(ENGINE_NAMED(crouching))
        .field("dying", dying_);
}

}  // namespace shooter
