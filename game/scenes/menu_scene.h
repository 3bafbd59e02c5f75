/*
 * Declares the menu scene's builder, forward-declaring Scene to keep engine headers out.
 */
#pragma once
namespace engine {
class Scene;
}

namespace ridgeline {

void buildMenuScene(engine::Scene& scene);

}  // namespace ridgeline
