/*
 * Builds the player's heads-up display as a tree of images and texts under one canvas, then
 * refreshes it every frame from the state of the player and the weapons. buildHud creates the
 * widgets and stores references to them in the component; update tests each reference before using
 * it, so a missing widget is simply skipped. Hits arrive by another route: start connects a
 * callback to the weapons' shot results, which colours the marker and sets a deadline, and update
 * shows the marker until that deadline passes.
 */
#include "kits/shooter/shooter_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/style.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/weapon_manager.h"

namespace shooter {

namespace style = engine::ui::style;
using engine::Color;
using engine::Vec2;

namespace {

// The HUD brings its own look: a kit cannot borrow the colours of the game that uses it.
constexpr Color hudHealthy{0.431f, 0.525f, 0.255f, 1.0f};
constexpr Color hudHurt{0.741f, 0.263f, 0.196f, 1.0f};
constexpr Color hudText{0.937f, 0.918f, 0.859f, 1.0f};
constexpr Color hudLabel{0.765f, 0.690f, 0.545f, 1.0f};
constexpr Color hudNotice{0.929f, 0.643f, 0.204f, 1.0f};
constexpr float hudSmallSize = 18.0f;
constexpr float hudBodySize = 24.0f;
constexpr float hudLargeSize = 32.0f;

}  // namespace

// The weapon manager must be set and its slots filled before this runs, because only weapons found
// in the slots now are connected.
void ShooterHud::start() {
    WeaponManager* m = weapons.get();
    if (!m) return;
    // The callback stays with the weapon, so it keeps a handle and asks it for the HUD at each
    // shot. A bare this would dangle if the HUD went first.
    engine::Ref<ShooterHud> self(this);
    for (auto& slot : m->slots)
        if (Weapon* w = slot.get())
            w->onShotResult.connect([self](Weapon&, const Weapon::ShotResult& r) {
                if (ShooterHud* hud = self.get(); hud && r.hitCharacter) hud->showHit(r.headshot, r.killed);
            });
}

// Must read the same clock that showHit used to set the deadline.
bool ShooterHud::hitMarkerShown() const {
    return clock().realTime() < hitUntil_;
}

void ShooterHud::showHit(bool headshot, bool kill) {
    // A kill holds the marker 1.8 times as long. Each hit sets the deadline afresh instead of
    // adding to it.
    hitUntil_ = clock().realTime() + hitMarkerTime * (kill ? 1.8 : 1.0);
    // The colour tells only of a headshot; a kill shows in the duration, so the two can combine.
    Color c = headshot ? Color(1.0f, 0.22f, 0.18f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 0.95f);
    for (auto& t : hitMarkerTicks)
        if (auto* img = t.get()) img->color = c;
    engine().audio().play(headshot ? "hit_head" : "hit_tick", 0.7f);
}

void ShooterHud::update() {
    FirstPersonController* p = player.get();
    WeaponManager* m = weapons.get();
    if (p) {
        // A maximum of zero gives an empty bar instead of a division by zero, and the clamp keeps
        // excess or negative hit points within the bar. 30 of 100 gives 0.3, which is not above
        // 0.35 and so takes the hurt colour.
        float share = p->maxHitPoints > 0.0f ? std::clamp(p->hitPoints / p->maxHitPoints, 0.0f, 1.0f) : 0.0f;
        if (auto* fill = healthFill.get()) {
            fill->fillAmount = share;
            fill->color = share > 0.35f ? hudHealthy : hudHurt;
        }
        if (auto* t = healthText.get()) {
            // Clamped before the conversion: a float outside int's range (or NaN) is undefined there.
            const float hp = std::isfinite(p->hitPoints) ? std::clamp(p->hitPoints, 0.0f, 1.0e6f) : 0.0f;
            // Adding a half before the cut rounds to the nearest whole number: 42.6 becomes 43.1
            // and shows as 43.
            t->text = std::to_string(static_cast<int>(hp + 0.5f));
        }
        if (auto* flash = damageFlash.get()) {
            float since = p->timeSinceDamage();
            // Only the alpha changes. It starts at 0.25 when damage lands and is gone a quarter of
            // a second later, passing 0.15 after 0.1 s; death holds it at 0.3.
            flash->color.w = p->isDead() ? 0.3f : std::clamp(0.25f - since * 1.0f, 0.0f, 0.25f);
        }
    }
    // A weapon here implies a manager, so the tests of w below also guard the calls through m.
    Weapon* w = m ? m->current() : nullptr;
    if (auto* t = ammoText.get())
        t->text = w && !m->isHolstered()
                      ? std::to_string(w->ammoInMagazine) + " / " + std::to_string(w->reserveAmmo)
                      : "";
    if (auto* t = weaponText.get()) t->text = w && !m->isHolstered() ? w->displayName : "";
    // The order is the priority: death hides the reload notice, and a reload hides the ammunition
    // one. That last one needs both magazine and reserve empty, so an empty magazine with rounds
    // in reserve shows nothing.
    if (auto* t = noticeText.get()) {
        if (p && p->isDead())
            t->text = "YOU ARE DOWN";
        else if (w && w->isReloading())
            t->text = "RELOADING";
        else if (w && w->ammoInMagazine == 0 && w->reserveAmmo == 0)
            t->text = "OUT OF AMMO";
        else
            t->text = "";
    }
    if (auto* c = crosshair.get()) c->setActive(!(m && m->isScoped()) && !(p && p->isDead()));

    // Over a living target beyond the gun's reach the crosshair turns grey.
    outOfReach_ = false;
    // Cleared above and worked out anew each frame, so the grey goes as soon as the aim leaves the
    // target.
    if (w && p && !p->isDead())
        if (engine::Object* cam = p->cameraObject.get()) {
            engine::physics::RaycastHit hit;
            engine::physics::QueryFilter filter{w->bulletLayers, engine::physics::TriggerQuery::Ignore,
                                                &p->object()};
            // The ray uses the weapon's own bullet layers, so a wall before the target takes the
            // hit and the crosshair stays white. It has to look further than the gun shoots: with
            // a range of 100, a living target hit at 150 turns the bars grey, but only if
            // targetCheckDistance reaches that far. The receiver is sought up the parents because
            // the ray may strike a child part of the body.
            if (engine::physics::PhysicsWorld::of(scene()).raycast(cam->worldPosition(), cam->forward(),
                                                                   targetCheckDistance, hit, filter) &&
                hit.distance > w->range)
                if (auto* target = hit.object()->getComponentInParent<EnemyDamageReceiver>();
                    target && !target->isDead())
                    outOfReach_ = true;
        }
    for (auto& bar : crosshairBars)
        if (auto* img = bar.get())
            img->color = outOfReach_ ? Color(0.55f, 0.55f, 0.55f, 0.6f) : Color(1.0f, 1.0f, 1.0f, 0.85f);
    // showHit leaves visibility to this line, so the marker appears and disappears with an update,
    // and death hides it at once.
    if (auto* marker = hitMarker.get()) marker->setActive(hitMarkerShown() && !(p && p->isDead()));
}

void ShooterHud::describe(engine::Describer& d) {
    d.field("ammoText", ammoText ? ammoText->text : std::string())
        .field("noticeText", noticeText ? noticeText->text : std::string())
        .field("targetOutOfReach", outOfReach_)
        .field("hitMarker", hitMarkerShown());
}

// In the places below, the anchor is a fraction of the parent with (0, 1) at the bottom left, the
// position is an offset from it with y growing downwards, and the pivot is the point of the
// element that lands there.
ShooterHud& buildHud(engine::Scene& scene, FirstPersonController& player, WeaponManager& weapons) {
    auto& canvas = style::canvas(scene, "HUD", 5);
    engine::Object& root = canvas.object();
    auto& hud = root.addComponent<ShooterHud>();
    hud.player = &player;
    hud.weapons = &weapons;

    // A red wash over everything when hit.
    auto& flash = style::image(scene, root, style::Place::filling(), Color(0.7f, 0.05f, 0.02f, 0.0f), {},
                               "DamageFlash");
    // The wash covers the whole canvas, so as a raycast target it could catch input meant for
    // other controls. It is built with alpha 0 and stays invisible until update raises that.
    flash.raycastTarget = false;
    hud.damageFlash = &flash;

    // Scope: black all round a clear round-ish window with fine cross hairs.
    engine::Object& scope = style::node(scene, root, "Scope", style::Place::filling());
    // Returns the image so that a caller can adjust it further, as the dot does with its corners.
    auto black = [&](style::Place place, const std::string& name) {
        auto& img = style::image(scene, scope, place, Color(0.0f, 0.0f, 0.0f, 1.0f), {}, name);
        img.raycastTarget = false;
        return &img;
    };
    // The pivot puts this panel's right edge 330 left of the centre, and its width carries it far
    // outwards. With its mirror image it leaves a gap 660 wide.
    black({.anchor = {0.5f, 0.5f},
           .position = {-330.0f, 0.0f},
           .size = {2000.0f, 3000.0f},
           .pivot = {1.0f, 0.5f}},
          "Left");
    black({.anchor = {0.5f, 0.5f},
           .position = {330.0f, 0.0f},
           .size = {2000.0f, 3000.0f},
           .pivot = {0.0f, 0.5f}},
          "Right");
    // This panel and the next only have to close the gap between the side panels. At 700 wide they
    // overlap each side by 20, so no seam shows, and a 660 square stays open.
    black({.anchor = {0.5f, 0.5f},
           .position = {0.0f, -330.0f},
           .size = {700.0f, 2000.0f},
           .pivot = {0.5f, 1.0f}},
          "Top");
    black({.anchor = {0.5f, 0.5f},
           .position = {0.0f, 330.0f},
           .size = {700.0f, 2000.0f},
           .pivot = {0.5f, 0.0f}},
          "Bottom");
    auto& ring =
        style::image(scene, scope, {.size = {680.0f, 680.0f}}, Color(0.0f, 0.0f, 0.0f, 0.0f), {}, "Lens");
    // Half of the 680 side, which rounds the square into a circle.
    ring.cornerRadius = 340.0f;
    ring.raycastTarget = false;
    // The hairs are as long as the window is wide, so they run from edge to edge.
    black({.size = {660.0f, 2.0f}}, "HairH");
    black({.size = {2.0f, 660.0f}}, "HairV");
    black({.size = {14.0f, 14.0f}}, "Dot")->cornerRadius = 7.0f;
    // Hidden from the start; update leaves the overlay alone, and the stored reference is how
    // other code reaches it.
    scope.setActive(false);
    hud.scopeOverlay = &scope;

    engine::Object& cross = style::node(scene, root, "Crosshair", {.size = {40.0f, 40.0f}});
    auto bar = [&](Vec2 pos, Vec2 size) {
        auto& img = style::image(scene, cross, {.position = pos, .size = size},
                                 Color(1.0f, 1.0f, 1.0f, 0.85f), {}, "Bar");
        img.raycastTarget = false;
        // Kept in the list so that update can recolour the bars together.
        hud.crosshairBars.emplace_back(&img);
    };
    // Centred 13 from the middle and 12 long, each bar spans 7 to 19, leaving a clear gap of 14
    // around the aim point.
    bar({-13.0f, 0.0f}, {12.0f, 3.0f});
    bar({13.0f, 0.0f}, {12.0f, 3.0f});
    bar({0.0f, -13.0f}, {3.0f, 12.0f});
    bar({0.0f, 13.0f}, {3.0f, 12.0f});
    hud.crosshair = &cross;

    // Hit marker: four short ticks in the corners round the crosshair, each a pair of
    // small squares stepping out diagonally.
    engine::Object& marker = style::node(scene, root, "HitMarker", {.size = {60.0f, 60.0f}});
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i choose the corner: i = 2 gives sx = -1 and sy = 1, the lower left.
        float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
        // The distances differ by 5, the side of a square, so the pair touches corner to corner:
        // one spans 11.5 to 16.5 and the other 16.5 to 21.5.
        for (float r : {14.0f, 19.0f}) {
            auto& tick = style::image(scene, marker, {.position = {sx * r, sy * r}, .size = {5.0f, 5.0f}},
                                      Color(1.0f), {}, "Tick");
            tick.raycastTarget = false;
            hud.hitMarkerTicks.emplace_back(&tick);
        }
    }
    marker.setActive(false);
    hud.hitMarker = &marker;

