#pragma once
// Shared meshes and materials for everything the kit builds. Sharing them keeps draws in
// a few large batches; nothing here is ever edited after it is made. Each engine keeps its
// own set, made on first use.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace shooter {

// The kit's textures in the engine's library: "Camo", the soldiers' cloth. The kit registers
// them before it makes its first mesh or material; a scene that draws with them before
// that calls this itself. Registering again changes nothing.
void registerTextures(engine::Engine& engine);

engine::render::MeshPtr unitBox(engine::Engine& engine);
engine::render::MeshPtr unitCylinder(engine::Engine& engine);  // radius 0.5, height 1, along local Y
engine::render::MeshPtr unitSphere(engine::Engine& engine);

// Named colours of the kit: "uniform", "uniformDark", "vest", "skin", "helmet", "boots",
// "gunmetal", "gunGrip", "wood", "scopeGlass", "flash", "tracer", "deerCoat", "deerBelly",
// "antler", "hole", "blood", "spark", "dust". Unknown names give a loud magenta.
engine::render::MaterialPtr material(engine::Engine& engine, const std::string& name);

engine::Quat fromToRotation(const engine::Vec3& from, const engine::Vec3& to);
// A rotation whose -Z points along `direction`.
engine::Quat lookRotation(const engine::Vec3& direction);

// A box or cylinder of the given full size as a child of `parent`, on the parent's layer.
engine::Object& addBox(engine::Scene& scene, engine::Object& parent, const std::string& name,
                       engine::Vec3 position, engine::Vec3 size, const std::string& materialName,
                       engine::Quat rotation = engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
// A cylinder along the parent's local Z (barrels), or along Y with `alongY`.
engine::Object& addCylinder(engine::Scene& scene, engine::Object& parent, const std::string& name,
                            engine::Vec3 position, float radius, float length,
                            const std::string& materialName, bool alongY = false);

}  // namespace shooter
