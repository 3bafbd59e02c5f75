/*
 * Fills a scene with the title screen in one pass: a camera that only supplies the background
 * colour, and a canvas holding the title band, two lines of text and a spinner. The parts share no
 * state except two links: the spinner's centre repeats the camera's colour, and the start
 * controller is handed the loading label's object, so that label is created first.
 */
#include "game/scenes/splash_scene.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/app/game_start.h"
#include "game/presentation/loading_spinner.h"

using namespace engine;

namespace ridgeline {

namespace {
ui::Text& label(Scene& scene, Object& parent, const char* name, const std::string& text, float size,
                Vec2 anchor, Vec2 pos, Vec2 box, Color color, bool bold) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<ui::Rect>().place(anchor, pos, box);
    auto& t = o.addComponent<ui::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    return t;
}
}  // namespace

void buildSplashScene(Scene& scene) {
    Object& canvasObject = scene.createObject("SplashCanvas");
    canvasObject.addComponent<ui::Canvas>();
    canvasObject.addComponent<ui::Rect>().fill();

    // The backdrop is the camera's clear, not a full-screen image: this is the first frame
    // the player waits for, and a software renderer blends an image pixel by pixel.
    auto& backdrop = scene.createObject("Background").addComponent<render::Camera>();
    backdrop.clearMode = render::ClearMode::SolidColor;
    backdrop.backgroundColor = Color(0.11f, 0.13f, 0.10f, 1.0f);

    // Created before the title and subtitle, which are placed over it: 180 high around 0.42 of the
    // canvas, with the text at 0.40 and 0.52.
    Object& band = scene.createObject("Band", &canvasObject);
    band.addComponent<ui::Rect>().place({0.5f, 0.42f}, {0, 0}, {1280, 180});
    band.addComponent<ui::Image>().color = Color(0.20f, 0.24f, 0.16f, 1.0f);

    label(scene, canvasObject, "Title", "RIDGELINE", 96, {0.5f, 0.40f}, {0, 0}, {1000, 120},
          Color(0.93f, 0.89f, 0.74f, 1.0f), true);
    label(scene, canvasObject, "Subtitle", "ARMY SHOOTER", 30, {0.5f, 0.52f}, {0, 0}, {800, 40},
          Color(0.78f, 0.72f, 0.45f, 1.0f), false);

    Object& spinner = scene.createObject("Spinner", &canvasObject);
    spinner.addComponent<ui::Rect>().place({0.5f, 0.78f}, {0, 0}, {56, 56});
    auto& ring = spinner.addComponent<ui::Image>();
    ring.color = Color(0.85f, 0.67f, 0.25f, 1.0f);
    // Half of the 56-unit square.
    ring.cornerRadius = 28.0f;  // a disc: its radial fill sweeps an arc
    ring.fillMethod = ui::FillMethod::Radial360;
    spinner.addComponent<LoadingSpinner>();
    // The hole that turns the disc into a ring.
    Object& hole = scene.createObject("SpinnerHole", &spinner);
    hole.addComponent<ui::Rect>().fill(8.0f);
    auto& holeImage = hole.addComponent<ui::Image>();
    // Must equal the camera's background colour, or the centre shows up as a second disc.
    holeImage.color = Color(0.11f, 0.13f, 0.10f, 1.0f);
    // The 8-unit margin leaves 56 - 16 = 40 units, so a radius of 20 keeps this round too.
    holeImage.cornerRadius = 20.0f;

    auto& loading = label(scene, canvasObject, "LoadingText", "Loading...", 26, {0.5f, 0.86f}, {0, 0},
                          {400, 40}, Color(0.85f, 0.85f, 0.80f, 1.0f), false);

    Object& controller = scene.createObject("GameStart");
    controller.addComponent<GameStart>().loadingText = &loading.object();
}

}  // namespace ridgeline
