#pragma once
// A small pool of gore characters for scenes that reuse them instead of making new ones.
// Each pooled character comes with its own ragdoll and severed pieces as scene objects,
// made once and kept out of sight. Take() brings a character into play as good as new;
// GiveBack() puts it and whatever it left behind away again.
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "kits/gore/character_setup.h"

namespace gore {

class GorePool : public engine::Component {
public:
    int size = 3;

    // An idle character placed at `position`, or nullptr when all are in play.
    CharacterSetup* Take(engine::Vec3 position, engine::Quat rotation);
    void GiveBack(CharacterSetup& character);
    int available() const;
    const std::vector<engine::Ref<CharacterSetup>>& characters() const { return characters_; }

    void created() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(size)).field("available", available());
    }

private:
    void equip(CharacterSetup& character);
    std::vector<engine::Ref<CharacterSetup>> characters_;
};

}  // namespace gore
