/*
 * Wraps each request in a small function that sendEvent runs on the target's healing handlers;
 * nothing is healed here, and a null target makes the request a no-op.
 */
#include "kits/gore/healing_events.h"

#include "engine/core/events.h"
#include "engine/core/object.h"
#include "kits/gore/gore_events.h"

using namespace engine;

namespace gore {

void HealingEvents::HealTotal(float amount, Object* target) {
    if (target)
        sendEvent<IHealingEventHandler>(*target, [amount](IHealingEventHandler& h) { h.AddHealth(amount); });
}

void HealingEvents::HealAllLimbs(float amount, Object* target) {
    if (target)
        sendEvent<IHealingEventHandler>(*target,
                                        [amount](IHealingEventHandler& h) { h.AddLimbHealth(amount); });
}

// The limb number is passed on unchanged, in the healing_limb numbering and not the damage one.
void HealingEvents::HealSpecificLimb(float amount, int limbID, Object* target) {
    if (target)
        sendEvent<IHealingEventHandler>(
            *target, [amount, limbID](IHealingEventHandler& h) { h.AddLimbHealthSelective(amount, limbID); });
}

}  // namespace gore
