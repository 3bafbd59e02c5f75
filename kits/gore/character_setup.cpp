/*
 * Turns hits into lost health, severed parts and a death that ends in a ragdoll. The struck
 * object's tag picks a row in a table of member pointers, and ApplyDamage works through that row
 * on the character's own fields. Spawned pieces and ragdolls take their pose bone by bone from the
 * character, matched by name. Lost-part flags go up before a piece is spawned, because a copy with
 * RagdollLogic mirrors them. Death runs as a routine: a wait, the change to a ragdoll, then a
 * timed removal unless the character is pooled.
 */
#include "kits/gore/character_setup.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/core/events.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/rigid_body.h"
#include "kits/gore/gore_events.h"
#include "kits/gore/gore_state.h"
#include "kits/gore/ragdoll_logic.h"

using namespace engine;

namespace gore {

namespace {

// One row of the damage table: a tag, its limb number and where its numbers live.
struct LimbRow {
    const char* tag;
    int id;
    // Pointers to members let one piece of code serve each limb of whichever character is hit.
    float CharacterSetup::*multiplier;
    float CharacterSetup::*health;  // nullptr: no limb health of its own
    // From here down the pointers are null in the rows without limb health, except UpperBody, so
    // ApplyDamage must test health before it follows them.
    bool CharacterSetup::*gate;
    int CharacterSetup::*threshold;
    ObjectList CharacterSetup::*objects;
    ColliderList CharacterSetup::*colliders;
    bool CharacterSetup::*off;
    ObjectTemplate CharacterSetup::*model;
};

using C = CharacterSetup;
// The numbers must agree with limb_id, since listeners receive them. Both hands share one
// multiplier, both legs another, and upper arms and forearms a third.
const LimbRow rows[] = {
    {"Head", 0, &C::headMultiplier, &C::headHealth, &C::useHeadDismember, &C::weaponTypeForHead, &C::head,
     &C::headColliders, &C::headOff, &C::headModel},
    {"RightHand", 1, &C::handMultiplier, &C::rightHandHealth, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::rightHands, &C::rightHandColliders, &C::rightHandOff, &C::rightHandModel},
    {"LeftHand", 2, &C::handMultiplier, &C::leftHandHealth, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::leftHands, &C::leftHandColliders, &C::leftHandOff, &C::leftHandModel},
    {"RightLeg", 3, &C::legMultiplier, &C::rightLegHealth, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::rightLegs, &C::rightLegColliders, &C::rightLegOff, &C::rightLegModel},
    {"LeftLeg", 4, &C::legMultiplier, &C::leftLegHealth, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::leftLegs, &C::leftLegColliders, &C::leftLegOff, &C::leftLegModel},
    {"RightUpper", 5, &C::armMultiplier, &C::rightUpperArmHealth, &C::useBodyDismember,
     &C::weaponTypeForLimbs, &C::rightUpperArm, &C::rightUpperArmColliders, &C::rightUpperOff,
     &C::rightUpperArmModel},
    {"LeftUpper", 6, &C::armMultiplier, &C::leftUpperArmHealth, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::leftUpperArm, &C::leftUpperArmColliders, &C::leftUpperOff, &C::leftUpperArmModel},
    {"RightForeArm", 7, &C::armMultiplier, &C::rightForArmHealth, &C::useBodyDismember,
     &C::weaponTypeForLimbs, &C::rightForArm, &C::rightForArmColliders, &C::rightForArmOff,
     &C::rightForArmModel},
    {"LeftForeArm", 8, &C::armMultiplier, &C::leftForArmHealth, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::leftForArm, &C::leftForArmColliders, &C::leftForArmOff, &C::leftForArmModel},
    {"UpperBody", 9, &C::bodyMultiplier, nullptr, &C::useBodyDismember, &C::weaponTypeForBody, &C::upperBody,
     &C::upperBodyColliders, &C::upperBodyOff, &C::upperBodyModel},
    {"LowerBody", 10, &C::bodyMultiplier, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Extra1", 11, &C::extra1Multiplier, &C::extra1Health, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::extra1, &C::extra1Colliders, &C::extra1Off, &C::extra1Model},
    {"Extra2", 12, &C::extra2Multiplier, &C::extra2Health, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::extra2, &C::extra2Colliders, &C::extra2Off, &C::extra2Model},
    {"Extra3", 13, &C::extra3Multiplier, &C::extra3Health, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::extra3, &C::extra3Colliders, &C::extra3Off, &C::extra3Model},
    {"Extra4", 14, &C::extra4Multiplier, &C::extra4Health, &C::useBodyDismember, &C::weaponTypeForLimbs,
     &C::extra4, &C::extra4Colliders, &C::extra4Off, &C::extra4Model},
    {"Critical", 15, &C::criticalMultiplier, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// Stands in for a tag that matches no row, the empty tag included; such a hit costs overall health
// only.
const LimbRow bodyRow = {"",      20,     &C::bodyMultiplier, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr};

// The match is exact and case-sensitive, so "head" would count as a plain body hit. The result
// refers to a constant table and may be kept.
const LimbRow& rowFor(const std::string& tag) {
    for (const auto& r : rows)
        if (tag == r.tag) return r;
    return bodyRow;
}

bool anyListed(const ObjectList& list) {
    return !list.empty();
}

void setParentOf(Object* clone, CharacterSetup& setup) {
    if (!clone) return;
    // The parent is set before mirrorLostParts runs. A copy without RagdollLogic on its top object
    // is left as it is.
    if (auto* logic = clone->getComponent<RagdollLogic>()) {
        logic->parent = &setup;
        logic->mirrorLostParts();
    }
}

}  // namespace

void CharacterSetup::resetHealth() {
    health = maxHealth;
    headHealth = maxHeadHealth;
    rightHandHealth = maxRightHandHealth;
    leftHandHealth = maxLeftHandHealth;
    rightLegHealth = maxRightLegHealth;
    leftLegHealth = maxLeftLegHealth;
    rightUpperArmHealth = maxRightUpperArmHealth;
    leftUpperArmHealth = maxLeftUpperArmHealth;
    rightForArmHealth = maxRightForArmHealth;
    leftForArmHealth = maxLeftForArmHealth;
    extra1Health = maxExtra1Health;
    extra2Health = maxExtra2Health;
    extra3Health = maxExtra3Health;
    extra4Health = maxExtra4Health;
}

// A pooled character is reset in enabled() instead, and with loadPrevious the health values
// already in the fields stand.
void CharacterSetup::created() {
    if (!loadPrevious && !usePooling) resetHealth();
}

// A pooled character comes back by being enabled again, so the health, lost parts and death of its
// last use must be wiped here.
void CharacterSetup::enabled() {
    if (!usePooling || loadPrevious) return;
    resetHealth();
    headOff = rightUpperOff = leftUpperOff = leftLegOff = rightLegOff = rightForArmOff = leftForArmOff =
        rightHandOff = leftHandOff = upperBodyOff = lowerBodyOff = extra1Off = extra2Off = extra3Off =
            extra4Off = false;
    deathStarted_ = false;
}

// Until this has run, a hit can empty the health but cannot start the automatic ragdoll.
void CharacterSetup::start() {
    canSpawn = true;
}

void CharacterSetup::ensureTarget() {
    if (!target) target = &object();
}

// Damage is scaled by the struck part and taken from both the limb and the overall health. With
// the default numbers, 10 damage to the head becomes 50: head health goes from 25 to 0 and overall
// health from 100 to 50, so the head may come off while the character lives on.
void CharacterSetup::ApplyDamage(float damage, Object* hitobj, int weaponType, Vec3 attackDirection,
                                 Vec3 attackerPosition) {
    ensureTarget();
    // No struck object gives an empty tag and so a plain body hit.
    const LimbRow& row = rowFor(hitobj ? hitobj->tag() : std::string());
    damageAMT = damage * (this->*row.multiplier);

    if (row.health) {
        float& limbHealth = this->*row.health;
        limbHealth -= damageAMT;
        if (limbHealth <= 0.0f) {
            limbHealth = 0.0f;
            // A limb at zero stays on unless it has objects to hide, its gate is open and the
            // weapon type reaches the threshold. The piece is spawned before overall health drops,
            // so an OnLimbDeath listener still reads the health from before this hit.
            if (anyListed(this->*row.objects) && this->*row.gate && weaponType >= this->*row.threshold)
                cutPart(row.id, this->*row.objects, this->*row.colliders, this->*row.off, this->*row.model,
                        hitobj, attackDirection, attackerPosition);
        }
    } else if (row.id == limb_id::upperBody) {
        // The upper body has no health of its own: only the hit that empties the overall
        // health takes it off.
        if (health - damageAMT <= 0.0f && anyListed(upperBody) && useBodyDismember &&
            weaponType >= weaponTypeForBody)
            cutPart(row.id, upperBody, upperBodyColliders, upperBodyOff, upperBodyModel, hitobj,
                    attackDirection, attackerPosition);
    }

    limbID = row.id;
    health -= damageAMT;  // not clamped: overkill shows how hard the last hit was

    if (Object* t = target.get()) {
        // A copy for the lambda, so listeners get this hit's number even if one of them deals more
        // damage and changes limbID.
        const int id = limbID;
        sendEvent<IGoreHitEventHandler>(*t, [id](IGoreHitEventHandler& h) { h.OnLimbHit(id); });
    }

    if (health <= 0.0f && canSpawn && useAutomaticRagdoll) {
        // Closed at once, because the routine waits before it acts and more hits may land
        // meanwhile; each would otherwise start another ragdoll.
        canSpawn = false;
        // Set now and not in the routine, so that CharacterAnimator stops posing the bones during
        // the wait.
        deathStarted_ = true;
        startRoutine(RagdollDeath(attackerPosition, attackDirection));
    }
}

void CharacterSetup::cutPart(int id, const ObjectList& objects, const ColliderList& colliders, bool& offFlag,
                             const ObjectTemplate& model, Object* hitobj, Vec3 attackDirection,
                             Vec3 attackerPosition) {
    // Raised before the spawn, so that the piece sees this part as lost when it mirrors the flags.
    offFlag = true;
    // The colliders are switched off inside this loop, so callers must make sure that the object
    // list is not empty.
    for (const auto& o : objects) {
        engine::setActive(o, false);
        for (const auto& c : colliders)
            if (auto* collider = c.get()) collider->setEnabled(false);
    }
    SpawnBodyPart(id, model, attackerPosition, attackDirection, hitobj);
}

// Shows the lost part either as a pooled object already in the scene or as a new copy. Only the
// second way sends OnLimbDeath.
void CharacterSetup::SpawnBodyPart(int id, const ObjectTemplate& bodyPart, Vec3 attackPosition,
                                   Vec3 attackDirection, Object* hitObj) {
    Object& root = object();
    if (usePooling) {
        if (Object* model = bodyPart.object.get()) {
            // Posed while still hidden, so that it does not appear in the pose of its last use.
            CopyOriginalTransforms(root, *model);
            // The pool's piece comes into view where the character lost it.
            if (!model->activeSelf()) model->setActive(true);
        }
        return;
    }
    // An empty path gives no copy; listeners are still told of the loss, with a null piece.
    Object* clone = bodyPart.path.empty()
                        ? nullptr
                        : bodyPart.instantiate(scene(), root.worldPosition(), root.worldRotation());
    setParentOf(clone, *this);
    if (Object* t = target.get()) {
        sendEvent<IGoreEventHandler>(*t, [&](IGoreEventHandler& h) {
            h.OnLimbDeath(id, clone, hitObj, attackPosition, attackDirection);
        });
    }
    // The bones are posed after the event, so a listener sees the copy at the character's root but
    // not yet in its pose.
    if (clone) CopyOriginalTransforms(root, *clone);
}

namespace {
// The rotation is carried beside the matrix because a matrix that also holds scale does not give
// it back directly.
struct WorldPose {
    Mat4 matrix;
    Quat rotation;
};

// Top-down, so that each world transform is built once from its parent's: asking every
// bone of a copy for its world transform would redo all the bones above it.
void copyPose(const Object& original, const WorldPose& originalWorld, Object& spawned,
              const WorldPose* above) {
    // What Object::setWorldPosition and setWorldRotation do, with the parent's transform known.
    const Vec3 position(originalWorld.matrix[3]);
    if (above) {
        // The world position is expressed in the parent's space: with an unrotated, unscaled
        // parent at x = 2 and the original at x = 5, the local x becomes 3. Scale is not copied.
        spawned.local().position = Vec3(glm::inverse(above->matrix) * Vec4(position, 1.0f));
        spawned.local().rotation = glm::inverse(above->rotation) * originalWorld.rotation;
    } else {
        spawned.local().position = position;
        spawned.local().rotation = originalWorld.rotation;
    }
    // Built from the values just written and the copy's own scale, so the children are measured
    // against where their parent really ends up.
    const WorldPose spawnedWorld =
        above ? WorldPose{above->matrix * spawned.localMatrix(), above->rotation * spawned.local().rotation}
              : WorldPose{spawned.localMatrix(), spawned.local().rotation};
    // A child without a namesake keeps its local transform, and nothing below it is visited.
    for (Object* child : spawned.children())
        if (Object* namesake = original.findChild(child->name()))
            copyPose(*namesake,
                     {originalWorld.matrix * namesake->localMatrix(),
                      originalWorld.rotation * namesake->local().rotation},
                     *child, &spawnedWorld);
}
}  // namespace

// The two top objects are paired whatever their names; only the levels below are matched by name.
// The copy may sit under a parent, whose transform is then taken out.
void CharacterSetup::CopyOriginalTransforms(Object& original, Object& spawned) {
    const Object* parent = spawned.parent();
    // The identity values only fill the struct when there is no parent; copyPose gets a null
    // pointer then.
    const WorldPose above{parent ? parent->worldMatrix() : Mat4(1.0f),
                          parent ? parent->worldRotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f)};
    copyPose(original, {original.worldMatrix(), original.worldRotation()}, spawned,
             parent ? &above : nullptr);
}

// Ends in one of three ways: the character's own bones go limp, a pooled ragdoll is shown, or a
// new ragdoll is made. Only the last sends OnDeath.
Routine CharacterSetup::RagdollDeath(Vec3 /*position*/, Vec3 /*direction*/) {
    ensureTarget();
    co_await WaitSeconds{ragdollWaitTime};
    Object& root = object();
    auto* rootBody = root.getComponent<physics::RigidBody>();
    auto* rootCollider = root.getComponent<physics::Collider>();

    if (advancedRagdoll) {
        std::vector<physics::Collider*> colliders;
        root.getComponentsInChildren(colliders);
        for (auto* c : colliders) {
            auto* body = c->object().getComponent<physics::RigidBody>();
            if (!body) continue;
            if (c->isEnabled()) {
                if (c->isTrigger) {
                    // Hit zones that were triggers must turn solid, or the limp body would fall
                    // through the ground.
                    c->isTrigger = false;
                    c->refresh();
                }
                body->isKinematic = false;
            } else {
                // A disabled collider is what cutPart leaves behind. Its body goes along with the
                // rest but without gravity, since no collider would stop its fall.
                body->isKinematic = false;
                body->useGravity = false;
            }
        }
        // Done after the loop, so that the root ends up kinematic even if the loop released it.
        if (rootBody) rootBody->isKinematic = true;
        if (rootCollider) rootCollider->setEnabled(false);
        if (!usePooling) startRoutine(DestroyMainObject());
        // Leaves before the hiding below, because here the character's own meshes are the ragdoll.
        co_return;
    }

    if (usePooling) {
        if (Object* pooled = ragdoll.object.get()) {
            CopyOriginalTransforms(root, *pooled);
            if (!pooled->activeSelf()) pooled->setActive(true);
        }
    } else if (!ragdoll.path.empty()) {
        // The character's own body and collider go first, as the ragdoll appears in the same place
        // and would collide with them.
        if (rootBody) scene().destroy(*rootBody);
        if (rootCollider) rootCollider->setEnabled(false);
        Object* clone = ragdoll.instantiate(scene(), root.worldPosition(), root.worldRotation());
        setParentOf(clone, *this);
        if (Object* t = target.get())
            sendEvent<IGoreEventHandler>(*t, [clone](IGoreEventHandler& h) { h.OnDeath(clone); });
        if (clone) CopyOriginalTransforms(root, *clone);
        startRoutine(DestroyMainObject());
    }
    // The ragdoll now stands in for these. With no ragdoll set, the character is simply hidden.
    engine::setActive(renderers, false);
    engine::setActive(skeleton, false);
}

// The delay passed to destroy adds to the wait, so with the default timer the object goes after
// about 10.1 seconds.
Routine CharacterSetup::DestroyMainObject() {
    co_await WaitSeconds{destroyTimer};
    scene().destroy(object(), 0.1f);
}

void CharacterSetup::ExplodeBody(Vec3 position, Vec3 direction) {
    ensureTarget();
    // Holds the hidden character in place until the ragdoll takes over.
    if (auto* body = object().getComponent<physics::RigidBody>())
        body->constraints = physics::freeze::position | physics::freeze::rotation;
    if (Object* t = target.get())
        sendEvent<IGoreExplosionEventHandler>(
            *t, [position, direction](IGoreExplosionEventHandler& h) { h.OnExplosion(position, direction); });
    // Must come before the parts are spawned, as setParentOf has them mirror these flags.
    headOff = rightUpperOff = leftUpperOff = leftLegOff = rightLegOff = rightForArmOff = leftForArmOff =
        rightHandOff = leftHandOff = upperBodyOff = true;
    engine::setActive(renderers, false);
    engine::setActive(skeleton, false);
    deathStarted_ = true;
    // The ragdoll follows after ragdollWaitTime, while the parts below are spawned within this
    // call.
    startRoutine(RagdollDeath(position, direction));

    Object& root = object();
    // The pieces start inside each other and inside the character's own body (whose collider
    // goes when the ragdoll comes); they fly apart on their impulses, not by pushing.
    const int burst = goreState(engine()).nextBurst();
    // The character's body shares the number with its parts, and each explosion draws its own.
    if (auto* body = root.getComponent<physics::RigidBody>()) body->burstGroup = burst;
    for (const auto& part : explosionParts) {
        Object* clone = part.instantiate(scene(), root.worldPosition(), root.worldRotation());
        if (!clone) continue;
        setParentOf(clone, *this);
        std::vector<physics::RigidBody*> bodies;
        clone->getComponentsInChildren(bodies);
        for (auto* b : bodies) {
            b->burstGroup = burst;
            b->burstGraceTime = 0.3f;
            b->addForce(Vec3(0.0f, 1.0f, 0.0f) * 10.0f, physics::ForceMode::Impulse);
            // The direction is not normalised, so its length scales the push. A level unit
            // direction and the lift above add up to an impulse of about 14.1, and the speed it
            // gives depends on each body's mass.
            b->addForce(direction * 10.0f, physics::ForceMode::Impulse);
        }
    }
}

// The list is kept by hand, so a new field shows up only once it is added here.
void CharacterSetup::describe(Describer& d) {
    d.field(ENGINE_NAMED(characterName))
        .field(ENGINE_NAMED(health))
        .field(ENGINE_NAMED(headHealth))
        .field(ENGINE_NAMED(rightHandHealth))
        .field(ENGINE_NAMED(leftHandHealth))
        .field(ENGINE_NAMED(rightLegHealth))
        .field(ENGINE_NAMED(leftLegHealth))
        .field(ENGINE_NAMED(rightUpperArmHealth))
        .field(ENGINE_NAMED(leftUpperArmHealth))
        .field(ENGINE_NAMED(rightForArmHealth))
        .field(ENGINE_NAMED(leftForArmHealth))
        .field(ENGINE_NAMED(canSpawn))
        .field(ENGINE_NAMED(headOff))
        .field(ENGINE_NAMED(rightHandOff))
        .field(ENGINE_NAMED(leftHandOff))
        .field(ENGINE_NAMED(rightUpperOff))
        .field(ENGINE_NAMED(leftUpperOff))
        .field(ENGINE_NAMED(rightForArmOff))
        .field(ENGINE_NAMED(leftForArmOff))
        .field(ENGINE_NAMED(rightLegOff))
        .field(ENGINE_NAMED(leftLegOff))
        .field(ENGINE_NAMED(upperBodyOff))
        .field(ENGINE_NAMED(lowerBodyOff))
        .field(ENGINE_NAMED(damageAMT))
        .field(ENGINE_NAMED(limbID))
        .field(ENGINE_NAMED(renderers))
        .field(ENGINE_NAMED(skeleton));
}

}  // namespace gore
