/*
 * Builds the visuals of gunfire out of particle bursts, stretched boxes and a light. The impact,
 * puff, tracer and explosion functions create an object on the effects layer, fill it and at once
 * schedule its destruction, so callers have nothing to clean up. The muzzle flash differs: it is
 * built once under a muzzle, left inactive and returned for the caller to switch on and off.
 */
#include "kits/shooter/effects.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "kits/shooter/kit_assets.h"
#include "kits/shooter/layers.h"

namespace shooter {

using engine::Color;
using engine::Vec3;
namespace render = engine::render;

// A tag not named here, an empty one included, counts as ground.
Surface surfaceOf(const std::string& tag) {
    if (tag == "Flesh" || tag == "HitBox") return Surface::Flesh;
    if (tag == "Metal") return Surface::Metal;
    return Surface::Ground;
}

namespace {
// Sets up a single puff: the steady rate is zero and the whole count leaves at time 0. The system
// is returned so that a caller can still change it, as those that widen the cone do.
render::ParticleSystem& burst(engine::Object& o, int count, float speed, float size, float life, Color color,
                              float gravity) {
    auto& p = o.addComponent<render::ParticleSystem>();
    p.looping = false;
    p.duration = life;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, count}};
    p.startLifetime = life;
    p.lifetimeVariation = 0.3f;
    p.startSpeed = speed;
    p.speedVariation = 0.5f;
    p.startSize = size;
    p.endSizeFactor = 0.4f;
    p.startColor = color;
    p.colorOverLife = {{0.0f, Color(1.0f)}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
    p.gravityModifier = gravity;
    p.coneAngle = 70.0f;
    // The seed follows the number of objects in the scene, so bursts made at different counts
    // differ, while equal counts give equal seeds.
    p.seed = static_cast<std::uint32_t>(o.scene().objects().size() * 2654435761u);
    return p;
}
}  // namespace

void impact(engine::Scene& scene, const Vec3& point, const Vec3& normal, Surface surface) {
    engine::Object& o = scene.createObject("Impact");
    o.setLayer(layers::effects);
    // The 2 cm lift works with the mark's offset of -1.5 cm below: its centre ends 5 mm off the
    // surface, and being 1 cm thick it rests on it.
    o.local().position = point + normal * 0.02f;
    o.local().rotation = shooter::fromToRotation(Vec3(0, 1, 0), normal);
    switch (surface) {
        case Surface::Flesh:
            burst(o, 16, 2.4f, 0.11f, 0.5f, Color(0.62f, 0.03f, 0.03f, 1.0f), 0.8f);
            break;
        case Surface::Metal:
            burst(o, 14, 5.5f, 0.05f, 0.3f, Color(1.0f, 0.82f, 0.35f, 1.0f), 0.6f);
            break;
        case Surface::Ground:
            burst(o, 12, 1.8f, 0.18f, 0.8f, Color(0.55f, 0.48f, 0.36f, 0.9f), 0.3f);
            break;
    }
    scene.destroy(o, 1.2f);
    if (surface != Surface::Flesh) {
        // A mark that stays a while where the bullet struck.
        engine::Object& hole =
            shooter::addBox(scene, o, "Hole", Vec3(0.0f, -0.015f, 0.0f), Vec3(0.07f, 0.01f, 0.07f), "hole");
        // The impact object goes after 1.2 s, so the mark is detached from it to last its own 10
        // s.
        hole.setParent(nullptr, true);
        scene.destroy(hole, 10.0f);
    }
}

void missPuff(engine::Scene& scene, const Vec3& at) {
    engine::Object& o = scene.createObject("MissPuff");
    o.setLayer(layers::effects);
    o.local().position = at;
    burst(o, 10, 0.8f, 0.35f, 0.7f, Color(0.78f, 0.78f, 0.74f, 0.75f), -0.05f).coneAngle = 180.0f;
    scene.destroy(o, 1.0f);
}

