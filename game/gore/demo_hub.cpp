#include "game/gore/demo_hub.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"

using namespace engine;

namespace ridgeline {

void DemoHub::OnMineLevel() {
    scenes().load(std::string(demo_scenes::mineLevel));
}
void DemoHub::OnShootingRange() {
    scenes().load(std::string(demo_scenes::shootingRange));
}
void DemoHub::OnHealing() {
    scenes().load(std::string(demo_scenes::healing));
}
void DemoHub::OnDissolve() {
    scenes().load(std::string(demo_scenes::dissolve));
}
void DemoHub::OnBackToGame() {
    scenes().load(1);
}

void DemoNavigation::OnDemos() {
    scenes().load(std::string(demo_scenes::hub));
}
void DemoNavigation::OnRestart() {
    scenes().load(scene().buildIndex());
}

void FollowCamera::start() {
    place(1.0f);
}

void FollowCamera::lateUpdate() {
    place(std::clamp(clock().deltaTime() * smoothing, 0.0f, 1.0f));
}

void FollowCamera::place(float t) {
    Object* o = target.get();
    if (!o) return;
    Vec3 focus = o->worldPosition() + Vec3(0.0f, lookHeight, 0.0f);
    Vec3 want = o->worldPosition() + offset;
    Vec3 now = glm::mix(object().worldPosition(), want, t);
    object().setWorldPosition(now);
    Vec3 dir = focus - now;
    if (glm::length(dir) > 1e-4f)
        object().setWorldRotation(glm::quatLookAt(glm::normalize(dir), Vec3(0, 1, 0)));
}

}  // namespace ridgeline
