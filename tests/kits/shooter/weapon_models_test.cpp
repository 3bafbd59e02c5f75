/*
 * Checks the geometry and materials of the gun models without drawing them. The first test casts
 * rays through the triangles of the first-person parts to see whether the muzzle and sight points
 * of the layout agree with the meshes. The second compares the three detail levels by triangle
 * count, looks up the materials they name, and builds two world models to see that they share
 * meshes. Forward is -Z throughout.
 */
#include "kits/shooter/weapon_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "kits/shooter/kit_assets.h"

using namespace shooter;
using engine::Vec3;

namespace {

// Both tests loop over this list, so a new weapon kind is covered only once it is added here.
constexpr WeaponKind allKinds[] = {WeaponKind::Pistol, WeaponKind::SubmachineGun, WeaponKind::AssaultRifle,
                                   WeaponKind::Shotgun, WeaponKind::SniperRifle};

// The distance is measured in lengths of the ray's direction, so it is a true distance only when
// that direction is a unit vector, as it is in the calls below.
struct Hit {
    float distance;
    std::string material;
};

// The nearest triangle of the gun at rest along a ray, either face.
std::optional<Hit> cast(WeaponKind kind, Vec3 from, Vec3 dir) {
    const WeaponLayout l = weaponLayout(kind);
    std::optional<Hit> best;
    // Each part's vertices are relative to its own pivot, so the slide and magazine are moved to
    // their places on the gun before testing. The support hand is left out and can't be hit.
    const std::pair<WeaponPart, Vec3> parts[] = {{WeaponPart::Body, Vec3(0.0f)},
                                                 {WeaponPart::Slide, l.slidePivot},
                                                 {WeaponPart::Magazine, l.magazineWell}};
    for (auto [part, pivot] : parts)
        for (const WeaponSurface& s : weaponPartSurfaces(kind, part, WeaponDetail::FirstPerson)) {
            const auto& v = s.mesh->vertices;
            const auto& idx = s.mesh->indices;
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                Vec3 a = v[idx[i]].position + pivot, b = v[idx[i + 1]].position + pivot,
                     c = v[idx[i + 2]].position + pivot;
                // Möller-Trumbore intersection: u and w are the hit's weights along the two edges,
                // and t is how far along the ray it lies. The sign of det tells the faces apart.
                // Dividing by det without rejecting negative values is what lets either face
                // count.
                Vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
                float det = glm::dot(e1, p);
                // A determinant near zero means the ray runs parallel to the triangle or the
                // triangle has no area, and the divisions below would blow up.
                if (std::fabs(det) < 1e-12f) continue;
                Vec3 t0 = from - a;
                float u = glm::dot(t0, p) / det;
                Vec3 q = glm::cross(t0, e1);
                float w = glm::dot(dir, q) / det;
                float t = glm::dot(e2, q) / det;
                // Outside the triangle or not ahead of the start. With u = 0.7 and w = 0.4 each
                // weight is in range, but the sum of 1.1 puts the point beyond the third edge.
                if (u < 0.0f || w < 0.0f || u + w > 1.0f || t <= 0.0f) continue;
                if (!best || t < best->distance) best = Hit{t, s.material};
            }
        }
    return best;
}

}  // namespace

