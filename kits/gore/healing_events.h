#pragma once
#include "engine/core/component.h"

namespace gore {

// Sends a healing request to every healing handler (IHealingEventHandler) on the target.
class HealingEvents : public engine::Component {
public:
    void HealTotal(float amount, engine::Object* target);
    void HealAllLimbs(float amount, engine::Object* target);
    void HealSpecificLimb(float amount, int limbID, engine::Object* target);
};

}  // namespace gore
