#pragma once
// Short-lived visuals of gunfire: impacts, tracers, explosions. Each makes its own objects
// and removes them when they are done.
#include <string>

#include "engine/base/math.h"
#include "engine/core/scene.h"

namespace shooter {

enum class Surface { Flesh, Metal, Ground };
Surface surfaceOf(const std::string& tag);

void impact(engine::Scene& scene, const engine::Vec3& point, const engine::Vec3& normal, Surface surface);
// A shot that reached nothing within range: a small grey puff where it gave out.
void missPuff(engine::Scene& scene, const engine::Vec3& at);
void tracer(engine::Scene& scene, const engine::Vec3& from, const engine::Vec3& to);
void explosionFlash(engine::Scene& scene, const engine::Vec3& at, float radius);

}  // namespace shooter