void tracer(engine::Scene& scene, const Vec3& from, const Vec3& to) {
    Vec3 d = to - from;
    float len = glm::length(d);
    // Besides skipping very short shots, this keeps the divisions by len below away from zero.
    if (len < 0.5f) return;
    engine::Object& o = scene.createObject("Tracer");
    o.setLayer(layers::effects);
    // A short streak some way along the path reads as a bullet, not a laser.
    float streak = std::min(len * 0.6f, 6.0f);
    // A 10 m shot gets a 6 m streak centred at 6.5 m, covering 3.5 to 9.5 m. The streak ends at 95
    // percent of the path at most, so it does not poke through the target.
    const Vec3 at = from + d / len * (len * 0.35f + streak * 0.5f);
    // About two pixels wide on a phone wherever it is seen from: a fixed width is a hair at
    // 40 m and a beam up close.
    float width = 0.025f;
    // Seen from 20 m the width is 9 cm. The limits take over below about 4.4 m and beyond about 67
    // m, and with no main camera the fixed width stands.
    if (auto* cam = render::Camera::main(scene))
        width = std::clamp(glm::length(at - cam->object().worldPosition()) * 0.0045f, 0.02f, 0.3f);
    o.local().position = at;
    o.local().rotation = shooter::lookRotation(d / len);
    o.local().scale = Vec3(width, width, streak);
    o.addComponent<render::MeshRenderer>(shooter::unitBox(scene.engine()),
                                         shooter::material(scene.engine(), "tracer"));
    scene.destroy(o, 0.06f);
}

engine::Object& soldierMuzzleFlash(engine::Scene& scene, engine::Object& muzzle) {
    engine::Object& flash = scene.createObject("Flash", &muzzle);
    flash.setLayer(muzzle.layer());
    // Big enough to be a few pixels at 40 m on a phone (about 8 px a metre there).
    const float size = 0.28f;
    // The core is 0.36 m long and centred 0.17 m along -Z, so nearly all of it lies ahead of the
    // muzzle.
    addBox(scene, flash, "FlashCore", Vec3(0.0f, 0.0f, -size * 0.6f),
           Vec3(size * 0.45f, size * 0.45f, size * 1.3f), "flash");
    addBox(scene, flash, "FlashStar", Vec3(0.0f, 0.0f, -size * 0.35f),
           Vec3(size * 1.1f, size * 0.12f, size * 0.12f), "flash", engine::eulerDegrees(0.0f, 0.0f, 30.0f));
    addBox(scene, flash, "FlashStar2", Vec3(0.0f, 0.0f, -size * 0.35f),
           Vec3(size * 0.12f, size * 1.1f, size * 0.12f), "flash", engine::eulerDegrees(0.0f, 0.0f, 30.0f));
    auto& light = flash.addComponent<render::PointLight>();
    light.color = Color(1.0f, 0.78f, 0.4f, 1.0f);
    light.intensity = 1.2f;
    light.range = 4.0f;
    flash.setActive(false);
    return flash;
}

void explosionFlash(engine::Scene& scene, const Vec3& at, float radius) {
    engine::Object& o = scene.createObject("Explosion");
    o.setLayer(layers::effects);
    o.local().position = at;
    burst(o, 40, radius * 2.5f, 0.5f, 0.8f, Color(1.0f, 0.6f, 0.2f, 1.0f), -0.1f).coneAngle = 180.0f;
    // The smoke hangs under the explosion object, whose 2.5 s delay is set to outlast the smoke's
    // 2 s life, the longer of the two.
    engine::Object& smoke = scene.createObject("Smoke", &o);
    burst(smoke, 25, radius, 0.9f, 2.0f, Color(0.3f, 0.3f, 0.3f, 0.8f), -0.05f).coneAngle = 160.0f;
    scene.destroy(o, 2.5f);
}

}  // namespace shooter
