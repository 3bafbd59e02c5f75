// The automation script parser and runner: each line of the input is executed against a
// tiny live scene, as `ridgeline --script` would, until one fails.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/automation/script_runner.h"
#include "engine/base/log.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"

namespace {

// Gives scripts something to act on: a handler that changes the scene, one that takes a float, and
// described fields of several kinds, among them an object reference and a list of them.
struct Panel : engine::Component {
    engine::ObjectRef panel;
    std::vector<engine::ObjectRef> items;
    int clicks = 0;
    float level = 0.0f;
    void OnOpen() {
        ++clicks;
        // The reference can be empty, so it is looked up and checked on each click.
        if (auto* p = panel.get()) p->setActive(!p->activeSelf());
    }
    void OnLevel(float v) { level = v; }
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(panel))
            .field(ENGINE_NAMED(items))
            .field(ENGINE_NAMED(clicks))
            .field(ENGINE_NAMED(level));
    }
};

void buildScene(engine::Scene& s) {
    using namespace engine;
    Object& canvas = s.createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    auto& p = canvas.addComponent<Panel>();
    Object& button = s.createObject("Open", &canvas);
    button.addComponent<ui::Rect>().place({0.5f, 0.5f}, {0, 0}, {100, 40});
    button.addComponent<ui::Image>();
    button.addComponent<ui::Button>().bind(p, ENGINE_HANDLER(Panel, OnOpen));
    Object& panel = s.createObject("Settings", &canvas);
    // Starts hidden, so the first OnOpen shows it and the next hides it again.
    panel.setActive(false);
    Object& title = s.createObject("Title", &canvas);
    title.addComponent<ui::Text>().text = "Hello there";
    p.panel = &panel;
    // The null entry lets scripts meet an empty reference inside a list.
    p.items = {&title, &panel, nullptr};
}

}  // namespace

// Each input gets a new World, so no scene state passes from one to the next. The outcome of the
// script is not looked at: a refused line is a normal end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::log().setEcho(false);
        return true;
    }();
    (void)quiet;
    // The log outlives the call, and its lines would otherwise pile up from input to input.
    engine::log().clear();
    engine::testing::World world;
    world.loadScene(buildScene);
    // A long wait is legal; the fuzzer needs only its first frames to be real.
    long framesLeft = 600;
    std::ostringstream out;
    engine::automation::ScriptRunner runner(
        world.engine(), world.ui(), world.frameTime(),
        [&] {
            // The budget covers the whole script: after 600 frames the callback returns without
            // advancing the world, so a wait of 10000 frames costs 600.
            if (framesLeft-- > 0) world.frame();
        },
        out);
    runner.registerCommand("autoplay", [](const std::vector<std::string>&) { return std::string(); });
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(script, "fuzz.script");
    return 0;
}
