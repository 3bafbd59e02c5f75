#pragma once
namespace engine {
class Scene;
}

namespace ridgeline {

// Scene 0: title and a loading indicator while GameStart waits.
void buildSplashScene(engine::Scene& scene);

}  // namespace ridgeline
