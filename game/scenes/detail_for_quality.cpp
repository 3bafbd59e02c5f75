/*
 * Compares the quality level with the last one applied on each update, and touches the scenery
 * only when they differ.
 */
#include "game/scenes/detail_for_quality.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace ridgeline {

void DetailForQuality::addStandIn(std::shared_ptr<engine::render::Mesh> mesh) {
    if (!mesh || !mesh->lod) return;
    // Read before the mesh pointer is moved away on the next line.
    const float distance = mesh->lodDistance;
    standIns_.push_back({std::move(mesh), distance});
    seen_ = -1;  // applied at the next update
}

void DetailForQuality::update() {
    const int level = engine().quality().level;
    if (level == seen_) return;
    seen_ = level;
    const bool detailed = level >= lowestLevel;
    engine::setActive(target, detailed);
    // Scales the stored distance, not the current one, so repeated changes never compound: 100
    // becomes 60, then 100 again.
    for (const StandIn& s : standIns_) s.mesh->lodDistance = s.distance * (detailed ? 1.0f : lowStandInScale);
}

}  // namespace ridgeline
