/*
 * Gives a script runner the `autoplay on|off` command, whose handler returns an empty string on
 * success and otherwise a message.
 */
#include "apps/ridgeline/script_commands.h"

#include "engine/automation/script_runner.h"
#include "kits/shooter/autoplay.h"

void registerGameCommands(engine::automation::ScriptRunner& runner, engine::Engine& engine) {
    // The handler holds a reference, so the engine must outlive the runner.
    runner.registerCommand("autoplay", [&engine](const std::vector<std::string>& args) -> std::string {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return "usage: autoplay on|off";
        engine::Scene* scene = engine.scenes().current();
        if (!scene) return "no scene is loaded";
        if (!shooter::setAutoplay(*scene, args[0] == "on"))
            return "autoplay: there is no player in this scene";
        return "";
    });
}
