#pragma once
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// The share button: hands the game's link to the system's share dialog (on a desktop, the
// clipboard, with a short note saying so).
class ShareNetwork : public engine::Component {
public:
    std::string link;
    std::string subject;           // kept with the link in the scene, but not sent
    engine::ObjectRef copiedNote;  // "Link copied", shown for a moment after a copy
    float noteSeconds = 2.0f;

    void shareText();
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(link)).field(ENGINE_NAMED(subject)).field(ENGINE_NAMED(copiedNote));
    }

private:
    engine::Routine hideNoteLater();
    engine::RoutineId noteRoutine_ = 0;
};

}  // namespace ridgeline
