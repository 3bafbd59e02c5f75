/*
 * Builds meshes with the engine's generators and checks their geometry directly, without drawing
 * them. The basic shapes share one parameterised test, which takes a table row, makes the mesh and
 * checks its indices, normals, bounds and winding. Terrain has tests of its own, since it also
 * carries a height field that must agree with the function or grid behind it. The last tests cover
 * copied meshes and the bounds of a rotated box.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <ostream>

#include "engine/base/log.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::render::Aabb;
using engine::render::Mesh;

// One row of the table below: a builder and the bounds its mesh must have. The builder is a
// function, so the mesh is made inside the test and not while the table is set up.
struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 min, max;
    bool closed;  // every triangle faces away from the centre
};

// gtest lists a parameter it cannot print as its bytes; the shape's name says which it is.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class Generated : public ::testing::TestWithParam<Shape> {};

TEST_P(Generated, IsWellFormedWithOutwardFaces) {
    const Shape& s = GetParam();
    auto m = s.make();
    ASSERT_FALSE(m->vertices.empty());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (auto i : m->indices) ASSERT_LT(i, m->vertices.size());
    for (const auto& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m->bounds().min[k], s.min[k], 1e-3f) << s.name << " min " << k;
        EXPECT_NEAR(m->bounds().max[k], s.max[k], 1e-3f) << s.name << " max " << k;
    }
    // The closed shapes here are convex and hold the centre of their bounds, so a face points
    // outwards when its normal leans the same way as the line from that centre to the face.
    const Vec3 centre = m->bounds().center();
    int wrong = 0, disagree = 0;
    for (std::size_t t = 0; t < m->indices.size(); t += 3) {
        const auto& a = m->vertices[m->indices[t]];
        const auto& b = m->vertices[m->indices[t + 1]];
        const auto& c = m->vertices[m->indices[t + 2]];
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-9f) continue;  // degenerate at a pole
        Vec3 mid = (a.position + b.position + c.position) / 3.0f;
        if (s.closed ? glm::dot(n, mid - centre) <= 0.0f : n.y <= 0.0f) ++wrong;
        if (glm::dot(n, a.normal + b.normal + c.normal) <= 0.0f) ++disagree;
    }
    EXPECT_EQ(wrong, 0) << s.name << ": triangles wound inwards";
    EXPECT_EQ(disagree, 0) << s.name << ": vertex normals against the winding";
}

// The last argument turns a row's name into the end of the test's name, as in
// IsWellFormedWithOutwardFaces/box, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Meshes, Generated,
    ::testing::Values(
        Shape{"box",
              [] {
                  return Mesh::box({2.0f, 1.0f, 4.0f});
              },
              {-1.0f, -0.5f, -2.0f},
              {1.0f, 0.5f, 2.0f},
              true},
        Shape{"sphere",
              [] { return Mesh::sphere(0.5f, 16, 12); },
              {-0.5f, -0.5f, -0.5f},
              {0.5f, 0.5f, 0.5f},
              true},
        Shape{"capsule",
              [] { return Mesh::capsule(0.5f, 3.0f, 16, 6); },
              {-0.5f, -1.5f, -0.5f},
              {0.5f, 1.5f, 0.5f},
              true},
        Shape{"cylinder",
              [] { return Mesh::cylinder(1.0f, 2.0f, 16); },
              {-1.0f, -1.0f, -1.0f},
              {1.0f, 1.0f, 1.0f},
              true},
        Shape{"cone",
              [] { return Mesh::cone(1.0f, 2.0f, 16); },
              {-1.0f, 0.0f, -1.0f},
              {1.0f, 2.0f, 1.0f},
              true},
        Shape{"plane",
              [] {
                  return Mesh::plane({10.0f, 6.0f}, 4);
              },
              {-5.0f, 0.0f, -3.0f},
              {5.0f, 0.0f, 3.0f},
              false},
        Shape{"terrain",
              [] {
                  return Mesh::terrain([](float x, float) { return x * 0.1f; }, {20.0f, 20.0f}, 8);
              },
              {-10.0f, -1.0f, -10.0f},
              {10.0f, 1.0f, 10.0f},
              false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two caps of radius 0.5 already take 1.0 in height, so the requested 0.2 has to give way to 1.0.
TEST(Mesh, CapsuleIsNeverShorterThanItsCaps) {
    auto m = Mesh::capsule(0.5f, 0.2f);
    EXPECT_NEAR(m->bounds().max.y - m->bounds().min.y, 1.0f, 1e-3f);
}

TEST(Mesh, TerrainAnswersHeightsBetweenSamples) {
    auto height = [](float x, float z) { return 0.5f * x + 0.25f * z; };  // a plane: bilinear is exact
    auto m = Mesh::terrain(height, {100.0f, 50.0f}, 10);
    ASSERT_TRUE(m->heightField);
    const auto& f = *m->heightField;
    // The terrain is centred on the origin, so x runs to 50 and z to 25 either way. The last point
    // is exactly a corner and must still get an answer; the points past the edge further down must
    // get none.
    for (Vec2 p : {Vec2(0, 0), Vec2(13.3f, -7.1f), Vec2(-49.9f, 24.9f), Vec2(50.0f, -25.0f)}) {
        auto h = f.heightAt(p.x, p.y);
        ASSERT_TRUE(h) << p.x << "," << p.y;
        EXPECT_NEAR(*h, height(p.x, p.y), 1e-3f);
    }
    EXPECT_FALSE(f.heightAt(50.5f, 0.0f));
    EXPECT_FALSE(f.heightAt(0.0f, -25.5f));
    Vec3 n = f.normalAt(0.0f, 0.0f);
    EXPECT_NEAR(n.x, glm::normalize(Vec3(-0.5f, 1.0f, -0.25f)).x, 1e-3f);
}

TEST(Mesh, TerrainTilesMeetWithoutSeams) {
    auto height = [](float x, float z) { return std::sin(x * 0.3f) * 2.0f + std::cos(z * 0.2f); };
    auto tiles = Mesh::terrainTiles(height, {40.0f, 40.0f}, 16, 4);
    ASSERT_EQ(tiles.size(), 16u);
    // Every vertex of every tile sits on the terrain; shared edge points get one normal.
    std::map<std::pair<int, int>, Vec3> normals;
    int shared = 0;
    for (const auto& t : tiles)
        for (const auto& v : t.mesh->vertices) {
            Vec3 w = v.position + t.center;
            ASSERT_NEAR(w.y, height(w.x, w.z), 1e-4f);
            // Rounding to hundredths gives neighbouring tiles the same key for a shared point
            // despite float noise: 10.0 and 9.99999 both become 1000.
            auto key = std::make_pair(static_cast<int>(std::lround(w.x * 100)),
                                      static_cast<int>(std::lround(w.z * 100)));
            auto [it, fresh] = normals.emplace(key, v.normal);
            if (!fresh) {
                ++shared;
                EXPECT_NEAR(glm::length(it->second - v.normal), 0.0f, 1e-4f);
            }
        }
    // Without this the test would pass even if no two vertices had ever shared a key.
    EXPECT_GT(shared, 0);
    ASSERT_TRUE(tiles[5].mesh->heightField);
    // The field takes coordinates relative to the tile's centre. The tolerance is wide because it
    // interpolates between samples of a curved surface.
    EXPECT_NEAR(*tiles[5].mesh->heightField->heightAt(1.0f, -2.0f),
                height(tiles[5].center.x + 1.0f, tiles[5].center.z - 2.0f), 0.3f);
}

TEST(Mesh, TerrainFromAGridChecksItsSize) {
    // Three columns by two rows, stored row by row with x running fastest: the last value, 5,
    // belongs to the corner at (1, 0.5).
    auto ok = Mesh::terrain(std::vector<float>{0, 1, 2, 3, 4, 5}, 3, 2, {2.0f, 1.0f});
    ASSERT_TRUE(ok->heightField);
    EXPECT_EQ(ok->vertices.size(), 6u);
    EXPECT_NEAR(*ok->heightField->heightAt(1.0f, 0.5f), 5.0f, 1e-4f);

    const int errorsBefore = engine::log().errorCount();
    auto shortGrid = Mesh::terrain(std::vector<float>{0, 1, 2}, 3, 2, {2.0f, 1.0f});
    EXPECT_EQ(engine::log().errorCount(), errorsBefore);  // a warning, not an error
    ASSERT_TRUE(shortGrid->heightField);                  // a flat plane instead
    EXPECT_EQ(*shortGrid->heightField->heightAt(0.0f, 0.0f), 0.0f);
    // A 1 x 1 grid has no cell to span, yet the result must still carry a height field.
    EXPECT_TRUE(Mesh::terrain(std::vector<float>{1.0f}, 1, 1, {1.0f, 1.0f})->heightField);
}

TEST(Mesh, CopiesAreNewMeshes) {
    auto a = Mesh::box();
    Mesh b = *a;
    EXPECT_NE(a->id(), b.id());
    const auto v = b.version();
    b = *a;
    EXPECT_GT(b.version(), v);
}

// A box turned 45 degrees reaches sqrt(2) along x and z. Turning just the min and max corners
// would put both at z = 0, so the min.z check shows that the other corners count too.
TEST(Aabb, TransformedBoxHoldsTheRotatedCorners) {
    Aabb box{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), Vec3(5.0f, 0.0f, 0.0f)) *
                     glm::rotate(engine::Mat4(1.0f), glm::radians(45.0f), Vec3(0.0f, 1.0f, 0.0f));
    Aabb t = box.transformed(m);
    EXPECT_NEAR(t.max.x, 5.0f + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(t.min.z, -std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(t.max.y, 1.0f, 1e-4f);
}

}  // namespace
