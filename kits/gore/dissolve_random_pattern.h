#pragma once
#include "engine/core/component.h"

namespace gore {

// Gives the object's pattern a random offset so that neighbours do not dissolve alike.
class DissolveRandomPattern : public engine::Component {
public:
    void created() override;
};

}  // namespace gore
