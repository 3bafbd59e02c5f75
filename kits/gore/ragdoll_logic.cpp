/*
 * Makes a ragdoll or piece match the cuts of the character it came from, by walking one table that
 * pairs the copy's objects, colliders and blood with the character's "off" flags. A fresh copy
 * does this once in start(), where hiding lost parts is enough. A pooled copy does it in
 * enabled(), where traces of its last use must be undone too. Both start the timed removal if the
 * character asks for it.
 */
#include "kits/gore/ragdoll_logic.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"

using namespace engine;

namespace gore {

namespace {

// Decides the special rules: Upper is skipped on an upper-body copy, Lower has no blood, and Extra
// gets its own pass in enabled().
enum class Kind { Limb, Upper, Lower, Extra };

// Member pointers let one loop serve every part; a new part needs a row here to be mirrored at
// all.
struct CopyPart {
    Kind kind;
    ObjectList RagdollLogic::*objects;
    ColliderList RagdollLogic::*colliders;  // nullptr: the hands have none
    ObjectRef RagdollLogic::*blood;         // nullptr: the lower body has none
    bool CharacterSetup::*off;
};

using R = RagdollLogic;
using C = CharacterSetup;
// In the order the copy mirrors them.
const CopyPart parts[] = {
    {Kind::Limb, &R::head, &R::headColliders, &R::headBlood, &C::headOff},
    {Kind::Limb, &R::rightHand, nullptr, &R::rightHandBlood, &C::rightHandOff},
    {Kind::Limb, &R::leftHand, nullptr, &R::leftHandBlood, &C::leftHandOff},
    {Kind::Limb, &R::rightLeg, &R::rightLegColliders, &R::rightLegBlood, &C::rightLegOff},
    {Kind::Limb, &R::leftLeg, &R::leftLegColliders, &R::leftLegBlood, &C::leftLegOff},
    {Kind::Limb, &R::rightUpperArm, &R::rightUpperArmColliders, &R::rightUpperBlood, &C::rightUpperOff},
    {Kind::Limb, &R::leftUpperArm, &R::leftUpperArmColliders, &R::leftUpperBlood, &C::leftUpperOff},
    {Kind::Limb, &R::rightForArm, &R::rightForArmColliders, &R::rightForArmBlood, &C::rightForArmOff},
    {Kind::Limb, &R::leftForArm, &R::leftForArmColliders, &R::leftForArmBlood, &C::leftForArmOff},
    {Kind::Upper, &R::upperBody, &R::upperBodyColliders, &R::upperBodyBlood, &C::upperBodyOff},
    {Kind::Lower, &R::lowerBody, &R::lowerBodyColliders, nullptr, &C::lowerBodyOff},
    {Kind::Extra, &R::extra1, &R::extra1Colliders, &R::extra1Blood, &C::extra1Off},
    {Kind::Extra, &R::extra2, &R::extra2Colliders, &R::extra2Blood, &C::extra2Off},
    {Kind::Extra, &R::extra3, &R::extra3Colliders, &R::extra3Blood, &C::extra3Off},
    {Kind::Extra, &R::extra4, &R::extra4Colliders, &R::extra4Blood, &C::extra4Off},
};

// Blood shows at the cut nearest the body on each side: a hand's stump bleeds only while
// the forearm and upper arm on that side are still there.
bool bloodShown(const CopyPart& p, const CharacterSetup& c, bool isUpperBody) {
    // With the right hand and forearm both off but the upper arm still on, the hand's row gives
    // false and the forearm's true, so only the forearm stump bleeds.
    if (!(c.*p.off)) return false;
    if (p.off == &C::rightHandOff) return !c.rightForArmOff && !c.rightUpperOff;
    if (p.off == &C::leftHandOff) return !c.leftForArmOff && !c.leftUpperOff;
    if (p.off == &C::rightForArmOff) return !c.rightUpperOff;
    if (p.off == &C::leftForArmOff) return !c.leftUpperOff;
    if (p.kind == Kind::Upper) return !isUpperBody;
    return p.kind != Kind::Lower;
}

void showAll(const ObjectList& list, bool show) {
    for (const auto& o : list) engine::setActive(o, show);
}

void enableAll(const ColliderList* list, bool enable) {
    // Null for the hands, which have no collider list.
    if (!list) return;
    for (const auto& c : *list)
        if (auto* collider = c.get()) collider->setEnabled(enable);
}

}  // namespace

void RagdollLogic::start() {
    CharacterSetup* c = parent.get();
    if (!c) return;  // placed by hand without a character: nothing to mirror or time
    // Done before the pooling test, so pooled copies get legOff as well.
    if (c->rightLegOff || c->leftLegOff) legOff = true;
    // Pooled copies are mirrored and timed by enabled() instead.
    if (usePooling) return;
    // The flag keeps a removal that is already under way from being started twice.
    if (c->destroyRagdolls && !removalStarted_) {
        removalStarted_ = true;
        startRoutine(DestroyRagdolls());
    }
    mirrorLostParts();
}

// Only hides parts and never shows them again, so it counts on a copy that is still whole. Solo
// meshes are left as they are.
void RagdollLogic::mirrorLostParts() {
    CharacterSetup* c = parent.get();
    if (!c || usePooling || isSoloMesh) return;
    for (const auto& p : parts) {
        if (!(c->*p.off)) continue;
        const ObjectList& list = this->*p.objects;
        const ColliderList* colliders = p.colliders ? &(this->*p.colliders) : nullptr;
        if (p.kind == Kind::Upper && isUpperBody) continue;
        // A part this copy doesn't have gets no blood and no collider change either.
        if (list.empty()) continue;
        showAll(list, false);
        if (p.blood && bloodShown(p, *c, isUpperBody)) engine::setActive(this->*p.blood, true);
        // On an upper-body copy only the lower body's colliders go off here; those of its lost
        // limbs keep their state.
        if (p.kind == Kind::Upper || p.kind == Kind::Lower || !isUpperBody) enableAll(colliders, false);
    }
}

void RagdollLogic::enabled() {
    if (!usePooling) return;
    CharacterSetup* c = parent.get();
    if (!c) return;
    if (!isSoloMesh) {
        for (const auto& p : parts) {
            // Left to the second loop, which also runs for solo meshes.
            if (p.kind == Kind::Extra) continue;
            if (p.kind == Kind::Upper && isUpperBody) continue;
            const bool lost = c->*p.off;
            const ObjectList& list = this->*p.objects;
            const ColliderList* colliders = p.colliders ? &(this->*p.colliders) : nullptr;
            if (p.kind == Kind::Lower) {
                if (lost) {
                    showAll(list, false);
                    enableAll(colliders, false);
                }
                continue;
            }
            const bool touchColliders = !isUpperBody || p.kind == Kind::Upper;
            // Sets the part both ways, since an earlier use may have hidden what this character
            // still has.
            showAll(list, !lost);
            // Also switches off blood left from an earlier use when the part is present or a cut
            // nearer the body takes over.
            if (p.blood) engine::setActive(this->*p.blood, lost && bloodShown(p, *c, isUpperBody));
            if (touchColliders) enableAll(colliders, !lost);
        }
    }
    for (const auto& p : parts) {
        if (p.kind != Kind::Extra || !(c->*p.off)) continue;
        showAll(this->*p.objects, false);
        // Blood and colliders are used without a null test, so every Extra row in the table must
        // name both.
        engine::setActive(this->*p.blood, true);
        if (!isUpperBody) enableAll(&(this->*p.colliders), false);
    }
    // Removal destroys a pooled copy as well; GorePool::equip() then finds the slot empty and
    // makes a new one.
    if (c->destroyRagdolls) {
        removalStarted_ = true;
        startRoutine(DestroyRagdolls());
    }
}

// The stay is held in a local across the wait, so the character may vanish meanwhile. Without a
// parent at the start it is 15 seconds.
Routine RagdollLogic::DestroyRagdolls() {
    // Read now: the character is usually gone before its ragdoll.
    const float stay = parent ? parent->bodyStayTime : 15.0f;
    co_await WaitSeconds{stay};
    scene().destroy(object(), 0.01f);
}

void RagdollLogic::describe(Describer& d) {
    d.field(ENGINE_NAMED(parent))
        .field(ENGINE_NAMED(usePooling))
        .field(ENGINE_NAMED(isUpperBody))
        .field(ENGINE_NAMED(isSoloMesh))
        .field(ENGINE_NAMED(legOff));
}

}  // namespace gore
