#pragma once
#include <cstdint>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine::physics {

class PhysicsWorld;
struct BodyEntry;

enum class ForceMode {
    Force,           // mass * distance / s^2, applied over one fixed step
    Impulse,         // mass * distance / s, applied at once
    Acceleration,    // like Force, ignoring mass
    VelocityChange,  // like Impulse, ignoring mass
};

// Bits of RigidBody::constraints.
namespace freeze {
inline constexpr std::uint32_t positionX = 1u << 0;
inline constexpr std::uint32_t positionY = 1u << 1;
inline constexpr std::uint32_t positionZ = 1u << 2;
inline constexpr std::uint32_t rotationX = 1u << 3;
inline constexpr std::uint32_t rotationY = 1u << 4;
inline constexpr std::uint32_t rotationZ = 1u << 5;
inline constexpr std::uint32_t position = positionX | positionY | positionZ;
inline constexpr std::uint32_t rotation = rotationX | rotationY | rotationZ;
}  // namespace freeze

// Simulated motion for its object and the colliders on it and its descendants (those
// without a body of their own). A dynamic body moves its object after every fixed step;
// a kinematic one follows its object's transform and pushes dynamic bodies aside. Moving
// the object of a dynamic body by hand teleports the body there.
//
// The fields are read at every fixed step, so they may be changed at any time.
class RigidBody : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;              // fraction of linear speed lost per second
    float angularDrag = 0.05f;      // fraction of angular speed lost per second
    std::uint32_t constraints = 0;  // freeze:: bits, world axes
    // Below both speeds (m/s, rad/s, averaged over a quarter of a second) for a second, a
    // body (with everything jointed or resting on it) goes to sleep and costs nothing until
    // something wakes it.
    float sleepSpeed = 0.8f;
    float sleepAngularSpeed = 1.0f;
    // Bodies of one non-zero group pass through each other while either of the two is within
    // its first burstGraceTime seconds in the world: the pieces of one blast start inside each
    // other (and inside the body they burst from) and would otherwise spend those moments, and
    // a lot of time, pushing each other apart.
    int burstGroup = 0;
    float burstGraceTime = 0.0f;

    ~RigidBody() override;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& w);
    // Forces and impulses given before the body has joined the world wait for it.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    Vec3 worldCentreOfMass() const;
    bool isSleeping() const;
    void wakeUp();

    void enabled() override;
    void disabled() override;
    void describe(Describer& d) override;

private:
    friend class PhysicsWorld;
    struct Pending {
        Vec3 force{0.0f}, torque{0.0f};
        Vec3 impulse{0.0f}, angularImpulse{0.0f};
        bool hasVelocity = false, hasAngularVelocity = false;
        Vec3 velocity{0.0f}, angularVelocity{0.0f};
        bool any() const;
    };
    PhysicsWorld* world_ = nullptr;
    BodyEntry* entry_ = nullptr;
    std::uint64_t id_ = 0;
    Pending pending_;
};

}  // namespace engine::physics
