#include "kits/shooter/autoplay.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/player_input.h"
#include "kits/shooter/squad.h"
#include "kits/shooter/weapon_manager.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

namespace {
constexpr const char* source = "autoplay";

Vec3 flat(Vec3 v) {
    return Vec3(v.x, 0.0f, v.z);
}
float yawTowards(const Vec3& to) {
    return glm::degrees(std::atan2(-to.x, -to.z));
}

// What a phone player sees: a 720p screen in landscape, a standing man's height.
constexpr float screenHeight = 720.0f;
constexpr float screenAspect = 1280.0f / 720.0f;
constexpr float figureHeight = 1.8f;
// The brightness (as the lit shader sums it) below which a figure is lost against the
// ground, and above which he stands out fully; a body faces the sun with about this much
// of its surface on average, and the sky light reaches its sides at this share.
constexpr float darkLight = 0.18f;
constexpr float fullLight = 0.60f;
constexpr float bodyFacing = 0.5f;
constexpr float skyOnSides = 0.75f;

float luminance(const engine::Color& c) {
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

struct SkillNumbers {
    float reactionTime, turnSpeed, turnGain, aimError, aimErrorPerMetre, noticePixels, scanAngle, scanPeriod,
        searchDelay;
};
// Keep in step with the table in docs/playtest.md.
SkillNumbers numbersFor(AutoplaySkill skill) {
    switch (skill) {
        case AutoplaySkill::novice:
            return {0.45f, 160.0f, 6.0f, 0.10f, 0.007f, 16.0f, 35.0f, 4.5f, 5.0f};
        case AutoplaySkill::expert:
            return {0.18f, 340.0f, 14.0f, 0.035f, 0.0025f, 10.0f, 80.0f, 2.5f, 2.5f};
        case AutoplaySkill::average:
            break;
    }
    return {0.25f, 260.0f, 10.0f, 0.06f, 0.004f, 12.0f, 60.0f, 3.0f, 3.5f};
}
}  // namespace

std::optional<AutoplaySkill> parseAutoplaySkill(std::string_view name) {
    for (AutoplaySkill s : {AutoplaySkill::novice, AutoplaySkill::average, AutoplaySkill::expert})
        if (name == autoplaySkillName(s)) return s;
    return std::nullopt;
}

const char* autoplaySkillName(AutoplaySkill skill) {
    switch (skill) {
        case AutoplaySkill::novice:
            return "novice";
        case AutoplaySkill::expert:
            return "expert";
        case AutoplaySkill::average:
            break;
    }
    return "average";
}

void Autoplay::applySkill(AutoplaySkill skill) {
    const SkillNumbers n = numbersFor(skill);
    skill_ = skill;
    reactionTime = n.reactionTime;
    turnSpeed = n.turnSpeed;
    turnGain = n.turnGain;
    aimError = n.aimError;
    aimErrorPerMetre = n.aimErrorPerMetre;
    noticePixels = n.noticePixels;
    scanAngle = n.scanAngle;
    scanPeriod = n.scanPeriod;
    searchDelay = n.searchDelay;
}

float Autoplay::visibilityAt(const engine::Scene& scene, const Vec3& eye, const Vec3& at) {
    using engine::render::Light;
    using engine::render::PointLight;
    // From the scene's typed list: a scan of every object (Light::find) for every soldier on
    // screen made the choice of target grow with soldiers times objects.
    const Light* light = nullptr;
    for (const Light* l : scene.findAll<Light>())
        if (l->isEnabled()) {
            light = l;
            break;
        }
    // No light in the scene: the renderer's own default sun and sky, no fog.
    const Vec3 sunDir = light ? light->direction() : glm::normalize(Vec3(-0.4f, -1.0f, -0.3f));
    const float sun = light ? luminance(light->color) * light->intensity : 1.0f;
    const float sky = light ? luminance(light->ambient) : luminance(engine::Color(0.4f, 0.42f, 0.46f, 1.0f));
    // A standing body catches the sun on its sides: the higher the sun, the less.
    const float sideways = glm::length(glm::vec2(sunDir.x, sunDir.z));
    float brightness = sky * skyOnSides + sun * sideways * bodyFacing;
    for (const PointLight* lamp : scene.findAll<PointLight>()) {
        const float d = glm::distance(lamp->object().worldPosition(), at);
        const float fade = std::clamp(1.0f - d / std::max(lamp->range, 1e-3f), 0.0f, 1.0f);
        brightness += luminance(lamp->color) * lamp->intensity * fade * fade * bodyFacing;
    }
    float lit = std::clamp((brightness - darkLight) / (fullLight - darkLight), 0.0f, 1.0f);
    if (light && light->fog) {
        const float d = glm::distance(eye, at);
        lit *= 1.0f - std::clamp((d - light->fogStart) / std::max(light->fogEnd - light->fogStart, 1e-3f),
                                 0.0f, 1.0f);
    }
    return lit;
}

void Autoplay::listenForShots() {
    std::erase_if(listening_, [](const engine::Ref<EnemyAttack>& r) { return !r; });
    // Who is heard already, from the live handles of this frame: a scan of every handle for
    // every soldier grew with the square of the soldiers.
    std::unordered_set<const EnemyAttack*> known;
    known.reserve(listening_.size());
    for (const auto& r : listening_) known.insert(r.get());
    for (EnemyAttack* attack : scene().findAll<EnemyAttack>()) {
        if (!known.insert(attack).second) continue;
        listening_.emplace_back(attack);
        // The soldier may outlive the autoplay (switched off, player gone): a weak handle.
        attack->onShot.connect([self = engine::Ref<Autoplay>(this)](EnemyAttack& a) {
            if (Autoplay* me = self.get(); me && me->isEnabled()) me->heardShot(a);
        });
    }
}

void Autoplay::heardShot(EnemyAttack& attack) {
    const Vec3 from = attack.object().worldPosition();
    if (glm::distance(from, object().worldPosition()) > hearingRange) return;
    const double now = clock().time();
    for (Heard& h : heard_)
        if (h.soldier.get() == &attack.object()) {
            h.from = from;
            h.time = now;
            return;
        }
    heard_.push_back({&attack.object(), from, now});
}

double Autoplay::lastShotOf(const engine::Object& soldier) const {
    for (const Heard& h : heard_)
        if (h.soldier.get() == &soldier) return h.time;
    return -1e9;
}

bool Autoplay::recentSound(double now, Vec3& from) const {
    // Turning to a shot takes the same moment as reacting to a man showing.
    double latest = -1e9;
    for (const Heard& h : heard_)
        if (h.time > latest && now - h.time >= reactionTime && now - h.time < hearingMemory) {
            latest = h.time;
            from = h.from;
        }
    return latest > -1e9;
}

bool Autoplay::noticeable(EnemyDamageReceiver& enemy, bool tracked, double now) const {
    auto* controller = object().getComponent<FirstPersonController>();
    engine::Object* camObject = controller ? controller->cameraObject.get() : nullptr;
    if (!camObject) return false;
    auto* camera = camObject->getComponent<engine::render::Camera>();
    const float fov = camera ? camera->fieldOfView : 60.0f;
    const float nearClip = camera ? camera->nearClip : 0.3f;
    const glm::quat view = camObject->worldRotation();
    const Vec3 eye = camObject->worldPosition();
    const Vec3 chest = enemy.object().worldPosition() + Vec3(0.0f, figureHeight * 0.6f, 0.0f);
    // In the camera's frame: x right, y up, z ahead.
    const Vec3 rel = glm::inverse(view) * (chest - eye);
    const float ahead = -rel.z;
    if (ahead < nearClip) return false;
    const float halfHeight = ahead * std::tan(glm::radians(fov * 0.5f));
    // Part of him on screen is enough to catch the eye: half a body past the edge still shows.
    if (std::fabs(rel.y) > halfHeight + figureHeight * 0.5f) return false;
    if (std::fabs(rel.x) > halfHeight * screenAspect + 0.3f) return false;
    if (now - lastShotOf(enemy.object()) < flashTime) return true;
    const float pixels = figureHeight / (2.0f * halfHeight) * screenHeight;
    const float needed = noticePixels * (tracked ? keepShare : 1.0f);
    if (pixels < needed) return false;  // too small whatever the light
    return pixels * visibilityAt(scene(), eye, chest) >= needed;
}

engine::Object* Autoplay::target() const {
    return target_.get();
}

void Autoplay::start() {
    // Its hand's errors come from the battle's seed, like the soldiers' dice.
    rng_.seed(engine().random().next("autoplay"));
    lastPosition_ = object().worldPosition();
    scanStart_ = lastCue_ = clock().time();
    if (auto* look = object().getComponent<LookControl>()) scanCentre_ = look->yaw();
}

void Autoplay::release() {
    input().releaseSource(source);
    switchHeld_ = reloadHeld_ = false;
}

void Autoplay::disabled() {
    release();
}

bool Autoplay::visibleFromEye(EnemyDamageReceiver& enemy, Vec3& aimAt) const {
    auto* controller = object().getComponent<FirstPersonController>();
    engine::Object* cam = controller ? controller->cameraObject.get() : nullptr;
    if (!cam) return false;
    Vec3 eye = cam->worldPosition();
    // Chest first, then the head, then lower (an animal's body): whichever a ray reaches
    // without anything in the way.
    engine::Object& body = enemy.object();
    const Vec3 points[] = {
        body.worldPosition() + Vec3(0.0f, 1.25f, 0.0f), body.worldPosition() + Vec3(0.0f, 1.6f, 0.0f),
        body.worldPosition() + Vec3(0.0f, 0.9f, 0.0f), body.worldPosition() + Vec3(0.0f, 0.55f, 0.0f)};
    for (const Vec3& p : points) {
        physics::RaycastHit hit;
        physics::QueryFilter filter{layers::shots, physics::TriggerQuery::Ignore, &object()};
        if (!physics::PhysicsWorld::of(scene()).raycast(eye, p - eye, glm::distance(p, eye) + 0.5f, hit,
                                                        filter))
            continue;
        if (hit.object()->getComponentInParent<EnemyDamageReceiver>() == &enemy) {
            aimAt = p - body.worldPosition();
            return true;
        }
    }
    return false;
}

float Autoplay::bestReach(WeaponManager* weapons) const {
    float reach = 0.0f;
    if (!weapons) return reach;
    for (int i = 0; i < weapons->slotCount(); ++i)
        if (Weapon* w = weapons->slot(i); w && w->carried && (w->ammoInMagazine > 0 || w->reserveAmmo > 0))
            reach = std::max(reach, w->range);
    return reach;
}

int Autoplay::slotFor(WeaponManager& weapons, float distance) const {
    // The gun that reaches and hits hardest per second at this distance; a shotgun's
    // pellets count only close in, a scope's slow rate only far out.
    int best = -1;
    float bestScore = -1.0f;
    for (int i = 0; i < weapons.slotCount(); ++i) {
        Weapon* w = weapons.slot(i);
        if (!w || !w->carried || (w->ammoInMagazine == 0 && w->reserveAmmo == 0)) continue;
        if (w->range < distance * 1.05f) continue;
        float perShot = w->damageAt(distance) * static_cast<float>(std::max(1, w->pellets));
        float spreadAt = (w->spread + w->maxSpray * 0.5f) * distance;  // metres off
        float hitShare = std::clamp(0.35f / std::max(spreadAt, 0.05f), 0.05f, 1.0f);
        float score = perShot * std::min(w->fireRate, 10.0f) * hitShare;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void Autoplay::chooseTarget(WeaponManager* weapons) {
    const Vec3 me = object().worldPosition();
    const float reach = bestReach(weapons);
    engine::Object* previous = target_.get();
    visible_ = false;
    target_ = nullptr;
    float best = 1e9f;
    // Every living character counts, soldiers and animals alike; those in sight and in
    // reach first (the ones shooting at us before the others), the nearest otherwise.
    EnemyDamageReceiver* nearest = nullptr;
    float nearestDistance = 1e9f;
    for (EnemyDamageReceiver* e : scene().findAll<EnemyDamageReceiver>()) {
        if (e->isDead()) continue;
        float d = glm::distance(e->object().worldPosition(), me);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = e;
        }
        if (d > reach) continue;
        if (!noticeable(*e, &e->object() == previous && tracked_.get() == previous, clock().time())) continue;
        Vec3 aim;
        if (!visibleFromEye(*e, aim)) continue;
        float score = d;
        if (auto* a = e->object().getComponent<EnemyAttack>(); a && a->firing) score *= 0.6f;
        // No flicking between two men: the one being tracked stays the target until he
        // drops, hides, or someone far nearer turns up.
        if (&e->object() == previous) score *= 0.4f;
        if (score < best) {
            best = score;
            target_ = &e->object();
            aimAt_ = aim;
            visible_ = true;
        }
    }
    if (!visible_ && nearest) {
        target_ = &nearest->object();
        aimAt_ = Vec3(0.0f, 1.25f, 0.0f);
    }
    if (target_.get() != previous || !visible_) {
        tracked_ = nullptr;
        seenSince_ = clock().time();
        if (engine::Object* t = target_.get()) lastTargetPos_ = t->worldPosition();
        targetVelocity_ = Vec3(0.0f);
    }
}

engine::Vec2 Autoplay::turnTowards(float yaw, float pitch, float dt) {
    auto* look = object().getComponent<LookControl>();
    if (!look) return engine::Vec2(0.0f);
    float yawError = std::remainder(yaw - look->yaw(), 360.0f);
    float pitchError = pitch - look->pitch();
    float s = std::max(look->effectiveSensitivity(), 1e-3f);
    float limit = turnSpeed * dt;
    float share = std::min(1.0f, turnGain * dt);
    float turnYaw = std::clamp(yawError * share, -limit, limit);
    float turnPitch = std::clamp(pitchError * share, -limit, limit);
    input().addAxisDelta(engine::input::mouseX, -turnYaw / s);
    input().addAxisDelta(engine::input::mouseY, turnPitch / s);
    return {yawError, pitchError};
}

float Autoplay::walkAlongPath(const Vec3& goal, float& strafe) {
    auto& nav = engine::navigation::NavMesh::of(scene());
    const Vec3 me = object().worldPosition();
    const double now = clock().time();
    Vec3 next = goal;
    if (nav.ready()) {
        if (path_.empty() || glm::length(flat(goal - pathGoal_)) > 2.0f || now - pathTime_ > 1.5) {
            pathGoal_ = goal;
            pathTime_ = now;
            corner_ = 0;
            if (!nav.findPath(me, goal, path_)) path_.clear();
        }
        while (corner_ < path_.size() && glm::length(flat(path_[corner_] - me)) < 0.6f) ++corner_;
        if (corner_ < path_.size()) next = path_[corner_];
    }
    // Stuck against something for a while: step sideways, then the other way, and ask
    // for a new path.
    if (glm::distance(me, lastPosition_) > 0.5f) {
        lastPosition_ = me;
        stuckSince_ = now;
        strafe = 0.0f;
    } else if (now - stuckSince_ > 1.0) {
        if (strafe == 0.0f) strafe = 1.0f;
        if (now - stuckSince_ > 2.5) {
            strafe = -strafe;
            stuckSince_ = now - 1.0;
            path_.clear();
        }
    }
    return yawTowards(flat(next - me));
}

bool Autoplay::findCover(const Vec3& threat, Vec3& spot) const {
    auto& nav = engine::navigation::NavMesh::of(scene());
    const Vec3 me = object().worldPosition();
    float best = coverRadius;
    bool found = false;
    for (engine::Object* cover : scene().findObjectsWithTag("Cover")) {
        Vec3 c = cover->worldPosition();
        float d = glm::length(flat(c - me));
        if (d > best) continue;
        Vec3 away = flat(c - threat);
        if (glm::length(away) < 1e-3f) continue;
        Vec3 candidate = c + glm::normalize(away) * 1.6f;
        if (nav.ready()) {
            Vec3 on;
            if (!nav.nearestPoint(candidate, on, 1.5f) || !nav.reachable(me, on, 1.0f)) continue;
            candidate = on;
        }
        best = d;
        spot = candidate;
        found = true;
    }
    return found;
}

bool Autoplay::takeCover(double now, float dt) {
    auto* controller = object().getComponent<FirstPersonController>();
    engine::Input& in = input();
    if (!controller) return false;
    const float health =
        controller->maxHitPoints > 0.0f ? controller->hitPoints / controller->maxHitPoints : 1.0f;
    if (!seekingCover_ && coverUntil_ < now && now >= nextCover_ && health < coverHealth &&
        controller->timeSinceDamage() < 1.0f) {
        nextCover_ = now + 2.0;  // looked; try again a little later if there was none
        if (findCover(controller->lastDamageFrom(), coverSpot_)) {
            seekingCover_ = true;
            path_.clear();
        }
    }
    if (seekingCover_) {
        const Vec3 me = object().worldPosition();
        if (glm::length(flat(coverSpot_ - me)) < 0.7f || now > nextCover_ + 6.0) {
            seekingCover_ = false;
            coverUntil_ = now + coverTime;
        } else {
            float yaw = walkAlongPath(coverSpot_, strafe_);
            engine::Vec2 err = turnTowards(yaw, 0.0f, dt);
            in.setAxisFrom(source, engine::input::vertical, std::fabs(err.x) < 60.0f ? 1.0f : 0.3f);
            in.setAxisFrom(source, engine::input::horizontal, strafe_);
            in.setButtonFrom(source, engine::input::fire1, false);
            in.setButtonFrom(source, shooter::crouch, false);
            return true;
        }
    }
    if (coverUntil_ >= now) {
        // Down behind the cover: fill the magazine, face the threat, wait.
        in.setAxisFrom(source, engine::input::vertical, 0.0f);
        in.setAxisFrom(source, engine::input::horizontal, 0.0f);
        in.setButtonFrom(source, engine::input::fire1, false);
        in.setButtonFrom(source, shooter::crouch, true);
        Vec3 to = controller->lastDamageFrom() - object().worldPosition();
        turnTowards(yawTowards(to), 0.0f, dt);
        auto* weapons = object().getComponentInChildren<WeaponManager>();
        Weapon* w = weapons ? weapons->current() : nullptr;
        bool want = w && w->reserveAmmo > 0 && !w->isReloading() && w->ammoInMagazine < w->magazineSize;
        if (want && !reloadHeld_) in.tapButton(engine::input::reload);
        reloadHeld_ = want && !reloadHeld_;
        nextCover_ = now + coverTime + 6.0;
        return true;
    }
    in.setButtonFrom(source, shooter::crouch, false);
    return false;
}

void Autoplay::update() {
    auto* controller = object().getComponent<FirstPersonController>();
    auto* look = object().getComponent<LookControl>();
    auto* weapons = object().getComponentInChildren<WeaponManager>();
    engine::Input& in = input();
    const float dt = clock().deltaTime();
    if (!controller || !look || controller->isDead()) {
        release();
        return;
    }
    if (dt <= 0.0f) return;
    const double now = clock().time();
    const Vec3 me = object().worldPosition();
    Vec3 eye = controller->cameraObject ? controller->cameraObject->worldPosition() : me;

    if (now >= nextCheck_) {
        nextCheck_ = now + checkInterval;
        listenForShots();
        std::erase_if(heard_, [&](const Heard& h) { return !h.soldier || now - h.time > hearingMemory; });
        chooseTarget(weapons);
    }
    if (takeCover(now, dt)) return;
    engine::Object* t = target_.get();
    Weapon* w = weapons ? weapons->current() : nullptr;
    float walk = 0.0f;
    float side = 0.0f;
    bool pull = false;
    bool wantSwitch = false;

    if (t && visible_) {
        lastCue_ = scanStart_ = now;
        scanCentre_ = look->yaw();
        // A target in sight: after the reaction time, track it with the thumb's error.
        Vec3 tp = t->worldPosition();
        targetVelocity_ = glm::mix(targetVelocity_, (tp - lastTargetPos_) / dt, std::min(1.0f, dt * 5.0f));
        lastTargetPos_ = tp;
        float distance = glm::distance(eye, tp);
        if (!tracked_ && now - seenSince_ >= reactionTime) tracked_ = t;
        if (now >= nextOffset_) {
            nextOffset_ = now + 0.35;
            Vec3 dir = glm::normalize(tp - eye);
            Vec3 right = glm::normalize(glm::cross(dir, Vec3(0, 1, 0)));
            Vec3 up = glm::cross(right, dir);
            float sideways = glm::length(targetVelocity_ - dir * glm::dot(targetVelocity_, dir));
            float sigma = aimError + aimErrorPerMetre * distance + aimErrorPerSpeed * sideways;
            std::normal_distribution<float> n(0.0f, sigma);
            aimOffset_ = right * n(rng_) + up * n(rng_) * 0.7f;
        }
        if (tracked_.get() == t) {
            Vec3 aim = tp + aimAt_ + aimOffset_;
            Vec3 to = aim - eye;
            float wantYaw = yawTowards(to);
            float wantPitch = glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z))));
            engine::Vec2 err = turnTowards(wantYaw, wantPitch, dt);
            float offMetres = std::tan(glm::radians(glm::length(err))) * distance;
            aimErrorNow_ = offMetres;

