// The scenery leaves out faces nobody can see (walls behind their trim, lobes inside lobes,
// the trunk inside the crown), because each one costs its pixels wherever it is drawn first.
// What can go wrong is a hole: these look at every piece from outside and expect its outer
// faces, and only those, in the way.
#include "game/scenes/scenery_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace ridgeline::scenes;
using engine::Vec3;
using engine::render::Mesh;

namespace {

struct Hit {
    float distance;
    bool front;  // the face turns towards the ray (its corners run counter-clockwise as seen)
};

// The nearest face of any of `meshes` along the ray; with `culled`, only faces turned towards
// it count, as the renderer draws them.
std::optional<Hit> nearestHit(const std::vector<const Mesh*>& meshes, Vec3 origin, Vec3 direction,
                              bool culled = false) {
    std::optional<Hit> best;
    for (const Mesh* m : meshes)
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const Vec3 a = m->vertices[m->indices[i]].position, b = m->vertices[m->indices[i + 1]].position,
                       c = m->vertices[m->indices[i + 2]].position;
            const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(direction, e2);
            const float det = glm::dot(e1, p);
            if (std::fabs(det) < 1e-9f) continue;
            const Vec3 s = origin - a;
            const float u = glm::dot(s, p) / det;
            if (u < 0.0f || u > 1.0f) continue;
            const Vec3 q = glm::cross(s, e1);
            const float v = glm::dot(direction, q) / det;
            if (v < 0.0f || u + v > 1.0f) continue;
            const float t = glm::dot(e2, q) / det;
            if (t <= 0.0f || (best && t >= best->distance)) continue;
            const bool front = glm::dot(glm::cross(e1, e2), direction) < 0.0f;
            if (culled && !front) continue;
            best = Hit{t, front};
        }
    return best;
}

std::vector<const Mesh*> seenFrom(const std::vector<const Mesh*>& near, float distance) {
    std::vector<const Mesh*> out;
    for (const Mesh* m : near) out.push_back(m->forDistance(distance));
    return out;
}

// Directions spread over the sphere (a golden-angle spiral).
std::vector<Vec3> directions(int n) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float r = std::sqrt(1.0f - y * y), a = static_cast<float>(i) * 2.39996f;
        out.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return out;
}

}  // namespace

// At every face of the house, over the whole wall from the ground to the eaves, straight on
// and from below, above and either side, the nearest face the renderer draws (turned towards
// the eye) is the wall, its trim, an opening's glass or door, or the porch or eaves before
// it, never one beyond the wall seen through a hole.
// At every level of detail, for both kinds of roof.
TEST(SceneryMeshes, HousesShowNoHoleWhereTheirTrimCoversTheWall) {
    struct Case {
        Vec3 size;
        HouseStyle style;
    };
    HouseStyle flat;
    flat.gabled = false;
    flat.porch = false;
    flat.litWindows = true;
    const Case cases[] = {{{8.0f, 3.2f, 6.0f}, HouseStyle{}}, {{5.0f, 6.4f, 9.0f}, flat}};
    for (const Case& c : cases) {
        const HouseMeshes h = houseMeshes(c.size, c.style, 50.0f);
        std::vector<const Mesh*> near;
        for (const auto& m : {h.walls, h.trim, h.roof, h.glass, h.litGlass})
            if (m) near.push_back(m.get());
        struct Side {
            Vec3 normal, along;
            float width, depth;
        };
        const Side sides[] = {{{0, 0, 1}, {1, 0, 0}, c.size.x, c.size.z},
                              {{0, 0, -1}, {1, 0, 0}, c.size.x, c.size.z},
                              {{1, 0, 0}, {0, 0, 1}, c.size.z, c.size.x},
                              {{-1, 0, 0}, {0, 0, 1}, c.size.z, c.size.x}};
        for (const auto& meshes : {near, seenFrom(near, houseTrimMidDistance + 1.0f), seenFrom(near, 1e6f)})
            for (const Side& s : sides) {
                // Towards the wall: straight, looking up, looking down, from either side.
                const Vec3 looks[] = {-s.normal, glm::normalize(-s.normal + Vec3(0, 0.8f, 0)),
                                      glm::normalize(-s.normal - Vec3(0, 0.8f, 0)),
                                      glm::normalize(-s.normal + s.along * 0.8f),
                                      glm::normalize(-s.normal - s.along * 0.8f)};
                for (float u = -s.width * 0.5f + 0.02f; u < s.width * 0.5f; u += 0.09f)
                    for (float y = 0.02f; y < c.size.y; y += 0.09f) {
                        const Vec3 onWall = s.along * u + Vec3(0, y, 0) + s.normal * (s.depth * 0.5f);
                        for (const Vec3& look : looks) {
                            const Vec3 origin = onWall - look * 3.0f;
                            if (origin.y < 0.0f) continue;  // under the ground
                            const auto hit = nearestHit(meshes, origin, look, true);
                            const std::string at = "house " + std::to_string(c.size.x) + " at u " +
                                                   std::to_string(u) + ", y " + std::to_string(y) +
                                                   " looking " + std::to_string(look.x) + ", " +
                                                   std::to_string(look.y) + ", " + std::to_string(look.z);
                            ASSERT_TRUE(hit) << at;
                            const Vec3 where = origin + look * hit->distance;
                            EXPECT_GT(glm::dot(where - onWall, s.normal), -0.3f)
                                << at << ": seen through the wall";
                        }
                    }
            }
    }
}

// The lobes of a broadleaf's crown keep only what shows: from every side, the first face a
// ray aimed at the crown's heart meets is an outer one.
TEST(SceneryMeshes, BroadleafCrownsShowOnlyTheirOuterFaces) {
    for (int variant = 0; variant < 3; ++variant) {
        const TreeMeshes tree = broadleaf(variant, 40.0f);
        const Vec3 heart = tree.crown->bounds().center();
        for (const Vec3& d : directions(400)) {
            const auto hit = nearestHit({tree.crown.get()}, heart + d * 10.0f, -d);
            ASSERT_TRUE(hit) << "variant " << variant;
            EXPECT_TRUE(hit->front) << "variant " << variant << " from " << d.x << ", " << d.y << ", " << d.z;
        }
    }
}

// A conifer's trunk shows under the lowest tier and nowhere else: seen from anywhere above
// the ground, every point of it higher up lies behind the crown.
TEST(SceneryMeshes, ConiferTrunksShowOnlyUnderTheCrown) {
    for (int variant = 0; variant < 3; ++variant)
        for (bool far : {false, true}) {
            const TreeMeshes tree = conifer(variant, 40.0f);
            const Mesh* crown = far ? tree.crown->forDistance(1e6f) : tree.crown.get();
            const Mesh* trunk = far ? tree.trunk->forDistance(1e6f) : tree.trunk.get();
            int behind = 0;
            for (const auto& v : trunk->vertices) {
                if (v.position.y < 1.7f) continue;
                for (const Vec3& d : directions(64)) {
                    const Vec3 origin = v.position + d * 10.0f;
                    if (origin.y < 0.0f) continue;  // under the ground
                    const auto toCrown = nearestHit({crown}, origin, -d);
                    ASSERT_TRUE(toCrown && toCrown->distance < 10.0f)
                        << "variant " << variant << (far ? " far" : " near") << ": the trunk shows at "
                        << v.position.y << " m";
                    ++behind;
                }
            }
            EXPECT_GT(behind, 100) << "the trunk reaches into the crown";
        }
}
