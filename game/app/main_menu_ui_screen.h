#pragma once
// The main menu's screens: the backdrop every menu screen stands on, the menu's two halves
// and its dialogs (settings, the quit question).
namespace ridgeline::app {

struct MenuBuild;

void buildBackground(MenuBuild& b);
void buildMainMenu(MenuBuild& b);  // both halves
void buildDialogs(MenuBuild& b);   // settings, quit

}  // namespace ridgeline::app
