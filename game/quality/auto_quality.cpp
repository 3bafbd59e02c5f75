/*
 * Feeds each frame's time to the quality chooser and adjuster and forwards the on/off switch to
 * the adjuster. Both are looked up among the services at each use rather than kept. Either may be
 * absent: the commands then do nothing and the queries answer false.
 */
#include "game/quality/auto_quality.h"

#include "engine/base/clock.h"
#include "engine/core/display.h"
#include "engine/core/engine.h"
#include "services/quality/quality.h"

namespace ridgeline {

using services::quality::QualityAdjuster;
using services::quality::QualityChooser;

QualityAdjuster* AutoQuality::adjuster() const {
    return services().get<QualityAdjuster>();
}
QualityChooser* AutoQuality::chooser() const {
    return services().get<QualityChooser>();
}

void AutoQuality::start() {
    if (auto* a = adjuster()) {
        a->setTargetFrameRate(targetFrameRate);
        // When false, the adjuster keeps whatever state it already had; it is not switched off
        // here.
        if (adjustOnStart) a->enableAutoAdjust();
    }
}

void AutoQuality::update() {
    // Unscaled, so that a pause or slow motion does not distort the frame times the services judge
    // by.
    const float dt = clock().unscaledDeltaTime();
    if (auto* c = chooser()) c->sample(dt, engine().quality());
    if (auto* a = adjuster()) a->sample(dt, engine().quality());
}

void AutoQuality::enableAutoAdjust() {
    if (auto* a = adjuster()) a->enableAutoAdjust();
}
void AutoQuality::disableAutoAdjust() {
    if (auto* a = adjuster()) a->disableAutoAdjust();
}
void AutoQuality::toggleAutoAdjust() {
    if (auto* a = adjuster()) a->toggleAutoAdjust();
}
bool AutoQuality::autoAdjusting() const {
    auto* a = adjuster();
    return a && a->autoAdjusting();
}

void AutoQuality::describe(engine::Describer& d) {
    const auto& q = engine().quality();
    d.field("autoAdjusting", autoAdjusting()).field("qualityLevel", q.level);
    d.field("renderScale", q.effectiveRenderScale());
    // The 3-D view's resolution, which the resolution adjuster steps down.
    d.field("viewWidth", display().width()).field("viewHeight", display().height());
    auto* c = chooser();
    d.field("choosing", c && c->choosing());
}

}  // namespace ridgeline
