#include "kits/shooter/soldier_body.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "kits/shooter/body_location_damage_receiver.h"
#include "kits/shooter/kit_assets.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/weapon_models.h"

namespace shooter {

using engine::Object;
using engine::Quat;
using engine::Scene;
using engine::Vec3;
namespace render = engine::render;
namespace physics = engine::physics;

namespace {

const Quat noTurn(1.0f, 0.0f, 0.0f, 0.0f);

// One ring of a lathed shape: its height and its two radii (across and front to back).
struct Ring {
    float y, rx, rz;
};

// Triangles for one material of one bone. Shapes are written in the bone's space; the
// builder orients each triangle by the normals it was given, so no shape has to care
// about winding.
class MeshBuilder {
public:
    void lathe(const std::vector<Ring>& rings, int segments, Vec3 at = Vec3(0.0f), Quat turn = noTurn) {
        if (rings.size() < 2) return;
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const int n = static_cast<int>(rings.size());
        for (int i = 0; i < n; ++i) {
            const Ring& r = rings[static_cast<std::size_t>(i)];
            const Ring& prev = rings[static_cast<std::size_t>(std::max(0, i - 1))];
            const Ring& next = rings[static_cast<std::size_t>(std::min(n - 1, i + 1))];
            const float dy = next.y - prev.y;
            const float dr = (next.rx + next.rz - prev.rx - prev.rz) * 0.5f;
            const float radius = (r.rx + r.rz) * 0.5f;
            for (int j = 0; j <= segments; ++j) {
                const float a = 6.2831853f * static_cast<float>(j) / static_cast<float>(segments);
                const float c = std::cos(a), s = std::sin(a);
                Vec3 normal;
                if (radius < 1e-5f)
                    normal = Vec3(0.0f, i == 0 ? (dy > 0 ? -1.0f : 1.0f) : (dy > 0 ? 1.0f : -1.0f), 0.0f);
                else {
                    // The surface leans in as the radius shrinks along the axis.
                    const float k = std::fabs(dy) > 1e-6f ? -dr / dy : 0.0f;
                    normal = glm::normalize(
                        Vec3(c * radius / std::max(r.rx, 1e-4f), k, s * radius / std::max(r.rz, 1e-4f)));
                }
                const Vec3 p(c * r.rx, r.y, s * r.rz);
                push(at + turn * p, turn * normal,
                     engine::Vec2(static_cast<float>(j) / static_cast<float>(segments), r.y * 2.0f));
            }
        }
        const auto stride = static_cast<std::uint32_t>(segments + 1);
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j < segments; ++j) {
                const std::uint32_t a =
                    base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
                const std::uint32_t b = a + 1, c = a + stride, d = a + stride + 1;
                triangle(a, c, b);
                triangle(b, c, d);
            }
    }

    void ellipsoid(Vec3 at, Vec3 radii, int segments, int rings, Quat turn = noTurn) {
        std::vector<Ring> profile;
        for (int i = 0; i <= rings; ++i) {
            const float t = 3.14159265f * static_cast<float>(i) / static_cast<float>(rings);
            profile.push_back({-radii.y * std::cos(t), radii.x * std::sin(t), radii.z * std::sin(t)});
        }
        lathe(profile, segments, at, turn);
    }

    // A closed cylinder along the shape's Y.
    void cylinder(Vec3 at, float radius, float length, int segments, Quat turn = noTurn) {
        const float h = length * 0.5f;
        lathe({{-h, 0.0f, 0.0f}, {-h, radius, radius}, {h, radius, radius}, {h, 0.0f, 0.0f}}, segments, at,
              turn);
    }

    void box(Vec3 at, Vec3 size, Quat turn = noTurn) {
        const Vec3 h = size * 0.5f;
        const Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                const Vec3 n = axes[axis] * sign;
                const Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
                const auto base = static_cast<std::uint32_t>(vertices_.size());
                for (int k = 0; k < 4; ++k) {
                    const float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = k >= 2 ? 1.0f : -1.0f;
                    const Vec3 p =
                        n * glm::dot(h, axes[axis]) + u * (su * glm::dot(h, u)) + v * (sv * glm::dot(h, v));
                    push(at + turn * p, turn * n, engine::Vec2(su * 0.5f + 0.5f, sv * 0.5f + 0.5f));
                }
                triangle(base, base + 1, base + 2);
                triangle(base, base + 2, base + 3);
            }
    }

