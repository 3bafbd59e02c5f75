#pragma once
// The loading screen.
namespace ridgeline::app {

struct MenuBuild;

void buildLoadingScreen(MenuBuild& b);

}  // namespace ridgeline::app
