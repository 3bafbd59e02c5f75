// Every place as the battle builds it, by day and night: what the soldiers and the
// navigation know of it (colliders, cover) stays as it was while the drawn detail grows,
// the detail has its far stand-ins, and every surface it wears filters well.
#include "game/scenes/battle_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/world.h"
#include "game/data/level_data.h"
#include "game/presentation/game_textures.h"

using namespace ridgeline;
using namespace engine;

namespace {

struct Place {
    engine::testing::World world;
    const level_data::Environment& env;
    explicit Place(const level_data::Environment& e, bool night) : env(e) {
        registerGameTextures(world.engine());
        world.loadScene([&](Scene& scene) {
            scenes::buildBattleEnvironment(scene, env, night);
            scenes::buildSmallScenery(scene, env.name, night, Vec2(0.0f, -40.0f));
        });
    }
    Object& group(const char* name) {
        Object* o = world.scene().findObject(name, true);
        if (!o) ADD_FAILURE() << "no " << name;
        return o ? *o : world.scene().createObject("missing");
    }
};

void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_LT(glm::length(a - b), 1e-3f) << what << ": " << a.x << ", " << a.y << ", " << a.z << " against "
                                         << b.x << ", " << b.y << ", " << b.z;
}

// The world box a collider fills (axis-aligned for an unturned object).
render::Aabb colliderBox(const Object& o, Vec3 size, Vec3 center) {
    const render::Aabb local{center - size * 0.5f, center + size * 0.5f};
    return local.transformed(o.worldMatrix());
}

// How each kind of cover stood before its detail: lift over the ground, scale, collider.
struct CoverShape {
    const char* kind;
    float lift;
    Vec3 scale;
    Vec3 collider;
};
const CoverShape coverShapes[] = {
    {"crate", 0.6f, Vec3(1.2f), Vec3(1.0f)},         {"sandbags", 0.45f, {3.2f, 0.9f, 0.9f}, Vec3(1.0f)},
    {"wall", 0.8f, {4.0f, 1.6f, 0.45f}, Vec3(1.0f)}, {"log", 0.4f, {0.8f, 3.2f, 0.8f}, Vec3(1.0f)},
    {"rock", 0.5f, {2.2f, 1.5f, 1.8f}, Vec3(0.9f)},
};

const CoverShape& shapeOf(const std::string& kind) {
    for (const CoverShape& s : coverShapes)
        if (kind == s.kind) return s;
    return coverShapes[std::size(coverShapes) - 1];  // any other kind was built as a rock
}

}  // namespace

// The cover search reads each cover piece's position and scale, the navigation and the
// shots its collider: on every layout they are what they were, one for one in data order.
TEST(BattleEnvironment, CollidersAndCoverKeepTheirFootprintOnEveryLayout) {
    for (const auto& [name, env] : level_data::campaign().environments) {
        for (bool night : {false, true}) {
            SCOPED_TRACE(name + (night ? " night" : " day"));
            Place place(env, night);
            const auto& houses = place.group("Buildings").children();
            ASSERT_EQ(houses.size(), env.buildings.size());
            for (std::size_t i = 0; i < houses.size(); ++i) {
                const auto& b = env.buildings[i];
                const float y = scenes::groundHeight(name, b.position.x, b.position.y);
                const auto* box = houses[i]->getComponent<physics::BoxCollider>();
                ASSERT_NE(box, nullptr);
                const render::Aabb got = colliderBox(*houses[i], box->size, box->center);
                const Vec3 size{b.size.x, b.size.y + 0.6f, b.size.z};
                const Vec3 centre{b.position.x, y + b.size.y * 0.5f - 0.3f, b.position.y};
                expectNear(got.min, centre - size * 0.5f, "house " + std::to_string(i) + " low corner");
                expectNear(got.max, centre + size * 0.5f, "house " + std::to_string(i) + " high corner");
                std::vector<physics::BoxCollider*> boxes;
                houses[i]->getComponentsInChildren(boxes, true);
                EXPECT_EQ(boxes.size(), 1u) << "one plain box";
            }
            const std::vector<Object*> cover = place.world.scene().findObjectsWithTag("Cover");
            ASSERT_EQ(cover.size(), env.cover.size());
            for (std::size_t i = 0; i < cover.size(); ++i) {
                const auto& c = env.cover[i];
                const CoverShape& shape = shapeOf(c.kind);
                SCOPED_TRACE(c.kind + " " + std::to_string(i));
                const Vec3 at{c.position.x,
                              scenes::groundHeight(name, c.position.x, c.position.y) + shape.lift,
                              c.position.y};
                expectNear(cover[i]->worldPosition(), at, "position");
                expectNear(cover[i]->local().scale, shape.scale, "scale");
                const auto* box = cover[i]->getComponent<physics::BoxCollider>();
                ASSERT_NE(box, nullptr);
                expectNear(box->size, shape.collider, "collider");
                expectNear(box->center, Vec3(0.0f), "collider centre");
                // Only the piece itself collides: its drawn parts add nothing in the way.
                std::vector<physics::BoxCollider*> boxes;
                cover[i]->getComponentsInChildren(boxes, true);
                EXPECT_EQ(boxes.size(), 1u);
            }
            const auto& trees = place.group("Trees").children();
            ASSERT_EQ(trees.size(), env.trees.size());
            for (std::size_t i = 0; i < trees.size(); ++i) {
                const auto* trunk = trees[i]->getComponent<physics::CapsuleCollider>();
                ASSERT_NE(trunk, nullptr);
                EXPECT_FLOAT_EQ(trunk->radius, 0.3f);
                EXPECT_FLOAT_EQ(trunk->height, 4.0f);
                expectNear(Vec3(trees[i]->worldPosition().x, 0, trees[i]->worldPosition().z),
                           Vec3(env.trees[i].x, 0, env.trees[i].y), "tree");
            }
        }
    }
}

