#pragma once
// Healing raises a character's health values and nothing else: cut parts stay cut and the
// dead stay dead. HealingEvents sends a request to every healing handler on a character
// object, and each handler applies it itself (two handlers on one object heal twice).
//
// Two limb numberings meet here: AddLimbHealthSelective numbers limbs by their health
// fields (healing_limb), which from 9 on differs from the damage numbering (limb_id).
#include "kits/gore/character_setup.h"

namespace gore {

namespace healing_limb {
inline constexpr int head = 0, rightHand = 1, leftHand = 2, rightLeg = 3, leftLeg = 4, rightUpperArm = 5,
                     leftUpperArm = 6, rightForArm = 7, leftForArm = 8, extra1 = 9, extra2 = 10, extra3 = 11,
                     extra4 = 12;
}

// How both healing handlers apply a request to a character.
void addHealth(CharacterSetup& setup, float amount);
void addLimbHealth(CharacterSetup& setup, float amount);
void addLimbHealthSelective(CharacterSetup& setup, float amount, int healingLimbID);

}  // namespace gore