// The muzzle is the bore's end (flash and tracers start there, not inside the gun or in
// the air before it), and the eye point looks along the barrel onto a front sight in the
// gun's front half, or into the scope's lens.
TEST(WeaponModels, EveryKindHasItsMuzzleAtTheBoreAndSightsOnTheLineOfFire) {
    for (WeaponKind kind : allKinds) {
        SCOPED_TRACE(weaponKindName(kind));
        const WeaponLayout l = weaponLayout(kind);
        // Both rays start 1 mm ahead of the muzzle. Forward they must meet nothing; backward they
        // should meet the barrel's end after about 0.001, well under the 0.01 allowed.
        auto ahead = cast(kind, l.muzzle - Vec3(0.0f, 0.0f, 0.001f), Vec3(0.0f, 0.0f, -1.0f));
        EXPECT_FALSE(ahead) << "nothing of the gun in front of the muzzle";
        auto barrel = cast(kind, l.muzzle - Vec3(0.0f, 0.0f, 0.001f), Vec3(0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(barrel);
        EXPECT_LT(barrel->distance, 0.01f) << "the muzzle sits on the barrel's end";

        EXPECT_GT(l.sight.y, l.muzzle.y) << "sights above the bore";
        auto seen = cast(kind, l.sight, Vec3(0.0f, 0.0f, -1.0f));
        ASSERT_TRUE(seen) << "the eye point looks at a sight";
        if (l.scope) {
            EXPECT_EQ(seen->material, "scopeGlass");
        } else {
            // The ray runs towards -Z, so the hit lies at the eye's z minus the distance. With a
            // muzzle at z = -0.5, the front sight must fall between -0.51 and -0.2.
            const float hitZ = l.sight.z - seen->distance;
            EXPECT_LT(hitZ, l.muzzle.z * 0.4f) << "the first thing seen is the front sight, not the receiver";
            EXPECT_GT(hitZ, l.muzzle.z - 0.01f);
        }
    }
}

TEST(WeaponModels, PartsPerDetailShareTheirMeshesAndUseKnownMaterials) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    // A material that comes back in this magenta is treated below as an unknown name.
    const engine::Color fallback(1.0f, 0.0f, 1.0f, 1.0f);
    for (WeaponKind kind : allKinds) {
        SCOPED_TRACE(weaponKindName(kind));
        // The player's model moves its slide and magazine and has hands; a soldier's is one piece.
        for (WeaponPart part : {WeaponPart::Slide, WeaponPart::Magazine, WeaponPart::SupportHand})
            EXPECT_FALSE(weaponPartSurfaces(kind, part, WeaponDetail::FirstPerson).empty());
        for (WeaponPart part : {WeaponPart::Slide, WeaponPart::Magazine, WeaponPart::SupportHand})
            EXPECT_TRUE(weaponPartSurfaces(kind, part, WeaponDetail::World).empty());
        auto triangles = [&](WeaponDetail d) {
            std::size_t n = 0;
            for (const WeaponSurface& w : weaponPartSurfaces(kind, WeaponPart::Body, d))
                n += w.mesh->triangleCount();
            return n;
        };
        // Multiplying before the integer division keeps the fraction: against 1000 triangles the
        // low detail must have fewer than 750.
        EXPECT_LT(triangles(WeaponDetail::WorldLow), triangles(WeaponDetail::World) * 3 / 4);
        // Up close the soldier's gun switches itself to the coarse pieces at a distance.
        std::size_t near = 0, far = 0;
        for (const WeaponSurface& w : weaponPartSurfaces(kind, WeaponPart::Body, WeaponDetail::World)) {
            near += w.mesh->triangleCount();
            // One unit past lodDistance is far enough to be given the coarse mesh.
            const auto* distant = w.mesh->forDistance(w.mesh->lodDistance + 1.0f);
            ASSERT_NE(distant, nullptr);
            far += distant->triangleCount();
        }
        EXPECT_LT(far, near * 3 / 4);
        for (WeaponDetail d : {WeaponDetail::FirstPerson, WeaponDetail::World, WeaponDetail::WorldLow})
            for (WeaponPart part : {WeaponPart::Body, WeaponPart::Slide, WeaponPart::Magazine})
                for (const WeaponSurface& w : weaponPartSurfaces(kind, part, d))
                    EXPECT_NE(material(world.engine(), w.material)->color(), fallback) << w.material;

        // Two soldiers' guns draw the same meshes: a squad costs one set.
        engine::Object& a = s.createObject("A");
        engine::Object& b = s.createObject("B");
        WeaponModel ma = buildWorldWeaponModel(s, a, kind);
        WeaponModel mb = buildWorldWeaponModel(s, b, kind);
        std::vector<engine::render::MeshRenderer*> ra, rb;
        ma.root->getComponentsInChildren(ra);
        mb.root->getComponentsInChildren(rb);
        // Equal sizes keep rb[i] in range, and the check for an empty list stops the loop from
        // passing with nothing compared.
        ASSERT_EQ(ra.size(), rb.size());
        ASSERT_FALSE(ra.empty());
        for (std::size_t i = 0; i < ra.size(); ++i) EXPECT_EQ(ra[i]->mesh, rb[i]->mesh);
        ASSERT_TRUE(ma.muzzle);
        EXPECT_FALSE(ma.slide) << "a soldier's gun has no moving parts to drive";
    }
}
