#include "game/presentation/improvised_occlusion_culling.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/layers.h"
#include "game/presentation/far_clip_hold.h"

namespace ridgeline {

std::vector<float> ImprovisedOcclusionCulling::defaultRayGridY() {
    std::vector<float> y{1.0f};
    for (int i = 60; i >= 40; --i) y.push_back(static_cast<float>(i) / 100.0f);
    y.push_back(0.0f);
    return y;
}

std::vector<float> ImprovisedOcclusionCulling::defaultRayGridX() {
    return {0.0f,  0.01f, 0.06f, 0.11f, 0.16f, 0.21f, 0.26f, 0.31f, 0.36f, 0.41f, 0.43f,
            0.45f, 0.47f, 0.48f, 0.49f, 0.50f, 0.51f, 0.52f, 0.53f, 0.55f, 0.57f, 0.59f,
            0.64f, 0.69f, 0.74f, 0.79f, 0.84f, 0.89f, 0.94f, 0.99f, 1.0f};
}

void ImprovisedOcclusionCulling::start() {
    camera_ = object().getComponent<engine::render::Camera>();
    auto* camera = camera_.get();
    if (!camera) return;
    setFarPlane(*camera, static_cast<float>(defaultFarPlane));
    startRoutine(AdjustFarPlane());
}

void ImprovisedOcclusionCulling::setFarPlane(engine::render::Camera& camera, float distance) const {
    // Whatever the settings say, the far plane stays beyond the near one.
    camera.farClip = std::max(distance, camera.nearClip + 0.01f);
}

namespace {
// Only what is drawn can hide anything: a collider counts when its object or one below it
// (a tree's trunk and crown, a soldier's parts) renders a mesh, so invisible walls such as
// the arena's bounds never pull the far plane in front of the hills behind them.
bool drawn(const engine::Object& object) {
    if (!object.activeInHierarchy()) return false;
    if (auto* r = object.getComponent<engine::render::MeshRenderer>(); r && r->isEnabled()) return true;
    for (const engine::Object* child : object.children())
        if (drawn(*child)) return true;
    return false;
}

bool drawnCollider(const engine::physics::Collider& collider) {
    return drawn(collider.object());
}
}  // namespace

int ImprovisedOcclusionCulling::CastOcclusionRay(float graphX, float graphY) {
    auto* camera = camera_.get();
    if (!camera) return maxDistance;
    ++raysCast_;
    // The grid counts heights from the bottom; the engine's viewport from the top.
    const engine::render::Ray ray = camera->viewportPointToRay({graphX, 1.0f - graphY});
    engine::physics::QueryFilter filter;
    filter.layers = engine::physics::allLayers & ~engine::physics::layerBit(layers::ignoreRaycast);
    // The camera's own rig (the player's body around it) hides nothing from it.
    const engine::Object* rig = &object();
    while (rig->parent()) rig = rig->parent();
    filter.ignore = rig;
    filter.accept = &drawnCollider;
    engine::physics::RaycastHit hit;
    // Every hit at maxDistance or beyond reports maxDistance, exactly as a miss does, so the
    // ray need go no farther: an unlimited ray gives the same answers at many times the cost.
    const float reach = static_cast<float>(std::max(maxDistance, 1)) + 1.0f;
    if (!engine::physics::PhysicsWorld::of(scene()).raycast(ray.origin, ray.direction, reach, hit, filter))
        return maxDistance;
    if (hit.distance < static_cast<float>(maxDistance))
        return farPlaneBuffer + static_cast<int>(hit.distance);
    return maxDistance;
}

engine::Routine ImprovisedOcclusionCulling::AdjustFarPlane() {
    for (;;) {
        if (FarClipHold::holds(object())) {
            co_await engine::NextFrame{};
            continue;
        }
        auto* camera = camera_.get();
        if (!camera) co_return;
        const int threshold = farPlaneBuffer + static_cast<int>(camera->farClip);
        int distance = minDistance;
        bool extend = false;
        for (std::size_t row = 0; row < rayGridY.size() && !extend; ++row) {
            const float y = rayGridY[row];
            for (std::size_t column = 0; column < rayGridX.size(); ++column) {
                const int result = CastOcclusionRay(rayGridX[column], y);
                if (result >= threshold) {
                    distance = result;
                    extend = true;
                    break;
                }
            }
            if (!extend) co_await engine::NextFrame{};
        }
        // An empty grid would otherwise rescan within the same frame forever.
        if (rayGridY.empty()) co_await engine::NextFrame{};
        camera = camera_.get();
        if (!camera) co_return;
        if (FarClipHold::holds(object())) continue;  // a panel came up during the scan
        if (extend) {
            setFarPlane(*camera, static_cast<float>(distance));
        } else {
            float lowered = camera->farClip - static_cast<float>(rateOfReceding);
            if (lowered < static_cast<float>(minDistance)) lowered = static_cast<float>(minDistance);
            setFarPlane(*camera, lowered);
        }
    }
}

void ImprovisedOcclusionCulling::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(makeRaysVisible)).field(ENGINE_NAMED(defaultFarPlane));
    d.field(ENGINE_NAMED(minDistance)).field(ENGINE_NAMED(maxDistance));
    d.field(ENGINE_NAMED(farPlaneBuffer)).field(ENGINE_NAMED(rateOfReceding));
    if (auto* camera = camera_.get()) d.field("farPlane", camera->farClip);
}

}  // namespace ridgeline
