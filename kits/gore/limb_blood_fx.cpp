/*
 * Chooses the stump blood by the tag of the removed object, not by the limb number. The matching
 * table row names the blood to show and up to two others to hide, which lie farther out on the
 * same arm and would otherwise bleed where nothing is left.
 */
#include "kits/gore/limb_blood_fx.h"

#include <string>

#include "engine/core/object.h"

using namespace engine;

namespace gore {

void LimbBloodFX::OnLimbDeath(int /*limbID*/, Object* /*spawnedLimb*/, Object* removedLimb,
                              Vec3 /*attackerPosition*/, Vec3 /*attackerDirection*/) {
    if (!removedLimb) return;
    const std::string& tag = removedLimb->tag();
    struct Row {
        const char* tag;
        ObjectRef LimbBloodFX::*shown;
        ObjectRef LimbBloodFX::*hidden1;
        ObjectRef LimbBloodFX::*hidden2;
    };
    using L = LimbBloodFX;
    // For example, a lost hand shows rightHandBlood; when "RightUpper" goes later, rightUpperBlood
    // comes on and the forearm and hand blood go off. Tags must match these strings exactly, and
    // an unlisted tag changes nothing.
    static const Row table[] = {
        {"Head", &L::headBlood, nullptr, nullptr},
        {"RightHand", &L::rightHandBlood, nullptr, nullptr},
        {"LeftHand", &L::leftHandBlood, nullptr, nullptr},
        {"RightForeArm", &L::rightForArmBlood, &L::rightHandBlood, nullptr},
        {"LeftForeArm", &L::leftForArmBlood, &L::leftHandBlood, nullptr},
        {"RightUpper", &L::rightUpperBlood, &L::rightForArmBlood, &L::rightHandBlood},
        {"LeftUpper", &L::leftUpperBlood, &L::leftForArmBlood, &L::leftHandBlood},
        {"RightLeg", &L::rightLegBlood, nullptr, nullptr},
        {"LeftLeg", &L::leftLegBlood, nullptr, nullptr},
        {"UpperBody", &L::upperBodyBlood, nullptr, nullptr},
        {"Extra1", &L::extra1Blood, nullptr, nullptr},
        {"Extra2", &L::extra2Blood, nullptr, nullptr},
        {"Extra3", &L::extra3Blood, nullptr, nullptr},
        {"Extra4", &L::extra4Blood, nullptr, nullptr},
    };
    for (const auto& row : table) {
        if (tag != row.tag) continue;
        Object* shown = (this->*row.shown).get();
        // Without blood set for this cut the row is dropped whole, so blood already showing
        // farther out stays on.
        if (!shown) return;
        shown->setActive(true);
        // Heads, legs, the upper body and the extras have nothing farther out to hide, so their
        // pointers are null.
        if (row.hidden1) engine::setActive(this->*row.hidden1, false);
        if (row.hidden2) engine::setActive(this->*row.hidden2, false);
        return;
    }
}

// Death needs no change here, but the interface requires the method.
void LimbBloodFX::OnDeath(Object* /*ragdoll*/) {}

void LimbBloodFX::describe(Describer& d) {
    d.field(ENGINE_NAMED(headBlood))
        .field(ENGINE_NAMED(rightHandBlood))
        .field(ENGINE_NAMED(rightForArmBlood))
        .field(ENGINE_NAMED(rightUpperBlood));
}

}  // namespace gore