    bool empty() const { return indices_.empty(); }

    render::MeshPtr finish() const {
        auto mesh = std::make_shared<render::Mesh>();
        mesh->vertices = vertices_;
        mesh->indices = indices_;
        mesh->recalculateBounds();
        return mesh;
    }

private:
    void push(Vec3 p, Vec3 n, engine::Vec2 uv) {
        render::Vertex v;
        v.position = p;
        v.normal = n;
        v.uv = uv;
        vertices_.push_back(v);
    }
    // Skips slivers (the pole of a lathe) and faces the triangle the way its normals point.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& va = vertices_[a];
        const auto& vb = vertices_[b];
        const auto& vc = vertices_[c];
        const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    std::vector<render::Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// The shapes of one bone at one level of detail, by material.
struct Painter {
    int detail;  // 0 near, 1 middle, 2 far
    std::map<std::string, MeshBuilder> parts;

    // Where soldiers mostly fight (18 to 55 m) six sides do: an even count keeps a vertex on
    // each side, so the width seen from the front stays the near level's. Four sides far off
    // measured lighter (L* 28 against 25 in the forest at 60 m on a phone), enough to break
    // the art's value rule there, so the far level keeps five.
    int segments() const { return detail == 0 ? 10 : (detail == 1 ? 6 : 5); }
    int rings() const { return detail == 0 ? 6 : (detail == 1 ? 4 : 3); }
    bool fine() const { return detail == 0; }    // small things only up close
    bool middle() const { return detail <= 1; }  // pieces that fill the outline at mid range
    MeshBuilder& operator[](const char* material) { return parts[material]; }
};

const char* teamMarkName = "teamMark";

// A limb hanging down from its joint: rounded at both ends.
std::vector<Ring> limbRings(float top, std::initializer_list<Ring> body, float bottom) {
    std::vector<Ring> r{{top, 0.0f, 0.0f}};
    r.insert(r.end(), body);
    r.push_back({bottom, 0.0f, 0.0f});
    return r;
}

void paintPelvis(Painter& p) {
    p["uniformDark"].lathe({{-0.13f, 0.0f, 0.0f},
                            {-0.12f, 0.10f, 0.07f},
                            {-0.06f, 0.16f, 0.11f},
                            {0.04f, 0.165f, 0.115f},
                            {0.11f, 0.155f, 0.105f},
                            {0.12f, 0.0f, 0.0f}},
                           p.segments());
    // The belt with its pouches.
    p["vest"].lathe({{0.02f, 0.172f, 0.122f}, {0.085f, 0.17f, 0.12f}}, p.segments());
    if (p.middle()) {
        for (float x : {-0.12f, 0.12f}) p["vest"].box(Vec3(x, 0.03f, -0.095f), Vec3(0.07f, 0.08f, 0.05f));
        p["vest"].box(Vec3(0.0f, 0.03f, 0.125f), Vec3(0.13f, 0.07f, 0.05f));
    }
}

void paintTorso(Painter& p) {
    p["uniform"].lathe({{-0.03f, 0.0f, 0.0f},
                        {-0.02f, 0.155f, 0.105f},
                        {0.12f, 0.165f, 0.11f},
                        {0.3f, 0.185f, 0.12f},
                        {0.42f, 0.2f, 0.115f},
                        {0.49f, 0.17f, 0.1f},
                        {0.53f, 0.09f, 0.07f},
                        {0.55f, 0.0f, 0.0f}},
                       p.segments());
    // Shoulders round and wider than the hips: the first thing a silhouette says.
    for (float x : {-0.2f, 0.2f})
        p["uniform"].ellipsoid(Vec3(x, 0.455f, 0.0f), Vec3(0.085f, 0.07f, 0.08f), p.segments(), p.rings());
    // Webbing: a chest rig with magazine pouches, straps over the shoulders.
    p["vest"].lathe(
        {{0.1f, 0.181f, 0.129f}, {0.25f, 0.196f, 0.136f}, {0.4f, 0.206f, 0.131f}, {0.44f, 0.19f, 0.12f}},
        p.segments());
    for (float x : {-0.1f, 0.0f, 0.1f}) p["vest"].box(Vec3(x, 0.2f, -0.145f), Vec3(0.085f, 0.12f, 0.05f));
    if (p.middle()) {
        for (float x : {-0.1f, 0.1f}) p["vest"].box(Vec3(x, 0.47f, 0.0f), Vec3(0.065f, 0.035f, 0.24f));
    }
    if (p.fine()) p["vest"].box(Vec3(-0.11f, 0.35f, -0.14f), Vec3(0.06f, 0.08f, 0.04f));  // radio
    // The pack and the bedroll on it stick out behind: a soldier, not a post, from the side.
    p["uniformDark"].box(Vec3(0.0f, 0.29f, 0.19f), Vec3(0.3f, 0.32f, 0.13f));
    p["uniformDark"].cylinder(Vec3(0.0f, 0.49f, 0.17f), 0.055f, 0.34f, p.segments(),
                              engine::eulerDegrees(0.0f, 0.0f, 90.0f));
}

void paintHead(Painter& p) {
    p["skin"].lathe({{-0.03f, 0.048f, 0.05f}, {0.07f, 0.046f, 0.05f}}, p.segments());  // neck
    p["skin"].ellipsoid(Vec3(0.0f, 0.15f, -0.005f), Vec3(0.088f, 0.112f, 0.1f), p.segments(), p.rings());
    p["skin"].box(Vec3(0.0f, 0.135f, -0.103f), Vec3(0.026f, 0.045f, 0.035f));  // nose
    if (p.fine())
        for (float x : {-0.09f, 0.09f})
            p["skin"].ellipsoid(Vec3(x, 0.15f, 0.005f), Vec3(0.016f, 0.03f, 0.02f), 6, 4);
    // Dark eyes under the brim: a face reads at 20 m by where its eyes are.
    for (float x : {-0.034f, 0.034f}) p["helmet"].box(Vec3(x, 0.172f, -0.092f), Vec3(0.032f, 0.016f, 0.014f));
    // The helmet: a broad dome over the head, wider than the neck by far.
    p["helmet"].lathe({{0.15f, 0.0f, 0.0f},
                       {0.15f, 0.138f, 0.152f},
                       {0.165f, 0.13f, 0.144f},
                       {0.2f, 0.122f, 0.136f},
                       {0.25f, 0.104f, 0.117f},
                       {0.29f, 0.064f, 0.072f},
                       {0.31f, 0.0f, 0.0f}},
                      p.segments(), Vec3(0.0f, 0.0f, 0.008f));
    if (p.middle())
        for (float x : {-0.086f, 0.086f}) p["helmet"].box(Vec3(x, 0.1f, -0.01f), Vec3(0.01f, 0.1f, 0.016f));
    // The team mark round the helmet.
    p[teamMarkName].lathe({{0.168f, 0.134f, 0.148f}, {0.2f, 0.126f, 0.14f}, {0.24f, 0.111f, 0.124f}},
                          p.segments(), Vec3(0.0f, 0.0f, 0.008f));
}

void paintUpperArm(Painter& p, bool armband) {
    p["uniform"].lathe(limbRings(0.045f,
                                 {{0.03f, 0.055f, 0.055f},
                                  {-0.02f, 0.062f, 0.062f},
                                  {-0.15f, 0.055f, 0.055f},
                                  {-0.27f, 0.046f, 0.046f},
                                  {-0.31f, 0.036f, 0.036f}},
                                 -0.33f),
                       p.segments());
    if (armband) p[teamMarkName].lathe({{-0.04f, 0.066f, 0.066f}, {-0.13f, 0.06f, 0.06f}}, p.segments());
}

void paintForearm(Painter& p) {
    p["uniform"].lathe(limbRings(0.035f,
                                 {{0.01f, 0.048f, 0.048f},
                                  {-0.1f, 0.047f, 0.045f},
                                  {-0.22f, 0.038f, 0.036f},
                                  {-0.26f, 0.036f, 0.034f}},
                                 -0.275f),
                       p.segments());
}

// Gloved: bare hands held up at the shoulder read as hands up at 40 m.
void paintHand(Painter& p) {
    p["vest"].ellipsoid(Vec3(0.0f, -0.045f, -0.005f), Vec3(0.033f, 0.052f, 0.042f), p.segments(), p.rings());
    if (p.fine()) p["vest"].ellipsoid(Vec3(0.0f, -0.03f, -0.04f), Vec3(0.014f, 0.03f, 0.014f), 5, 3);
}

void paintThigh(Painter& p, float side) {
    p["uniformDark"].lathe(limbRings(0.05f,
                                     {{0.03f, 0.078f, 0.082f},
                                      {-0.05f, 0.082f, 0.085f},
                                      {-0.25f, 0.07f, 0.075f},
                                      {-0.42f, 0.058f, 0.064f}},
                                     -0.47f),
                           p.segments());
    if (p.middle())
        p["uniformDark"].box(Vec3(side * 0.075f, -0.2f, 0.0f), Vec3(0.03f, 0.11f, 0.09f));  // pocket
    p["uniformDark"].box(Vec3(0.0f, -0.43f, -0.058f), Vec3(0.09f, 0.09f, 0.03f));           // knee pad
}

void paintShin(Painter& p) {
    p["uniformDark"].lathe(
        limbRings(0.03f, {{0.0f, 0.058f, 0.064f}, {-0.12f, 0.062f, 0.068f}, {-0.3f, 0.048f, 0.054f}}, -0.33f),
        p.segments());
    p["boots"].lathe({{-0.28f, 0.056f, 0.061f}, {-0.41f, 0.056f, 0.061f}}, p.segments());
    p["boots"].box(Vec3(0.0f, -0.42f, -0.045f), Vec3(0.11f, 0.075f, 0.25f));
    p["boots"].box(Vec3(0.0f, -0.452f, -0.045f), Vec3(0.116f, 0.02f, 0.27f));  // sole
    if (p.middle())
        p["boots"].ellipsoid(Vec3(0.0f, -0.42f, -0.165f), Vec3(0.055f, 0.038f, 0.045f), p.segments(), 3);
}

using PaintFn = void (*)(Painter&);
// The armband on the left arm only: one more draw per soldier is what the mark may cost.
void paintUpperArmLeft(Painter& p) {
    paintUpperArm(p, true);
}
void paintUpperArmRight(Painter& p) {
    paintUpperArm(p, false);
}
void paintThighLeft(Painter& p) {
    paintThigh(p, -1.0f);
}
void paintThighRight(Painter& p) {
    paintThigh(p, 1.0f);
}
PaintFn painterOf(Bone b) {
    switch (b) {
        case Bone::Pelvis:
            return paintPelvis;
        case Bone::Torso:
            return paintTorso;
        case Bone::Head:
            return paintHead;
        case Bone::UpperArmLeft:
            return paintUpperArmLeft;
        case Bone::UpperArmRight:
            return paintUpperArmRight;
        case Bone::ForearmLeft:
        case Bone::ForearmRight:
            return paintForearm;
        case Bone::HandLeft:
        case Bone::HandRight:
            return paintHand;
        case Bone::ThighLeft:
            return paintThighLeft;
        case Bone::ThighRight:
            return paintThighRight;
        case Bone::ShinLeft:
        case Bone::ShinRight:
            return paintShin;
    }
    return paintHand;
}

// Every level of detail, chained: the near mesh knows its stand-ins.
std::vector<BonePiece> bakeMeshes(PaintFn paint) {
    Painter levels[3] = {{0, {}}, {1, {}}, {2, {}}};
    for (auto& l : levels) paint(l);
    std::vector<BonePiece> out;
    for (auto& [material, builder] : levels[0].parts) {
        if (builder.empty()) continue;
        std::shared_ptr<render::Mesh> near = std::const_pointer_cast<render::Mesh>(builder.finish());
        auto mid = levels[1].parts.find(material);
        auto far = levels[2].parts.find(material);
        if (mid != levels[1].parts.end() && !mid->second.empty()) {
            auto midMesh = std::const_pointer_cast<render::Mesh>(mid->second.finish());
            if (far != levels[2].parts.end() && !far->second.empty()) {
                midMesh->lod = far->second.finish();
                midMesh->lodDistance = soldierLodFar;
            }
            near->lod = midMesh;
            near->lodDistance = soldierLodNear;
        }
        out.push_back({material, near});
    }
    return out;
}

struct SoldierAssets {
    std::array<std::vector<BonePiece>, boneCount> bones;
    bool baked[boneCount] = {};
    render::MaterialPtr teamMark, lamp;
    render::MeshPtr lampMesh;
};

SoldierAssets& assetsOf(engine::Engine& engine) {
    if (auto* a = engine.services().get<SoldierAssets>()) return *a;
    auto a = std::make_shared<SoldierAssets>();
    SoldierAssets& ref = *a;
    // The interface's amber, unlit so it stays that colour in shade and at night: the one
    // point of saturated colour a far soldier carries.
    ref.teamMark = render::Material::unlit(engine::Color(0.93f, 0.64f, 0.20f, 1.0f));
    ref.lamp = render::Material::unlit(engine::Color(1.0f, 0.9f, 0.7f, 1.0f));
    engine.services().set<SoldierAssets>(std::move(a));
    return ref;
}

render::MaterialPtr materialFor(engine::Engine& engine, const std::string& name) {
    if (name == teamMarkName) return assetsOf(engine).teamMark;
    return material(engine, name);
}

// The first piece draws from the bone itself, the others from children: a battle's worth of
// soldiers is that many fewer objects to keep transforms for.
void dressBone(Scene& scene, Object& bone, const std::vector<BonePiece>& pieces) {
    for (const auto& piece : pieces) {
        Object* o = &bone;
        if (bone.getComponent<render::MeshRenderer>()) {
            o = &scene.createObject(piece.material, &bone);
            o->setLayer(bone.layer());
        }
        auto& r =
            o->addComponent<render::MeshRenderer>(piece.mesh, materialFor(scene.engine(), piece.material));
        r.castShadows = false;
    }
}

}  // namespace

