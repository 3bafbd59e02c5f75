#pragma once
#include "engine/core/component.h"

namespace services::quality {
class QualityAdjuster;
class QualityChooser;
}  // namespace services::quality

namespace ridgeline {

// The scene's handle on the quality packages: feeds them the frame times and carries the
// auto-adjuster's on/off switch that the remote switch and the fly-over camera use.
class AutoQuality : public engine::Component {
public:
    float targetFrameRate = 30.0f;
    bool adjustOnStart = false;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

    void enableAutoAdjust();
    void disableAutoAdjust();
    void toggleAutoAdjust();
    bool autoAdjusting() const;

    services::quality::QualityAdjuster* adjuster() const;
    services::quality::QualityChooser* chooser() const;
};

}  // namespace ridgeline
