#pragma once
// An offer panel of the rewards screens: what a currency is for and how to earn it, with
// the free and the video bonus of that currency and a close button.
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

class BonusPanel : public engine::Component {
public:
    engine::ObjectRef cam;
    void start() override;
    void OnClose();
};

}  // namespace ridgeline
