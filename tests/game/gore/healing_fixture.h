#pragma once
// The healing demo's fixture: a character with the read-out and a healing sender beside it.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/gore/character_healing_ui_example.h"
#include "kits/gore/healing_events.h"
#include "kits/gore/healing_starter_script.h"
#include "tests/kits/gore/gore_fixture.h"

namespace gore_test {

// A character with a healing sender beside it and, as asked, the self-healing script and
// the read-out on the character.
struct HealingWorld : GoreWorld {
    gore::HealingEvents* sender = nullptr;
    ridgeline::CharacterHealingUIExample* readout = nullptr;
    std::vector<engine::Ref<engine::ui::Text>> texts;

    explicit HealingWorld(bool starter, bool withReadout) {
        if (starter) character->addComponent<gore::HealingStarterScript>();
        if (withReadout) {
            readout = &character->addComponent<ridgeline::CharacterHealingUIExample>();
            for (auto* field :
                 {&readout->totalHealth, &readout->headHealth, &readout->rightArmHealth,
                  &readout->leftArmHealth, &readout->rightLegHealth, &readout->leftLegHealth,
                  &readout->accuracyAMT, &readout->speedAMT, &readout->meleeDamageAMT, &readout->focusAMT}) {
                engine::Object& o = scene().createObject("Text");
                *field = &o.addComponent<engine::ui::Text>();
            }
        }
        sender = &scene().createObject("Healer").addComponent<gore::HealingEvents>();
        world.frame();
    }
    std::string text(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : "(none)"; }
};

}  // namespace gore_test
