#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace gore {

// Keeps a visible mesh on its bone: the meshes live under the character's `renderers`,
// apart from the bones under `skeleton`, and follow them after every update.
class BoneFollower : public engine::Component {
public:
    engine::ObjectRef bone;
    void lateUpdate() override;
};

}  // namespace gore
