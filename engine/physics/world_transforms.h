#pragma once
// World transforms worked out once per pass over the bodies: a ragdoll's bones sit five
// deep, and each body would otherwise recompute every parent above it. Never included
// outside engine/physics.
#include <unordered_map>

#include "engine/core/object.h"

namespace engine::physics {

class WorldTransforms {
public:
    struct Entry {
        Mat4 matrix{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // The same figures, bit for bit, as Object::worldMatrix() and Object::worldRotation().
    const Entry& of(const Object& o) {
        if (auto it = known_.find(&o); it != known_.end()) return it->second;
        return known_.insert_or_assign(&o, compute(o)).first->second;
    }
    // After `o` has been moved: its own entry again. Nothing below it may have been asked
    // for since (writing parents before children keeps that true).
    const Entry& moved(const Object& o) { return known_.insert_or_assign(&o, compute(o)).first->second; }

    void reserve(std::size_t n) { known_.reserve(n); }

private:
    Entry compute(const Object& o) {
        Entry e;
        if (const Object* parent = o.parent()) {
            const Entry& p = of(*parent);  // node references survive later insertions
            e.matrix = p.matrix * o.localMatrix();
            e.rotation = p.rotation * o.local().rotation;
        } else {
            e.matrix = o.localMatrix();
            e.rotation = o.local().rotation;
        }
        return e;
    }

    std::unordered_map<const Object*, Entry> known_;
};

}  // namespace engine::physics
