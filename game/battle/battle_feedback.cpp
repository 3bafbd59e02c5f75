/*
 * Gives the player feedback in a fight: a kill banner with a sound, a bar showing where damage
 * came from, marks over firing enemies, and a slower look while automatic fire is aimed at a
 * living enemy. start() subscribes to the weapons' shot results, and a kill sets the banner's text
 * and end time. The rest is worked out anew in update() from the player, camera and weapon, which
 * also decides what is visible. The builder at the end creates the widgets hidden and wires them
 * up.
 */
#include "game/battle/battle_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/data/layers.h"
#include "game/presentation/house_style.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/weapon_manager.h"

namespace ridgeline {

using engine::Color;
using engine::Vec3;

namespace {
bool showMarkers(const shooter::FirstPersonController* p) {
    return p && !p->isDead();
}
}  // namespace

// Reuses a fixed set of marker images: the first marked_ of them are placed over firing, living
// enemies in view and the rest are hidden. A null camera leaves the count at 0 and so hides them
// all.
void BattleFeedback::markShooters(engine::Object* cam) {
    marked_ = 0;
    auto* camera = cam ? cam->getComponent<engine::render::Camera>() : nullptr;
    if (camera)
        for (shooter::EnemyAttack* a : scene().findAll<shooter::EnemyAttack>()) {
            // Enemies beyond the number of images go unmarked, in the order findAll returns them.
            if (marked_ >= static_cast<int>(shooterMarkers.size())) break;
            if (!a->firing) continue;
            auto* r = a->object().getComponent<shooter::EnemyDamageReceiver>();
            if (r && r->isDead()) continue;
            // Just over his head, where it does not hide him.
            Vec3 v = camera->worldToViewportPoint(a->object().worldPosition() + Vec3(0.0f, 2.15f, 0.0f));
            // Points behind the camera have no positive depth and could still give coordinates
            // between 0 and 1, so depth is tested as well as the edges.
            if (v.z <= 0.0f || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) continue;
            auto* img = shooterMarkers[static_cast<std::size_t>(marked_)].get();
            if (!img) continue;
            // The viewport point serves directly as the anchor with no offset, so the mark lands
            // correctly at any screen size.
            if (auto* rect = img->object().getComponent<engine::ui::Rect>())
                rect->place({v.x, v.y}, {0.0f, 0.0f}, {12.0f, 12.0f});
            img->object().setActive(true);
            ++marked_;
        }
    for (std::size_t i = static_cast<std::size_t>(marked_); i < shooterMarkers.size(); ++i)
        if (auto* img = shooterMarkers[i].get()) img->object().setActive(false);
}

bool BattleFeedback::bannerShown() const {
    return clock().realTime() < bannerUntil_;
}

void BattleFeedback::start() {
    shooter::WeaponManager* m = weapons.get();
    if (!m) return;
    // The handler holds a Ref and checks it on each shot, rather than capturing a bare pointer to
    // this component. Only weapons in the slots at this moment are connected.
    engine::Ref<BattleFeedback> self(this);
    for (auto& slot : m->slots)
        if (shooter::Weapon* w = slot.get())
            w->onShotResult.connect([self](shooter::Weapon&, const shooter::Weapon::ShotResult& r) {
                if (BattleFeedback* f = self.get(); f && r.killed) f->onKill(r.headshot);
            });
}

// Sets the text and the end time but does not show the banner; update() does that. A second kill
// replaces the text and restarts the time.
void BattleFeedback::onKill(bool headshot) {
    bannerUntil_ = clock().realTime() + bannerTime;
    if (auto* t = killBanner.get()) {
        t->text = headshot ? "HEADSHOT" : "ENEMY DOWN";
        t->color = headshot ? Color(1.0f, 0.36f, 0.28f, 1.0f) : style::palette::accentLight;
    }
    engine().audio().play("kill_confirm", 0.7f);
}

void BattleFeedback::update() {
    shooter::FirstPersonController* p = player.get();
    if (auto* t = killBanner.get()) t->object().setActive(bannerShown() && p && !p->isDead());

    // Where the last hit came from, as a bearing from the way the player looks.
    engine::Object* cam = p ? p->cameraObject.get() : nullptr;
    // Without a player the huge value stands for no recent damage.
    float since = p ? p->timeSinceDamage() : 1e9f;
    bool showDamage = p && !p->isDead() && cam && since < indicatorTime;
    if (showDamage) {
        Vec3 to = p->lastDamageFrom() - cam->worldPosition();
        Vec3 f = cam->forward();
        // Both angles are measured from -z towards +x, so their difference is the turn from the
        // view to the source, positive to the right. Height is ignored.
        float want = std::atan2(to.x, -to.z);
        float have = std::atan2(f.x, -f.z);
        // Wraps the difference into -180 to 180 degrees: a source at 170 seen from a heading of
        // -170 gives 340, which becomes -20, slightly to the left.
        bearing_ = glm::degrees(std::remainder(want - have, 6.2831853f));
        // On a ring round the crosshair: up is ahead, the bar lies along the ring.
        if (auto* arc = damageArc.get()) {
            // Fades evenly from 0.9 to nothing, so half way through the time the alpha is 0.45.
            arc->color.w = 0.9f * (1.0f - since / indicatorTime);
            if (auto* rect = arc->object().getComponent<engine::ui::Rect>()) {
                float b = glm::radians(bearing_);
                // Screen y grows downwards, hence the minus: bearing 0 gives (0, -130), above the
                // crosshair, and 90 gives (130, 0), to its right.
                engine::Vec2 at(std::sin(b) * 130.0f, -std::cos(b) * 130.0f);
                // The bar is not rotated but swaps width and height once the sine passes 0.7, at
                // about 44 degrees from straight ahead or behind.
                bool side = std::fabs(std::sin(b)) > 0.7f;
                rect->place({0.5f, 0.5f}, at, side ? engine::Vec2(12.0f, 80.0f) : engine::Vec2(80.0f, 12.0f));
            }
        }
    }
    if (engine::Object* ind = damageIndicator.get()) ind->setActive(showDamage);

    // Passing null when the player is dead or absent clears marks left from the frame before.
    markShooters(showMarkers(p) ? cam : nullptr);

    // Aim slowdown in automatic fire: over a living soldier the thumb turns slower.
    slowing_ = false;
    shooter::Weapon* w = weapons ? weapons->current() : nullptr;
    if (w && weapons->isAutomaticFire() && cam && p && !p->isDead()) {
        engine::physics::RaycastHit hit;
        engine::physics::QueryFilter filter{w->bulletLayers, engine::physics::TriggerQuery::Ignore,
                                            &p->object()};
        auto& world = engine::physics::PhysicsWorld::of(scene());
        // A thin cone: the ray and four neighbours a little off it.
        const Vec3 right = cam->right(), up = cam->up(), fwd = cam->forward();
        // An offset of 0.02 against the forward direction is about one degree. The middle ray goes
        // first, and the first living enemy found ends the search.
        for (Vec3 offset : {Vec3(0.0f), right * 0.02f, -right * 0.02f, up * 0.02f, -up * 0.02f}) {
            if (!world.raycast(cam->worldPosition(), fwd + offset, w->range, hit, filter)) continue;
            // The collider hit may belong to a child part, so the receiver is searched for up
            // through its parents.
            auto* e = hit.object()->getComponentInParent<shooter::EnemyDamageReceiver>();
            if (e && !e->isDead()) {
                slowing_ = true;
                break;
            }
        }
    }
    // Written every frame, so the normal speed returns as soon as the aim leaves the enemy or
    // firing stops being automatic.
    if (auto* l = look.get()) l->slowdown = slowing_ ? aimSlowdown : 1.0f;
}

void BattleFeedback::describe(engine::Describer& d) {
    d.field("banner", killBanner ? killBanner->text : std::string())
        .field("bannerShown", bannerShown())
        .field("damageBearing", bearing_)
        .field("slowingAim", slowing_)
        .field("shootersMarked", marked_);
}

BattleFeedback& buildBattleFeedback(engine::Scene& scene, engine::Object& parent,
                                    shooter::FirstPersonController& player, shooter::WeaponManager& weapons,
                                    shooter::LookControl& look) {
    auto& canvas = style::canvas(scene, "BattleFeedback", 6);
    engine::Object& root = canvas.object();
    root.setParent(&parent, false);
    auto& f = root.addComponent<BattleFeedback>();
    f.player = &player;
    f.weapons = &weapons;
    f.look = &look;

    auto& banner = style::text(
        scene, root, "", {.anchor = {0.5f, 0.5f}, .position = {0.0f, -110.0f}, .size = {520.0f, 48.0f}},
        style::font::large, style::palette::accentLight, engine::ui::Align::Center, true);
    banner.outline = Color(0.0f, 0.0f, 0.0f, 0.8f);
    banner.outlineWidth = 2.5f;
    banner.object().setActive(false);
    f.killBanner = &banner;

    // A red bar on a ring round the crosshair, on the shooter's side.
    engine::Object& ring = style::node(scene, root, "DamageDirection", style::Place::filling());
    auto& arc = style::image(scene, ring, {.position = {0.0f, -130.0f}, .size = {80.0f, 12.0f}},
                             Color(0.9f, 0.12f, 0.08f, 0.9f), {}, "DamageArc");
    arc.cornerRadius = 6.0f;
    // Keeps the bar from catching touches meant for controls beneath it.
    arc.raycastTarget = false;
    ring.setActive(false);
    f.damageIndicator = &ring;

    // Eight images set the limit on how many shooters can be marked at once.
    for (int i = 0; i < 8; ++i) {
        auto& mark = style::image(scene, root, {.size = {12.0f, 12.0f}}, Color(0.95f, 0.15f, 0.1f, 0.95f), {},
                                  "ShooterMark");
        mark.cornerRadius = 3.0f;
        mark.raycastTarget = false;
        mark.object().setActive(false);
        f.shooterMarkers.emplace_back(&mark);
    }
    f.damageArc = &arc;
    return f;
}

}  // namespace ridgeline
