/*
 * Declares the character's set-up and live state in one component, with the damage, explosion and
 * death calls that work on them. The fields are public both for scene set-up and because the
 * damage table reaches them through member pointers, so a change of name or type must be carried
 * over there. Damage can arrive at any time, but the automatic death waits for start().
 */
#pragma once
// A humanoid that can be shot apart: one overall health and a health per limb, damage by
// the tag of the struck collider, cut limbs, explosions, a ragdoll at death and the body's
// removal afterwards. Listeners on `target` hear about every hit, lost limb, explosion and
// death (gore_events.h).
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "kits/gore/object_template.h"

namespace gore {

namespace limb_id {
// Listeners get these numbers, so they must match the damage table. The second and third extra
// limbs are 12 and 13, and 20 means a hit on no listed part.
inline constexpr int head = 0, rightHand = 1, leftHand = 2, rightLeg = 3, leftLeg = 4, rightUpper = 5,
                     leftUpper = 6, rightForeArm = 7, leftForeArm = 8, upperBody = 9, lowerBody = 10,
                     extra1 = 11, extra4 = 14, critical = 15, body = 20;
}

using ColliderList = std::vector<engine::Ref<engine::physics::Collider>>;
using ObjectList = std::vector<engine::ObjectRef>;

class CharacterSetup : public engine::Component {
public:
    std::string characterName = "Character Name";
    // Keeps the health values already set, where they would otherwise be reset to their maximums.
    bool loadPrevious = false;
    // Receives the gore events; if empty, it becomes the character's own object at the first
    // damage, explosion or death.
    engine::ObjectRef target;
    engine::ObjectRef renderers;
    engine::ObjectRef skeleton;
    // Pieces and ragdoll are then existing objects that are shown, not copies, and the character
    // is never destroyed by its own death routine.
    bool usePooling = false;
    float destroyTimer = 10.0f;
    // True from start() until an automatic death begins, so that death starts once.
    bool canSpawn = false;
    // When off, health can fall below zero and the ragdoll must be started by a caller.
    bool useAutomaticRagdoll = true;
    ObjectTemplate ragdoll;
    float ragdollWaitTime = 0.1f;
    bool destroyRagdolls = true;
    float bodyStayTime = 15.0f;

    // Overall health may go negative, while limb health stops at zero. A hit lowers both: 40
    // damage to a leg at multiplier 0.5 takes 20 from each.
    float health = 100.0f, maxHealth = 100.0f;
    float headHealth = 25.0f, maxHeadHealth = 25.0f;
    float rightHandHealth = 25.0f, maxRightHandHealth = 25.0f;
    float leftHandHealth = 25.0f, maxLeftHandHealth = 25.0f;
    float rightLegHealth = 100.0f, maxRightLegHealth = 100.0f;
    float leftLegHealth = 100.0f, maxLeftLegHealth = 100.0f;
    float rightUpperArmHealth = 50.0f, maxRightUpperArmHealth = 50.0f;
    float leftUpperArmHealth = 50.0f, maxLeftUpperArmHealth = 50.0f;
    float rightForArmHealth = 50.0f, maxRightForArmHealth = 50.0f;
    float leftForArmHealth = 50.0f, maxLeftForArmHealth = 50.0f;
    float extra1Health = 100.0f, maxExtra1Health = 100.0f;
    float extra2Health = 100.0f, maxExtra2Health = 100.0f;
    float extra3Health = 100.0f, maxExtra3Health = 100.0f;
    float extra4Health = 100.0f, maxExtra4Health = 100.0f;

    // At 10, a critical hit of 10 damage empties the default overall health.
    float criticalMultiplier = 10.0f;
    float headMultiplier = 5.0f;
    float handMultiplier = 0.3f;
    float armMultiplier = 0.5f;
    float legMultiplier = 0.5f;
    float bodyMultiplier = 1.0f;
    float extra1Multiplier = 1.0f, extra2Multiplier = 1.0f, extra3Multiplier = 1.0f, extra4Multiplier = 1.0f;

    // Lets the character's own bones fall, in which case the ragdoll template is not used.
    bool advancedRagdoll = false;
    // With these off, limb health still drops but nothing is cut.
    bool useHeadDismember = false;
    bool useBodyDismember = false;
    bool useExplosion = false;  // kept for scene set-ups; not read here
    // The lowest weapon type that can cut the part: at 2, type 1 only wounds while 2 and above
    // sever.
    int weaponTypeForHead = 0;
    int weaponTypeForLimbs = 0;
    int weaponTypeForBody = 0;

    // What is hidden when a part is cut; a part with an empty list cannot be cut.
    ObjectList head, rightHands, leftHands, rightLegs, leftLegs, rightUpperArm, leftUpperArm, rightForArm,
        leftForArm, upperBody, lowerBody, extra1, extra2, extra3, extra4;
    engine::ObjectRef rEye, lEye;  // kept for scene set-ups; not read here
    ColliderList headColliders, rightHandColliders, leftHandColliders, rightLegColliders, leftLegColliders,
        rightUpperArmColliders, leftUpperArmColliders, rightForArmColliders, leftForArmColliders,
        upperBodyColliders, lowerBodyColliders, extra1Colliders, extra2Colliders, extra3Colliders,
        extra4Colliders;

    bool headOff = false, rightUpperOff = false, leftUpperOff = false, leftLegOff = false,
         rightLegOff = false, rightForArmOff = false, leftForArmOff = false, rightHandOff = false,
         leftHandOff = false, upperBodyOff = false, lowerBodyOff = false, extra1Off = false,
         extra2Off = false, extra3Off = false, extra4Off = false;

    ObjectTemplate headModel, rightHandModel, leftHandModel, rightLegModel, leftLegModel, rightUpperArmModel,
        leftUpperArmModel, rightForArmModel, leftForArmModel, upperBodyModel, extra1Model, extra2Model,
        extra3Model, extra4Model;
    std::vector<ObjectTemplate> explosionParts;

    // The last hit's damage after its multiplier.
    float damageAMT = 0.0f;
    int limbID = 0;

    void ApplyDamage(float damage, engine::Object* hitobj, int weaponType, engine::Vec3 attackDirection,
                     engine::Vec3 attackerPosition);
    void ExplodeBody(engine::Vec3 position, engine::Vec3 direction);
    // A routine, so it must be handed to startRoutine to run.
    engine::Routine RagdollDeath(engine::Vec3 position, engine::Vec3 direction);
    void SpawnBodyPart(int limbID, const ObjectTemplate& bodyPart, engine::Vec3 attackPosition,
                       engine::Vec3 attackDirection, engine::Object* hitObj);
    // Bones are matched by name, so both hierarchies need the same names and nesting.
    static void CopyOriginalTransforms(engine::Object& original, engine::Object& spawned);
    engine::Routine DestroyMainObject();

    void created() override;
    void enabled() override;
    void start() override;
    void describe(engine::Describer& d) override;

    // Every current health back to its maximum (overall and the thirteen limbs).
    void resetHealth();
    // True from the fatal hit or explosion on, before the ragdoll appears.
    bool isDeathStarted() const { return deathStarted_; }

private:
    void ensureTarget();
    void cutPart(int limbID, const ObjectList& objects, const ColliderList& colliders, bool& offFlag,
                 const ObjectTemplate& model, engine::Object* hitobj, engine::Vec3 attackDirection,
                 engine::Vec3 attackerPosition);
    bool deathStarted_ = false;
};

}  // namespace gore
