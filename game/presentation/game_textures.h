#pragma once
// Ridgeline's own textures, drawn by code so that no image files ship with the game:
// "Crate" (a wooden crate side) and "Grass" (ground that is not one flat colour). The
// engine's built-ins and the shooter kit's "Camo" are registered by their owners.
namespace engine {
class Engine;
}

namespace ridgeline {

// Into the engine's texture library; registering again changes nothing.
void registerGameTextures(engine::Engine& engine);

}  // namespace ridgeline
