/*
 * Names the engine's vector, quaternion and matrix types as aliases of GLM's.
 */
#pragma once
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colours are linear RGBA in 0..1.
using Color = glm::vec4;

inline Quat eulerDegrees(float x, float y, float z) {
    // GLM's trigonometry and Euler constructor work in radians.
    return Quat(glm::radians(Vec3(x, y, z)));
}
}  // namespace engine
