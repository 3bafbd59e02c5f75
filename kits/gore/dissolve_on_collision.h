#pragma once
#include <string>

#include "engine/base/handle.h"
#include "kits/gore/dissolve.h"

namespace gore {

// Something entering the trigger dissolves; the dissolver goes when it is gone.
class DissolveOnCollision : public DissolveTrigger {
public:
    bool checkForTag = false;
    std::string objectTag;
    engine::ObjectRef collidedObject;  // weak: what entered may be destroyed before the sweep ends
    bool collided = false;

    void triggerEnter(engine::Object& other) override;
    void update() override;
    void describe(engine::Describer& d) override;
};

}  // namespace gore