// A piece whose far stand-ins are smaller or bigger than it pops when the view passes
// their distance: at every distance where one of its parts changes level (a house's trim
// has a middle one), each house, tree and cover piece fills the same box as near to within
// 3 % of its size, with fewer triangles than near.
TEST(BattleEnvironment, FarStandInsKeepTheSilhouette) {
    int pieces = 0;
    for (const auto& [name, env] : level_data::campaign().environments) {
        SCOPED_TRACE(name);
        Place place(env, true);
        for (const char* group : {"Buildings", "Trees", "Cover", "SmallScenery"})
            for (Object* piece : place.group(group).children()) {
                std::vector<render::MeshRenderer*> parts;
                piece->getComponentsInChildren(parts, true);
                std::vector<float> switches;
                for (auto* r : parts)
                    for (const render::Mesh* m = r->mesh.get(); m->lod; m = m->lod.get())
                        switches.push_back(m->lodDistance + 0.01f);
                if (switches.empty()) continue;
                ++pieces;
                auto seenFrom = [&](float distance, std::size_t& triangles) {
                    render::Aabb box{Vec3(1e9f), Vec3(-1e9f)};
                    triangles = 0;
                    for (auto* r : parts) {
                        const render::Mesh* m = r->mesh->forDistance(distance);
                        const render::Aabb a = m->bounds().transformed(r->object().worldMatrix());
                        box = {glm::min(box.min, a.min), glm::max(box.max, a.max)};
                        triangles += m->triangleCount();
                    }
                    return box;
                };
                std::size_t nearTriangles = 0;
                const render::Aabb near = seenFrom(0.0f, nearTriangles);
                const float size = glm::length(near.max - near.min);
                for (float d : switches) {
                    std::size_t triangles = 0;
                    const render::Aabb far = seenFrom(d, triangles);
                    const std::string what =
                        std::string(group) + " " + piece->name() + " from " + std::to_string(d);
                    EXPECT_LT(glm::length(far.min - near.min), 0.03f * size) << what;
                    EXPECT_LT(glm::length(far.max - near.max), 0.03f * size) << what;
                    EXPECT_LT(triangles, nearTriangles) << what;
                }
            }
    }
    EXPECT_GT(pieces, 50);
}

// Every texture a place's materials wear: mip levels down to 1 x 1, and a normal map of
// the same size beside each surface (one that is missing or mis-sized lights wrongly).
TEST(BattleEnvironment, EverySurfaceHasMipLevelsAndANormalMapOfItsSize) {
    for (const auto& [name, env] : level_data::campaign().environments) {
        SCOPED_TRACE(name);
        Place place(env, false);
        std::vector<render::TexturePtr> seen;
        for (auto* r : place.world.scene().findAll<render::MeshRenderer>(true)) {
            const render::MaterialPtr& m = r->sharedMaterial;
            if (!m) continue;
            const render::TexturePtr albedo = m->getTexture("_MainTex");
            if (!albedo) continue;
            const render::TexturePtr bumps = m->getTexture("_BumpMap");
            ASSERT_NE(bumps, nullptr) << albedo->name();
            EXPECT_EQ(bumps->name(), normalMapName(albedo->name()));
            EXPECT_EQ(bumps->width(), albedo->width()) << albedo->name();
            EXPECT_EQ(bumps->height(), albedo->height()) << albedo->name();
            EXPECT_TRUE(bumps->normalMap);
            EXPECT_EQ(m->getTextureScale("_BumpMap"), m->getTextureScale("_MainTex")) << albedo->name();
            for (const render::TexturePtr& t : {albedo, bumps}) {
                if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
                seen.push_back(t);
                ASSERT_TRUE(t->smooth) << t->name();
                const auto& levels = t->mipmaps();
                ASSERT_EQ(static_cast<int>(levels.size()) + 1, t->levelCount()) << t->name();
                EXPECT_EQ(levels.back().width, 1) << t->name();
                EXPECT_EQ(levels.back().height, 1) << t->name();
            }
        }
        EXPECT_GT(seen.size(), 8u) << "the place's surfaces were found";
    }
}

