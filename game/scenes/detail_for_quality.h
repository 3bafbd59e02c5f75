#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

// Shows `target` (the scenery's finer detail: the extra grass cards) only above the Low
// quality level, following the level as the player or the auto-adjuster changes it.
class DetailForQuality : public engine::Component {
public:
    engine::ObjectRef target;
    int lowestLevel = 1;  // the first quality level that draws it
    void update() override;

private:
    int seen_ = -1;
};

}  // namespace ridgeline
