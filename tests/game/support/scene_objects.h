#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace ridgeline::support {

// A bare object a behaviour switches on or off; starting it in the state the test does not
// expect is what shows the behaviour acted.
inline engine::Object& switchable(engine::Scene& s, const std::string& name, bool active = true) {
    engine::Object& o = s.createObject(name);
    o.setActive(active);
    return o;
}

}  // namespace ridgeline::support
