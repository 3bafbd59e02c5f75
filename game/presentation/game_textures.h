#pragma once
// Ridgeline's own textures, drawn by code so that no image files ship with the game:
// one surface per material of the battle's places, each
// an albedo in shades of near-white (the material colour tints it) and a tangent-space
// normal map of the same size named with "Normal" after it ("Brick" and "BrickNormal"),
// and "Crate", a wooden crate's side.
// The alpha-tested cards ("GrassCard", "BushCard") are painted with their root at v = 0
// and their tip at v = 1. The engine's built-ins and the shooter kit's "Camo" are
// registered by their owners.
#include <span>
#include <string>

namespace engine {
class Engine;
}

namespace ridgeline {

// Into the engine's texture library; registering again changes nothing.
void registerGameTextures(engine::Engine& engine);

struct SurfaceTexture {
    const char* name;     // the albedo; its normal map is name + "Normal"
    float metresPerTile;  // how much of a wall or the ground one repeat of it covers
};

// Every surface registerGameTextures defines with a normal map.
std::span<const SurfaceTexture> surfaceTextures();
std::string normalMapName(const std::string& surface);

}  // namespace ridgeline
