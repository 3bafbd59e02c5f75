#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

// Keeps `target` hidden while `source` is shown, and shows it again once `source` goes
// away (the mini-map under the cut scene's letterbox).
class HideWhile : public engine::Component {
public:
    engine::ObjectRef source, target;
    void lateUpdate() override;

private:
    bool hiding_ = false;
};

}  // namespace ridgeline