const std::vector<HitVolume>& soldierHitVolumes() {
    // Sizes and multipliers are the game's balance: a head counts three times a torso.
    static const std::vector<HitVolume> volumes = {
        {Bone::Pelvis, {0.34f, 0.2f, 0.22f}, {0.0f, 0.0f, 0.0f}, 1.0f},
        {Bone::Torso, {0.42f, 0.52f, 0.25f}, {0.0f, 0.27f, 0.0f}, 1.0f},
        {Bone::Head, {0.2f, 0.25f, 0.22f}, {0.0f, 0.14f, 0.0f}, 3.0f},
        {Bone::UpperArmLeft, {0.11f, 0.3f, 0.11f}, {0.0f, -0.15f, 0.0f}, 0.6f},
        {Bone::ForearmLeft, {0.1f, 0.28f, 0.1f}, {0.0f, -0.14f, 0.0f}, 0.5f},
        {Bone::UpperArmRight, {0.11f, 0.3f, 0.11f}, {0.0f, -0.15f, 0.0f}, 0.6f},
        {Bone::ForearmRight, {0.1f, 0.28f, 0.1f}, {0.0f, -0.14f, 0.0f}, 0.5f},
        {Bone::ThighLeft, {0.15f, 0.45f, 0.16f}, {0.0f, -0.225f, 0.0f}, 0.7f},
        {Bone::ShinLeft, {0.13f, 0.45f, 0.14f}, {0.0f, -0.225f, 0.0f}, 0.6f},
        {Bone::ThighRight, {0.15f, 0.45f, 0.16f}, {0.0f, -0.225f, 0.0f}, 0.7f},
        {Bone::ShinRight, {0.13f, 0.45f, 0.14f}, {0.0f, -0.225f, 0.0f}, 0.6f},
    };
    return volumes;
}

