#pragma once
// The Bullet world of one scene: get it with PhysicsWorld::of(scene). It steps once per
// engine fixed step (Clock::fixedDeltaTime(), after the components' fixedStep hooks), then
// writes dynamic bodies back to their objects and delivers trigger enter/exit.
//
// Static colliders follow their objects. Their transforms are read at every step and, for
// queries, once per frame (at the first query of the frame); after moving objects by hand
// and querying within the same frame, call syncTransforms().
//
// One class in several sources, one per phase: physics_world.cpp (the world, registration,
// placing colliders, the step), physics_bodies.cpp (building bodies, syncing transforms both
// ways, sleep), physics_joints.cpp, physics_triggers.cpp and physics_queries.cpp (rays,
// sweeps, overlaps). world_parts.h holds what they share.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/scene.h"

class btCollisionObject;

namespace engine::physics {

class Collider;
class RigidBody;
class Joint;
struct ColliderEntry;
struct BodyEntry;
struct JointEntry;
struct WorldParts;
class WorldTransforms;

// Bit n selects layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask allLayers = 0xffffffffu;
constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

enum class TriggerQuery { Ignore, Collide };

// The pointers stay valid until the collider or body leaves the world (it is disabled or
// destroyed); keep an engine::Ref to hold on to them longer.
struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body the collider moves with, if any
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Object* object() const;  // the collider's object
};

struct QueryFilter {
    LayerMask layers = allLayers;
    TriggerQuery triggers = TriggerQuery::Ignore;
    // Colliders on this object and its descendants are skipped (the shooter's own body).
    const Object* ignore = nullptr;
    // When set, only colliders it accepts are seen (e.g. only those something draws).
    bool (*accept)(const Collider&) = nullptr;
};

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& of(Scene& scene) { return scene.system<PhysicsWorld>(); }

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // The nearest solid collider along the ray within maxDistance. `direction` need not be
    // unit length; a zero direction or a non-positive or non-finite distance hits nothing.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 const QueryFilter& filter = {});
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 LayerMask layers) {
        return raycast(origin, direction, maxDistance, hit, QueryFilter{layers});
    }
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       const QueryFilter& filter = {});
    // Sweeps: the first collider that a sphere, or a capsule standing along world Y with its
    // centre at `origin`, touches when moved along `direction`.
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit, const QueryFilter& filter = {});
    bool capsuleCast(const Vec3& origin, float radius, float height, const Vec3& direction, float maxDistance,
                     RaycastHit& hit, const QueryFilter& filter = {});
    // Colliders overlapping a sphere, each once, in a stable order.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, const QueryFilter& filter = {});

    // Reads every static collider's and kinematic body's transform from its object now.
    void syncTransforms();

    void fixedStep(Scene& scene, float dt) override;
    std::uint64_t stepCount() const { return steps_; }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

    // Called by colliders and bodies from their enabled/disabled hooks.
    void add(Collider& c);
    void remove(Collider& c);
    void refresh(Collider& c);
    void add(RigidBody& b);
    void remove(RigidBody& b);
    // Called by joints from their enabled/disabled hooks.
    void add(Joint& j);
    void remove(Joint& j);
    bool jointActive(const Joint& j) const;
    std::size_t activeJointCount() const;
    // Applies a body's queued forces and velocities at once (the body is in the world).
    void applyPending(RigidBody& b);
    static BodyEntry* entryOf(const RigidBody& b);
    // A body's centre of mass in world space (its object's position while it is not in the world).
    Vec3 centreOfMass(const RigidBody& b) const;
    // The collider behind a Bullet object (and child index of a compound body).
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
    bool accepts(const Collider* c, const QueryFilter& filter) const;

private:
    struct TriggerPair {
        std::uint64_t a, b;  // collider ids, a < b
        Ref<Collider> colliderA, colliderB;
        ObjectRef objectA, objectB;
    };

    void ensureSynced();
    void reassign();
    void rebuildBody(BodyEntry& body, WorldTransforms& world);
    void makeStandalone(ColliderEntry& e);
    void dropStandalone(ColliderEntry& e);
    void detach(ColliderEntry& e);
    void syncStatic(ColliderEntry& e);
    void syncBodiesIn();
    void writeBodiesOut();
    void settleBodies(float dt);
    void updateTriggers();
    void deliver(Object* target, Object& other, bool enter);
    void applySettings(BodyEntry& b);
    void updateJoints();
    void wakeNeighbours(btCollisionObject& object);
    void buildJoint(JointEntry& j);
    void dropJoint(JointEntry& j);

    Scene& scene_;
    std::unique_ptr<WorldParts> parts_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::map<std::uint64_t, std::unique_ptr<ColliderEntry>> colliders_;
    std::map<std::uint64_t, std::unique_ptr<BodyEntry>> bodies_;
    std::map<std::uint64_t, std::unique_ptr<JointEntry>> joints_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> triggerPairs_;
    std::uint64_t nextId_ = 1;
    std::uint64_t steps_ = 0;
    std::uint64_t syncedFrame_ = ~0ull;
    bool assignmentDirty_ = false;
};

}  // namespace engine::physics
