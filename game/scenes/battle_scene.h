#pragma once
namespace engine {
class Scene;
}

void buildBattleScene(engine::Scene& scene);