Vec3 restPosition(Bone b) {
    switch (b) {
        case Bone::Pelvis:
            return {0.0f, 0.95f, 0.0f};
        case Bone::Torso:
            return {0.0f, 0.06f, 0.0f};
        case Bone::Head:
            return {0.0f, 0.55f, 0.0f};
        case Bone::UpperArmLeft:
            return {-0.27f, 0.49f, 0.0f};
        case Bone::UpperArmRight:
            return {0.27f, 0.49f, 0.0f};
        case Bone::ForearmLeft:
        case Bone::ForearmRight:
            return {0.0f, -0.3f, 0.0f};
        case Bone::HandLeft:
        case Bone::HandRight:
            return {0.0f, -0.28f, 0.0f};
        case Bone::ThighLeft:
            return {-0.1f, -0.03f, 0.0f};
        case Bone::ThighRight:
            return {0.1f, -0.03f, 0.0f};
        case Bone::ShinLeft:
        case Bone::ShinRight:
            return {0.0f, -0.45f, 0.0f};
    }
    return Vec3(0.0f);
}

const std::vector<BonePiece>& soldierBoneMeshes(engine::Engine& engine, Bone bone) {
    SoldierAssets& a = assetsOf(engine);
    const auto i = static_cast<std::size_t>(std::clamp(boneIndex(bone), 0, boneCount - 1));
    if (!a.baked[i]) {
        registerTextures(engine);
        a.bones[i] = bakeMeshes(painterOf(bone));
        a.baked[i] = true;
    }
    return a.bones[i];
}