            pull = offMetres < aimTolerance + 0.02f * distance;
        }
        // The right gun for the distance, with the switch control.
        if (weapons && !weapons->isSwitching()) {
            int want = slotFor(*weapons, distance);
            wantSwitch = want >= 0 && want != weapons->currentIndex();
            if (wantSwitch) pull = false;
        }
        // Out of reach of the gun in hand after all: close in.
        if (w && distance > w->range * 0.95f) {
            walk = 1.0f;
            pull = false;
        }
    } else {
        Vec3 heardFrom(0.0f);
        if (controller->timeSinceDamage() < 1.5f) {
            // Shot at by someone unseen: turn to where it came from.
            scanCentre_ = yawTowards(controller->lastDamageFrom() - eye);
            turnTowards(scanCentre_, 0.0f, dt);
            lastCue_ = scanStart_ = now;
        } else if (recentSound(now, heardFrom)) {
            // A shot heard: look that way and hold still until the eye finds him.
            scanCentre_ = yawTowards(heardFrom - eye);
            turnTowards(scanCentre_, 0.0f, dt);
            lastCue_ = scanStart_ = now;
        } else {
            // Nothing in sight: sweep the view either side of where the last contact was.
            const float phase = static_cast<float>(now - scanStart_) / std::max(scanPeriod, 0.1f);
            const float sweep = scanAngle * std::sin(phase * 2.0f * glm::pi<float>());
            if (t && now - lastCue_ >= searchDelay) {
                // Still nothing: head for the fight (the nearest soldier stands for what a
                // player knows of the map), the stick keeping the path while the eyes sweep.
                float yaw = walkAlongPath(t->worldPosition(), strafe_);
                turnTowards(yaw + sweep, 0.0f, dt);
                const float off = glm::radians(std::remainder(yaw - look->yaw(), 360.0f));
                // Far off the path (just turned round): turn first, walk after.
                const float pace = std::fabs(off) < glm::radians(100.0f) ? 1.0f : 0.3f;
                walk = std::cos(off) * pace;
                side = std::clamp(-std::sin(off) * pace + strafe_, -1.0f, 1.0f);
                scanCentre_ = yaw;
            } else {
                turnTowards(scanCentre_ + sweep, 0.0f, dt);
            }
        }
    }
    // Out of sight is the time to fill the magazine; an empty one is filled anywhere.
    {
        bool canReload = w && w->reserveAmmo > 0 && !w->isReloading() && w->ammoInMagazine < w->magazineSize;
        bool want =
            canReload && (w->ammoInMagazine == 0 || (!visible_ && w->ammoInMagazine < w->magazineSize / 2));
        if (want && !reloadHeld_) in.tapButton(engine::input::reload);
        reloadHeld_ = want && !reloadHeld_;
    }
    if (!walk) {
        lastPosition_ = me;
        stuckSince_ = now;
        strafe_ = 0.0f;
    }

    // Out of everything in this gun: change to the next one. The switch is a button, so
    // it is let go between presses.
    bool empty = w && w->ammoInMagazine == 0 && w->reserveAmmo == 0;
    wantSwitch = (wantSwitch || empty) && weapons && !weapons->isSwitching();
    in.setButtonFrom(source, shooter::switchWeapon, wantSwitch && !switchHeld_);
    switchHeld_ = wantSwitch && !switchHeld_;
    // A semi-automatic gun needs the trigger let go between shots.
    pull = pull && w && !empty && (w->automatic || !in.buttonHeldLastFrame(engine::input::fire1));
    in.setButtonFrom(source, engine::input::fire1, pull);
    firing_ = pull;
    in.setAxisFrom(source, engine::input::vertical, walk);
    in.setAxisFrom(source, engine::input::horizontal, side);
}

void Autoplay::describe(engine::Describer& d) {
    d.field("target", target_)
        .field("targetVisible", visible_)
        .field("tracking", tracked_.get() != nullptr)
        .field("aimError", aimErrorNow_)
        .field("skill", std::string(autoplaySkillName(skill_)))
        .field("firing", firing_);
}

bool setAutoplay(engine::Scene& scene, bool on, AutoplaySkill skill) {
    FirstPersonController* player = Squad::of(scene).player();
    if (!player) player = scene.findFirst<FirstPersonController>();
    if (!player) return false;
    auto* autoplay = player->object().getComponent<Autoplay>();
    if (on) {
        if (!autoplay) autoplay = &player->object().addComponent<Autoplay>();
        autoplay->applySkill(skill);
        autoplay->setEnabled(true);
    } else if (autoplay) {
        autoplay->setEnabled(false);
    }
    return true;
}

}  // namespace shooter
