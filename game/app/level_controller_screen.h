#pragma once
// The level map's screen.
namespace ridgeline::app {

struct MenuBuild;

void buildLevelMap(MenuBuild& b);
// The map for a campaign of `levelCount` levels: the pages always hold six chapters of ten.
void buildLevelMap(MenuBuild& b, int levelCount);

}  // namespace ridgeline::app