    // Hit points, bottom left.
    auto& back = style::image(
        scene, root,
        {.anchor = {0.0f, 1.0f}, .position = {40.0f, -40.0f}, .size = {260.0f, 26.0f}, .pivot = {0.0f, 1.0f}},
        Color(0.0f, 0.0f, 0.0f, 0.45f), {}, "HealthBack");
    back.cornerRadius = 6.0f;
    back.raycastTarget = false;
    auto& fill =
        style::image(scene, back.object(), style::Place::filling(3.0f), hudHealthy, {}, "HealthFill");
    // Horizontal filling is what lets update shorten the bar through fillAmount without resizing
    // it.
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    fill.cornerRadius = 4.0f;
    fill.raycastTarget = false;
    hud.healthFill = &fill;
    // The bar ends at 40 + 260 = 300, so the number starts 10 to its right.
    hud.healthText = &style::text(
        scene, root, "100",
        {.anchor = {0.0f, 1.0f}, .position = {310.0f, -38.0f}, .size = {90.0f, 30.0f}, .pivot = {0.0f, 1.0f}},
        hudBodySize, hudText, engine::ui::Align::Start, true);

    // Ammunition and weapon, bottom right above the fire buttons' row.
    hud.ammoText = &style::text(scene, root, "",
                                {.anchor = {1.0f, 1.0f},
                                 .position = {-40.0f, -30.0f},
                                 .size = {260.0f, 44.0f},
                                 .pivot = {1.0f, 1.0f}},
                                hudLargeSize, hudText, engine::ui::Align::End, true);
    // The ammunition text rises 44 from its bottom at -30, so its top is at -74, exactly where
    // this line's bottom sits. Changing that height or position means moving this one too.
    hud.weaponText = &style::text(scene, root, "",
                                  {.anchor = {1.0f, 1.0f},
                                   .position = {-40.0f, -74.0f},
                                   .size = {260.0f, 28.0f},
                                   .pivot = {1.0f, 1.0f}},
                                  hudSmallSize, hudLabel, engine::ui::Align::End);
    hud.noticeText = &style::text(
        scene, root, "", {.anchor = {0.5f, 0.5f}, .position = {0.0f, 80.0f}, .size = {500.0f, 40.0f}},
        hudBodySize, hudNotice, engine::ui::Align::Center, true);
    // The HUD's words sit straight on the scene: an outline keeps them readable on snow.
    for (auto* t : {hud.healthText.get(), hud.ammoText.get(), hud.weaponText.get(), hud.noticeText.get()})
        if (t) t->outline = Color(0.0f, 0.0f, 0.0f, 0.8f);
    return hud;
}

}  // namespace shooter
