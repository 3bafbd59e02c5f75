#pragma once
namespace engine {
class Engine;
namespace automation {
class ScriptRunner;
}
}  // namespace engine

// The script commands that need the game or the kits (autoplay).
void registerGameCommands(engine::automation::ScriptRunner& runner, engine::Engine& engine);
