#include "game/scenes/battle_scene.h"

#include "engine/core/scene.h"
#include "game/app/ad_manager.h"

// Until the battle exists: the scene's ad wrapper only.
void buildBattleScene(engine::Scene& scene) { scene.createObject("AdManager").addComponent<AdManager>(); }
