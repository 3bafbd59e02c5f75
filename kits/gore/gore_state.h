#pragma once
// What the gore model keeps beyond one character: the looks and meshes every character
// shares (an explosion copies in hundreds of pieces in one frame, and the renderer batches
// what shares a mesh), and the count of blasts that tells one blast's pieces from another's.
// One per engine, kept in its services: a material or mesh belongs to the renderer of the
// engine that made it, and every test world starts from nothing.
#include <map>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class Engine;
}

namespace gore {

struct GoreState {
    std::map<std::string, engine::render::MaterialPtr> looks;
    std::vector<engine::render::MeshPtr> boneMeshes;  // by bone
    std::map<std::string, engine::render::MeshPtr> sharedMeshes;
    int bursts = 0;

    // The next blast's number, never 0 (which means no blast).
    int nextBurst();
};

// The engine's gore state, created on first use.
GoreState& goreState(engine::Engine& engine);

}  // namespace gore
