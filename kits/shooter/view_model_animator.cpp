#include "kits/shooter/view_model_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/weapon_manager.h"

namespace shooter {

using engine::Vec3;

namespace {

constexpr float pi = 3.14159265f;

float ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
// 0 before a, easing to 1 at b.
float rise(float p, float a, float b) {
    return ease((p - a) / (b - a));
}
// Up over a..b, held, down over c..d.
float bump(float p, float a, float b, float c, float d) {
    return rise(p, a, b) - rise(p, c, d);
}

// When the hand takes the old magazine, when it is out, when the new one is under the
// well and when it is home, as fractions of the reload.
struct MagazineTimes {
    float grab, pull, bring, seat, release;
};

// Out with the old magazine and in with the new, the support hand carrying both.
void swapMagazine(const WeaponLayout& l, float p, const MagazineTimes& t, ViewModelAnimator::Pose& pose) {
    const Vec3 gone(-0.1f, -0.2f, 0.05f);  // down and out, towards the player's belt
    const Vec3 under(0.0f, -0.08f, 0.01f);
    const float pull = rise(p, t.grab, t.pull);
    const float bring = rise(p, t.pull + 0.06f, t.bring);
    const float seat = rise(p, t.bring, t.seat);
    Vec3 mag = p < t.pull + 0.03f ? gone * pull : glm::mix(glm::mix(gone, under, bring), Vec3(0.0f), seat);
    pose.magazine = mag;
    pose.magazineTilt = 25.0f * (p < t.pull + 0.03f ? pull : 1.0f - seat);
    // The hand holds the magazine by its base.
    const Vec3 atMagazine = l.magazineWell + mag + Vec3(0.0f, -0.1f, 0.01f) - l.supportGrip;
    const float holding = bump(p, t.grab - 0.1f, t.grab, t.seat, t.release);
    pose.hand = glm::mix(pose.hand, atMagazine, holding);
}

// The support hand to the slide, bolt or charging handle, drawing it back by `pulled`.
void handOnSlide(const WeaponLayout& l, float on, float pulled, ViewModelAnimator::Pose& pose) {
    const Vec3 atSlide = l.slidePivot + l.slideTravel * pulled + Vec3(-0.025f, 0.03f, 0.02f) - l.supportGrip;
    pose.hand = glm::mix(pose.hand, atSlide, on);
}

}  // namespace

ViewModelAnimator::Pose ViewModelAnimator::reloadPose(const WeaponLayout& l, float p, bool slideWasLocked) {
    Pose pose;
    p = std::clamp(p, 0.0f, 1.0f);
    // The gun is turned and lifted so the player sees the magazine well or the port.
    const float tilt = bump(p, 0.0f, 0.14f, 0.86f, 1.0f);
    if (l.pumpAction) {
        pose.turn = Vec3(10.0f, 8.0f, 32.0f) * tilt;
        pose.position = Vec3(-0.06f, 0.08f, 0.02f) * tilt;
        // Shells one at a time from below into the port, then a pump to chamber one.
        constexpr int shells = 3;
        constexpr float first = 0.12f, each = 0.22f;
        const Vec3 below(0.03f, -0.2f, 0.1f), atPort(0.0f, -0.05f, 0.01f);
        for (int i = 0; i < shells; ++i) {
            const float q = (p - first - each * static_cast<float>(i)) / each;
            if (q < 0.0f || q >= 1.0f) continue;
            Vec3 shell =
                glm::mix(glm::mix(below, atPort, rise(q, 0.25f, 0.65f)), Vec3(0.0f), rise(q, 0.7f, 0.9f));
            pose.magazine = shell;
            const Vec3 atShell = l.magazineWell + shell + Vec3(0.0f, -0.03f, 0.03f) - l.supportGrip;
            pose.hand = atShell * bump(q, 0.0f, 0.25f, 0.9f, 1.0f);
        }
        if (p < first) pose.magazine = below * rise(p, 0.0f, first);
        pose.slide = bump(p, 0.82f, 0.87f, 0.9f, 0.95f);
        return pose;
    }
    pose.turn = Vec3(14.0f, 6.0f, -26.0f) * tilt;
    pose.position = Vec3(-0.06f, 0.09f, 0.03f) * tilt;
    if (l.boltAction) {
        // Bolt open, the magazine changed, bolt home.
        const float onBolt = bump(p, 0.02f, 0.08f, 0.2f, 0.26f) + bump(p, 0.72f, 0.78f, 0.9f, 0.96f);
        pose.boltLift = 60.0f * bump(p, 0.08f, 0.12f, 0.84f, 0.88f);
        pose.slide = bump(p, 0.12f, 0.18f, 0.78f, 0.84f);
        swapMagazine(l, p, {0.3f, 0.42f, 0.6f, 0.66f, 0.72f}, pose);
        handOnSlide(l, onBolt, pose.slide, pose);
        return pose;
    }
    swapMagazine(l, p, {0.18f, 0.34f, 0.6f, 0.68f, 0.74f}, pose);
    // A slide that locked open on the last round is released; otherwise the hand racks it.
    const float rack = bump(p, 0.8f, 0.84f, 0.86f, 0.88f);
    pose.slide = slideWasLocked ? 1.0f - rise(p, 0.8f, 0.84f) : rack;
    handOnSlide(l, bump(p, 0.72f, 0.78f, 0.9f, 0.96f), slideWasLocked ? 0.0f : rack, pose);
    return pose;
}

float ViewModelAnimator::cycle(const WeaponLayout& l, float t, float& boltLift) {
    boltLift = 0.0f;
    if (l.pumpAction) {
        // The player works the pump once the kick has passed.
        const float u = (t - 0.18f) / 0.42f;
        return u < 0.5f ? rise(u, 0.0f, 0.5f) : 1.0f - rise(u, 0.5f, 1.0f);
    }
    if (l.boltAction) {
        const float u = (t - 0.3f) / 0.75f;
        boltLift = 60.0f * bump(u, 0.0f, 0.15f, 0.85f, 1.0f);
        return bump(u, 0.15f, 0.4f, 0.6f, 0.85f);
    }
    // Blowback: snaps back, springs home.
    constexpr float duration = 0.08f;
    const float u = t / duration;
    if (u < 0.0f || u >= 1.0f) return 0.0f;
    return u < 0.3f ? u / 0.3f : 1.0f - ease((u - 0.3f) / 0.7f);
}

void ViewModelAnimator::enabled() {
    // Taken in hand: it comes up from below, and whatever it was doing is over.
    sinceRaise_ = 0.0f;
    sinceShot_ = 10.0f;
    recoil_ = recoilSpeed_ = 0.0f;
    aim_ = 0.0f;
    wasReloading_ = false;
    if (Weapon* w = weapon.get()) shotsSeen_ = w->shotsFired();
    pose_ = Pose{};
    apply();
}

void ViewModelAnimator::lateUpdate() {
    step(clock().deltaTime());
    apply();
}

void ViewModelAnimator::step(float dt) {
    Weapon* w = weapon.get();
    if (!w || !(dt >= 0.0f)) return;
    dt = std::min(dt, 0.1f);
    sinceRaise_ += dt;
    sinceShot_ += dt;
    idle_ += dt;

    if (w->shotsFired() != shotsSeen_) {
        // A kick per shot, harder for the heavy guns; the spring brings it home.
        const int shots = std::max(1, w->shotsFired() - shotsSeen_);
        shotsSeen_ = w->shotsFired();
        recoilSpeed_ += static_cast<float>(shots) * (8.0f + 8.0f * std::max(w->recoil, 0.0f));
        sinceShot_ = 0.0f;
    }
    // A critically damped spring, stepped finely so a slow frame cannot make it ring.
    constexpr float omega = 18.0f;
    for (float left = dt; left > 0.0f;) {
        const float h = std::min(left, 1.0f / 240.0f);
        recoilSpeed_ += (-omega * omega * recoil_ - 2.0f * omega * recoilSpeed_) * h;
        recoil_ = std::min(recoil_ + recoilSpeed_ * h, 1.2f);
        left -= h;
    }

    const bool reloading = w->isReloading();
    if (reloading && !wasReloading_) reloadFromEmpty_ = w->ammoInMagazine <= 0;
    wasReloading_ = reloading;

    WeaponManager* manager = object().getComponentInParent<WeaponManager>();
    const bool aiming = manager && manager->isAiming();
    aim_ += ((aiming ? 1.0f : 0.0f) - aim_) * std::min(1.0f, dt * 12.0f);

    float speed = 0.0f;
    float walkSpeed = 4.5f;
    if (engine::Object* player = manager ? manager->playerObject.get() : nullptr)
        if (auto* c = player->getComponent<FirstPersonController>(); c && c->isGrounded()) {
            Vec3 v = c->velocity();
            speed = std::sqrt(v.x * v.x + v.z * v.z);
            walkSpeed = std::max(c->walkSpeed, 0.1f);
        }
    if (!std::isfinite(speed)) speed = 0.0f;
    walk_ += (std::clamp(speed / walkSpeed, 0.0f, 1.6f) - walk_) * std::min(1.0f, dt * 8.0f);
    walkPhase_ = std::fmod(walkPhase_ + dt * speed / 0.75f * pi, 2.0f * pi);

    Pose p;
    if (reloading) p = reloadPose(layout, w->reloadProgress(), reloadFromEmpty_);
    float lift = 0.0f;
    float cycled = cycle(layout, sinceShot_, lift);
    if (!layout.boltAction && !layout.pumpAction && w->ammoInMagazine <= 0 && !reloading &&
        w->shotsFired() > 0)
        cycled = 1.0f;  // locked open on the last round
    if (!reloading) {
        p.slide = cycled;
        p.boltLift = lift;
    }
    if (layout.pumpAction) p.hand += layout.slideTravel * p.slide;

    const float raise = 1.0f - ease(sinceRaise_ / std::max(w->raiseTime, 0.05f));
    const float steady = 1.0f - 0.8f * aim_;
    const Vec3 sway(std::sin(idle_ * 1.3f) * 0.004f, std::sin(idle_ * 2.6f) * 0.003f, 0.0f);
    const Vec3 bob(std::sin(walkPhase_) * 0.014f, -(1.0f - std::cos(2.0f * walkPhase_)) * 0.006f, 0.0f);
    p.position += (sway + bob * walk_) * steady + Vec3(0.0f, -0.22f * raise, 0.0f) +
                  Vec3(0.0f, 0.012f, 0.07f) * recoil_;
    p.turn += Vec3(std::sin(idle_ * 2.6f + 1.0f) * 0.4f, std::sin(idle_ * 1.3f) * 0.3f,
                   std::sin(walkPhase_) * 1.5f * walk_) *
                  steady +
              Vec3(-35.0f * raise, 0.0f, 10.0f * raise) + Vec3(9.0f * recoil_, 0.0f, 0.0f);
    pose_ = p;
}

void ViewModelAnimator::apply() {
    // Aiming brings the eye point onto the view's axis, far enough behind the near sight that
    // the sights frame the target rather than fill the screen.
    const Vec3 aimed(-layout.sight.x, -layout.sight.y, -0.26f - layout.sight.z);
    if (engine::Object* m = model.get()) {
        m->local().position = glm::mix(restPosition, aimed, aim_) + pose_.position;
        m->local().rotation = engine::eulerDegrees(pose_.turn.x, pose_.turn.y, pose_.turn.z);
    }
    if (engine::Object* s = slide.get()) {
        s->local().position = layout.slidePivot + layout.slideTravel * pose_.slide;
        s->local().rotation = engine::eulerDegrees(0.0f, 0.0f, pose_.boltLift);
    }
    if (engine::Object* mag = magazine.get()) {
        mag->local().position = layout.magazineWell + pose_.magazine;
        mag->local().rotation = engine::eulerDegrees(pose_.magazineTilt, 0.0f, 0.0f);
    }
    if (engine::Object* h = supportHand.get()) h->local().position = layout.supportGrip + pose_.hand;
}

void ViewModelAnimator::describe(engine::Describer& d) {
    d.field("recoil", recoil_).field("aim", aim_).field("slide", pose_.slide);
}

}  // namespace shooter