SoldierBody buildSoldierBody(Scene& scene, Object& root, std::vector<engine::ObjectRef>& hitParts,
                             WeaponKind weapon) {
    SoldierBody body;
    Object& model = scene.createObject("Model", &root);
    model.setLayer(layers::limb);
    body.model = &model;
    for (int i = 0; i < boneCount; ++i) {
        const auto b = static_cast<Bone>(i);
        Object* parent = hasParent(b) ? body.skeleton[parentOf(b)].get() : &model;
        if (!parent) continue;
        Object& bone = scene.createObject(boneName(b), parent);
        bone.setLayer(layers::limb);
        bone.local().position = restPosition(b);
        body.skeleton[b] = &bone;
        dressBone(scene, bone, soldierBoneMeshes(scene.engine(), b));
    }
    body.skeleton.pelvisHeight = restPosition(Bone::Pelvis).y;
    for (const HitVolume& v : soldierHitVolumes()) {
        Object* bone = body.skeleton[v.bone].get();
        if (!bone) continue;
        bone->setTag("Flesh");
        bone->addComponent<physics::BoxCollider>(v.size, v.center);
        bone->addComponent<BodyLocationDamageReceiver>().multiplier = v.multiplier;
        hitParts.emplace_back(bone);
    }
    if (Object* hand = body.skeleton[Bone::HandRight].get())
        body.muzzle = &attachSoldierWeapon(scene, *hand, weapon);
    return body;
}

