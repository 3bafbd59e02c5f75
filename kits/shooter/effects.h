#pragma once
// Short-lived visuals of gunfire: impacts, tracers, explosions. Each makes its own objects
// and removes them when they are done.
#include <string>

#include "engine/base/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace shooter {

enum class Surface { Flesh, Metal, Ground };
Surface surfaceOf(const std::string& tag);

void impact(engine::Scene& scene, const engine::Vec3& point, const engine::Vec3& normal, Surface surface);
// A shot that reached nothing within range: a small grey puff where it gave out.
void missPuff(engine::Scene& scene, const engine::Vec3& at);
// A streak along part of a shot's path, thick enough to be seen from where the camera is.
void tracer(engine::Scene& scene, const engine::Vec3& from, const engine::Vec3& to);
// A soldier's muzzle flash under his weapon's muzzle, hidden until a shot shows it: a bright
// star that reads at fighting distance, with a flicker of light on him and his cover.
engine::Object& soldierMuzzleFlash(engine::Scene& scene, engine::Object& muzzle);
void explosionFlash(engine::Scene& scene, const engine::Vec3& at, float radius);

}  // namespace shooter
