#pragma once
// The ragdoll and severed pieces a character leaves behind. A copy made when the
// character died or lost a part looks as the character did then: the parts it had already
// lost are hidden, blood shows at the outermost cut on each side, and the copy goes away
// after the character's bodyStayTime.
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/gore/character_setup.h"

namespace gore {

class RagdollLogic : public engine::Component {
public:
    engine::Ref<CharacterSetup> parent;  // weak: the character may be gone before the copy
    bool usePooling = false;
    bool isUpperBody = false;
    bool isSoloMesh = false;
    bool legOff = false;

    ObjectList head, rightHand, leftHand, rightLeg, leftLeg, rightUpperArm, leftUpperArm, rightForArm,
        leftForArm, upperBody, lowerBody, extra1, extra2, extra3, extra4;
    ColliderList headColliders, rightLegColliders, leftLegColliders, rightUpperArmColliders,
        leftUpperArmColliders, rightForArmColliders, leftForArmColliders, upperBodyColliders,
        lowerBodyColliders, extra1Colliders, extra2Colliders, extra3Colliders, extra4Colliders;
    engine::ObjectRef headBlood, rightHandBlood, leftHandBlood, rightLegBlood, leftLegBlood, rightUpperBlood,
        leftUpperBlood, rightForArmBlood, leftForArmBlood, upperBodyBlood, extra1Blood, extra2Blood,
        extra3Blood, extra4Blood;

    engine::Routine DestroyRagdolls();
    // Hides what the character has lost, as the start step does. The character calls it as
    // soon as it sets `parent`: a copy made during a frame starts only in the next one, after
    // that frame was drawn and after a physics step had taken in the bodies of the lost
    // parts. The start step repeats it, which changes nothing.
    void mirrorLostParts();

    void enabled() override;
    void start() override;
    void describe(engine::Describer& d) override;

private:
    bool removalStarted_ = false;
};

}  // namespace gore
