#pragma once
// The briefing's screen.
namespace ridgeline::app {

struct MenuBuild;

void buildBriefing(MenuBuild& b);

}  // namespace ridgeline::app
