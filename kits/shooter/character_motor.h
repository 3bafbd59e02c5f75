#pragma once
// How a soldier or an animal moves its body: a capsule standing on the object's origin
// (the feet) that is swept against the world, so it slides along walls, walks up steps and
// keeps its feet on the ground, and never ends a move inside a collider. Paths, when the
// scene has a navigation mesh, come from there; the sweeps are what keep the body out of
// buildings even where a path cuts a corner.
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace shooter {

class CharacterMotor : public engine::Component {
public:
    float radius = 0.35f;
    float height = 1.8f;
    float stepOffset = 0.45f;
    float slopeLimit = 50.0f;  // degrees; steeper ground is a wall
    float gravity = 18.0f;
    engine::physics::LayerMask mask;  // what blocks the body

    CharacterMotor();

    // Moves the feet by `delta` over the ground (its y is ignored: the feet follow the
    // ground, falling when there is none). Returns the distance moved over the ground.
    float move(const engine::Vec3& delta, float dt);
    // Drops the feet onto the ground below (or a little above) where they are.
    void settle();
    bool isGrounded() const { return grounded_; }
    // Whether the standing capsule overlaps a blocking collider now.
    bool overlapping();

    void describe(engine::Describer& d) override;

private:
    bool sweep(const engine::Vec3& centre, const engine::Vec3& dir, float distance,
               engine::physics::RaycastHit& hit) const;
    bool stillOnUnmovedGround(const engine::Vec3& feet) const;
    void noteRest(const engine::physics::RaycastHit& ground);

    float fall_ = 0.0f;
    bool grounded_ = true;
    // Where a still body last came to rest and on what: while neither it nor that ground
    // has moved (and the ground is static), another sweep could only find the same spot.
    struct Rest {
        engine::Vec3 feet{0.0f};
        engine::Mat4 groundPose{1.0f};
        engine::physics::LayerMask mask;
        float radius = 0.0f, height = 0.0f, stepOffset = 0.0f;
    };
    engine::Ref<engine::physics::Collider> restGround_;
    Rest rest_;
};

}  // namespace shooter