Object& attachSoldierWeapon(Scene& scene, Object& rightHand, WeaponKind weapon) {
    Object& rifle = scene.createObject("Rifle", &rightHand);
    rifle.setLayer(rightHand.layer());
    // Level along the body's forward when the arms are in the aiming pose: the hand's turn
    // in that pose, undone.
    const Pose aiming = aimPose();
    Quat hand = noTurn;
    for (Bone b : {Bone::Pelvis, Bone::Torso, Bone::UpperArmRight, Bone::ForearmRight, Bone::HandRight}) {
        const Vec3 e = aiming[b];
        hand = hand * engine::eulerDegrees(e.x, e.y, e.z);
    }
    rifle.local().rotation = glm::inverse(hand);
    // The model's grip is its origin, so it sits in the palm.
    rifle.local().position = Vec3(0.0f, -0.05f, -0.005f);
    // The same gun the player carries, in its world detail: one set of meshes for the squad.
    const WeaponModel model = buildWorldWeaponModel(scene, rifle, weapon);
    if (Object* muzzle = model.muzzle.get()) return *muzzle;
    Object& muzzle = scene.createObject("Muzzle", &rifle);
    muzzle.setLayer(rifle.layer());
    muzzle.local().position = model.layout.muzzle;
    return muzzle;
}

