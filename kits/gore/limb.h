#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/gore/layers.h"

namespace gore {

// Marks a hittable collider object of a character and names the character's root.
class Limb : public engine::Component {
public:
    engine::ObjectRef parent;       // the root, which carries CharacterSetup
    engine::ObjectRef VPADSTarget;  // kept for scene set-ups that name one; not read

    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(parent)); }
};

// A collider object counts as a character's limb when it lies on the "Limb" layer and
// carries a Limb component; returns that component, or nullptr.
Limb* limbOf(engine::Object* object);

}  // namespace gore
