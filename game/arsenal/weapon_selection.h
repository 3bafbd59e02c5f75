#pragma once
#include <vector>

#include "engine/core/component.h"

namespace ridgeline {

// Keeps visible the one of ten weapon objects whose weapon number is in "Rifle".
class WeaponSelection : public engine::Component {
public:
    std::vector<engine::ObjectRef> weapons;  // entry i: weapon number i + 1
    void update() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(weapons)); }
};

}  // namespace ridgeline