physics::RigidBody* becomeRagdoll(const Skeleton& skeleton, int group) {
    struct Part {
        Bone bone;
        float mass;
        bool hinge;   // elbows and knees bend one way
        Vec3 axis;    // the joint's axis in the bone's space
        Vec3 limits;  // hinge: lower, upper; cone: swing1, swing2, twist
    };
    // Limits from the same table the animation keeps to, so a body falls from its last pose.
    auto hingeOf = [](Bone b) {
        const JointLimit& l = jointLimit(b);
        return Vec3(l.min.x, l.max.x, 0.0f);
    };
    const Part parts[] = {
        {Bone::Pelvis, 12.0f, false, {0, 1, 0}, {}},
        {Bone::Torso, 22.0f, false, {0, 1, 0}, {35, 25, 30}},
        {Bone::Head, 5.0f, false, {0, 1, 0}, {40, 30, 55}},
        {Bone::UpperArmLeft, 2.5f, false, {0, -1, 0}, {100, 90, 40}},
        {Bone::ForearmLeft, 2.0f, true, {1, 0, 0}, hingeOf(Bone::ForearmLeft)},
        {Bone::UpperArmRight, 2.5f, false, {0, -1, 0}, {100, 90, 40}},
        {Bone::ForearmRight, 2.0f, true, {1, 0, 0}, hingeOf(Bone::ForearmRight)},
        {Bone::ThighLeft, 8.0f, false, {0, -1, 0}, {90, 40, 20}},
        {Bone::ShinLeft, 4.5f, true, {1, 0, 0}, hingeOf(Bone::ShinLeft)},
        {Bone::ThighRight, 8.0f, false, {0, -1, 0}, {90, 40, 20}},
        {Bone::ShinRight, 4.5f, true, {1, 0, 0}, hingeOf(Bone::ShinRight)},
    };
    Object* pelvis = skeleton[Bone::Pelvis].get();
    if (!pelvis || pelvis->getComponent<physics::RigidBody>()) return nullptr;

    // The joints measure their limits from the rest pose: stand the skeleton at rest while
    // they take it, then put the pose back.
    std::array<Quat, boneCount> turns{};
    for (int i = 0; i < boneCount; ++i)
        if (Object* o = skeleton.bones[static_cast<std::size_t>(i)].get()) {
            turns[static_cast<std::size_t>(i)] = o->local().rotation;
            o->local().rotation = noTurn;
        }
    const Vec3 pelvisAt = pelvis->local().position;
    pelvis->local().position.y = skeleton.pelvisHeight;

    std::vector<physics::Joint*> joints;
    for (const Part& part : parts) {
        Object* o = skeleton[part.bone].get();
        if (!o) continue;
        auto& body = o->addComponent<physics::RigidBody>();
        body.mass = part.mass;
        // Damped and quick to sleep, so a body on rough ground rests instead of twitching.
        body.drag = 0.05f;
        body.angularDrag = 0.85f;
        body.sleepSpeed = 1.2f;
        body.sleepAngularSpeed = 2.0f;
        body.burstGroup = group;
        body.burstGraceTime = 0.3f;
        if (auto* c = o->getComponent<physics::Collider>()) c->friction = 0.9f;
        if (!hasParent(part.bone)) continue;
        // The nearest ancestor with a body (a forearm's is the upper arm).
        physics::RigidBody* to = nullptr;
        for (Object* p = o->parent(); p && !to; p = p->parent()) to = p->getComponent<physics::RigidBody>();
        if (!to) continue;
        physics::Joint* joint = nullptr;
        if (part.hinge) {
            auto& h = o->addComponent<physics::HingeJoint>();
            h.lowerLimit = part.limits.x;
            h.upperLimit = part.limits.y;
            joint = &h;
        } else {
            auto& c = o->addComponent<physics::ConeTwistJoint>();
            c.swingLimit1 = part.limits.x;
            c.swingLimit2 = part.limits.y;
            c.twistLimit = part.limits.z;
            joint = &c;
        }
        joint->axis = part.axis;
        joint->secondaryAxis =
            std::fabs(part.axis.y) > 0.5f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
        joint->connectedBody = to;
        joints.push_back(joint);
    }
    for (auto* j : joints) j->captureRestPose();

    for (int i = 0; i < boneCount; ++i)
        if (Object* o = skeleton.bones[static_cast<std::size_t>(i)].get())
            o->local().rotation = turns[static_cast<std::size_t>(i)];
    pelvis->local().position = pelvisAt;
    return pelvis->getComponent<physics::RigidBody>();
}

Object& addSoldierLamp(Scene& scene, Object& torso) {
    Object& lamp = scene.createObject("Lamp", &torso);
    lamp.setLayer(torso.layer());
    lamp.local().position = Vec3(0.1f, 0.4f, -0.16f);
    SoldierAssets& a = assetsOf(scene.engine());
    if (!a.lampMesh) {
        MeshBuilder glow;
        glow.box(Vec3(0.0f), Vec3(0.06f, 0.05f, 0.03f));
        a.lampMesh = glow.finish();
    }
    auto& r = lamp.addComponent<render::MeshRenderer>(a.lampMesh, a.lamp);
    r.castShadows = false;
    // The light itself hangs ahead of him, so it falls on his front and the ground he faces,
    // not only inside his own chest.
    Object& light = scene.createObject("LampLight", &lamp);
    light.local().position = Vec3(-0.1f, 0.3f, -0.9f);
    auto& point = light.addComponent<render::PointLight>();
    point.color = engine::Color(1.0f, 0.84f, 0.6f, 1.0f);
    point.intensity = 1.4f;
    point.range = 7.0f;
    return lamp;
}

}  // namespace shooter
