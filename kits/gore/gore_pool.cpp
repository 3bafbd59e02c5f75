/*
 * Builds its characters once, in created(), and leaves them inactive; being inactive is what marks
 * one as idle, so Take() and available() need no other bookkeeping. Take() fills the missing
 * ragdoll and piece copies, undoes the damage, then places and activates the character. GiveBack()
 * deactivates the copies and the character, which makes it idle again.
 */
#include "kits/gore/gore_pool.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "kits/gore/gore_character.h"
#include "kits/gore/ragdoll_logic.h"

using namespace engine;

namespace gore {

namespace {

using C = CharacterSetup;
// equip() fills these slots and GiveBack() hides them from the same list, so a model missing here
// is neither copied in ahead of time nor put away.
ObjectTemplate C::*const pooledSlots[] = {
    &C::ragdoll,          &C::headModel,       &C::rightHandModel,     &C::leftHandModel,
    &C::rightLegModel,    &C::leftLegModel,    &C::rightUpperArmModel, &C::leftUpperArmModel,
    &C::rightForArmModel, &C::leftForArmModel, &C::upperBodyModel,
};

// Everything a fight changed on the body, back as it was built.
void restoreBody(CharacterSetup& c) {
    Object& root = c.object();
    engine::setActive(c.renderers, true);
    engine::setActive(c.skeleton, true);
    for (auto* list : {&c.head, &c.rightHands, &c.leftHands, &c.rightLegs, &c.leftLegs, &c.rightUpperArm,
                       &c.leftUpperArm, &c.rightForArm, &c.leftForArm, &c.upperBody, &c.lowerBody})
        for (auto& o : *list) engine::setActive(o, true);
    // Colliders and bodies are gathered over the whole hierarchy, so a part added to the character
    // is restored without being listed here.
    std::vector<physics::Collider*> colliders;
    root.getComponentsInChildren(colliders, true);
    for (auto* col : colliders) col->setEnabled(true);
    std::vector<physics::RigidBody*> bodies;
    root.getComponentsInChildren(bodies, true);
    for (auto* b : bodies) {
        b->isKinematic = true;
        b->useGravity = true;
        b->constraints = 0;
    }
    // Set again on each take, so that a character which has already spawned its remains can do so
    // once more.
    c.canSpawn = true;
}

}  // namespace

void GorePool::created() {
    for (int i = 0; i < size; ++i) {
        GoreCharacterOptions options;
        options.name = "PooledZombie" + std::to_string(i + 1);
        options.usePooling = true;
        options.withExplosion = false;
        Object& root = buildGoreCharacter(scene(), options);
        auto* setup = root.getComponent<CharacterSetup>();
        root.setActive(false);  // its ragdoll and pieces are made when it is first taken
        characters_.emplace_back(setup);
    }
}

// Gives the character a pooled ragdoll and pieces where it lacks them (a pooled copy that
// removed itself after its stay is made again).
void GorePool::equip(CharacterSetup& c) {
    for (auto slot : pooledSlots) {
        ObjectTemplate& t = c.*slot;
        // A slot that still holds its copy is reused, and one without a path has nothing to copy.
        // Only the rest get a new object.
        if (t.object || t.path.empty()) continue;
        Object* copy = t.instantiate(scene(), c.object().worldPosition(), c.object().worldRotation());
        if (!copy) continue;
        if (auto* logic = copy->getComponent<RagdollLogic>()) {
            // RagdollLogic::enabled() returns at once unless usePooling is set and the parent is
            // there, so both must be in place before the copy is switched on.
            logic->usePooling = true;
            logic->parent = &c;
        }
        copy->setActive(false);
        t.object = copy;
    }
}

CharacterSetup* GorePool::Take(Vec3 position, Quat rotation) {
    for (auto& ref : characters_) {
        CharacterSetup* c = ref.get();
        // A character that has been destroyed leaves an empty reference; it is passed over and not
        // replaced, so the pool can shrink below size.
        if (!c || c->object().activeSelf()) continue;
        equip(*c);
        restoreBody(*c);
        c->object().local().position = position;
        c->object().local().rotation = rotation;
        c->object().setActive(true);  // CharacterSetup resets health and cuts on enable
        return c;
    }
    return nullptr;
}

void GorePool::GiveBack(CharacterSetup& c) {
    for (auto slot : pooledSlots) engine::setActive((c.*slot).object, false);
    c.object().setActive(false);
}

int GorePool::available() const {
    int n = 0;
    for (auto& ref : characters_)
        if (auto* c = ref.get(); c && !c->object().activeSelf()) ++n;
    return n;
}

}  // namespace gore