// Scenery stays quieter than people (docs/art.md rule 5): inside each surface, the spread
// of lightness is well under the 25 steps of L* a soldier stands out by; the cards' alpha
// keeps blades against nothing.
TEST(BattleEnvironment, SurfacesAreQuieterThanSoldiers) {
    engine::testing::World world;
    registerGameTextures(world.engine());
    for (const SurfaceTexture& s : surfaceTextures()) {
        SCOPED_TRACE(s.name);
        const render::TexturePtr t = render::texture(world.engine(), s.name);
        ASSERT_NE(t->name(), "White") << "registered";
        std::vector<float> values;
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                const Color c = t->pixel(x, y);
                if (c.w > 0.5f) values.push_back(0.3f * c.x + 0.59f * c.y + 0.11f * c.z);
            }
        ASSERT_FALSE(values.empty());
        std::sort(values.begin(), values.end());
        const float low = values[values.size() / 20], high = values[values.size() * 19 / 20];
        // 0.2 of value is about 15 L* round the light end these surfaces live at.
        EXPECT_LT(high - low, 0.2f) << "from " << low << " to " << high;
        const render::TexturePtr n = render::texture(world.engine(), normalMapName(s.name));
        const Color centre = n->pixel(n->width() / 2, n->height() / 2);
        EXPECT_GT(centre.z, 0.5f) << "normals face out of the surface";
    }
    const render::TexturePtr grass = render::texture(world.engine(), "GrassCard");
    EXPECT_FALSE(grass->repeat) << "clamped, or the blades' roots bleed onto their tips";
    int rootBlades = 0, tipBlades = 0;
    for (int x = 0; x < grass->width(); ++x) {
        rootBlades += grass->pixel(x, 1).w > 0.5f;
        tipBlades += grass->pixel(x, grass->height() - 2).w > 0.5f;
    }
    EXPECT_GT(rootBlades, grass->width() / 8) << "blades stand on v = 0";
    EXPECT_LT(tipBlades, rootBlades / 2) << "and thin out towards the tips";
}

// Low quality draws clearly fewer grass cards than High, switches to far stand-ins sooner,
// and follows a change of level both ways.
TEST(BattleEnvironment, LowQualityDrawsFewerCardsAndCoarserShapes) {
    const auto& env = *level_data::campaign().environment("village");
    Place place(env, false);
    auto drawn = [&] {
        int n = 0;
        for (auto* r : place.world.scene().findAll<render::MeshRenderer>(false))
            if (r->sharedMaterial && r->sharedMaterial->hasFloat("_Cutoff")) ++n;
        return n;
    };
    place.world.engine().quality().level = 2;
    place.world.frame();
    const int high = drawn();
    place.world.engine().quality().level = 0;
    place.world.frame();
    const int low = drawn();
    EXPECT_GT(high, 200);
    EXPECT_LT(low, high * 3 / 4);
    place.world.engine().quality().level = 1;
    place.world.frame();
    EXPECT_EQ(drawn(), high) << "Medium draws them all again";

    // Low also takes the far stand-ins sooner: a tree 30 m off is drawn coarse on Low only.
    auto* tree =
        place.group("Trees").children().front()->findChild("Crown")->getComponent<render::MeshRenderer>();
    ASSERT_TRUE(tree && tree->mesh->lod);
    EXPECT_EQ(tree->mesh->forDistance(30.0f), tree->mesh.get());
    place.world.engine().quality().level = 0;
    place.world.frame();
    EXPECT_EQ(tree->mesh->forDistance(30.0f), tree->mesh->lod.get());
    place.world.engine().quality().level = 2;
    place.world.frame();
    EXPECT_EQ(tree->mesh->forDistance(30.0f), tree->mesh.get());
}
