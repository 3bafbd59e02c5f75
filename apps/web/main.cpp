// The browser's first page: opens a WebGL 2 canvas through SDL and lets the browser call the
// engine once per animation frame, drawing the example scene with the desktop's renderer.
#include <SDL.h>
#include <emscripten.h>

#include <memory>

#include "engine/base/log.h"
#include "engine/core/display.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/gl/gl_renderer.h"
#include "example_scene.h"

namespace {

constexpr int width = 1280;
constexpr int height = 720;

struct Page {
    std::unique_ptr<engine::Engine> engine;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<engine::render::gl::GlRenderer> renderer;
    int frames = 0;
};

// Nothing may block here: the browser shows the canvas only after this returns.
void frame(void* arg) {
    auto& page = *static_cast<Page*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    page.engine->frame(1.0 / 60.0);
    // A driver reading the page waits for this before it looks.
    if (++page.frames == 2) EM_ASM({ document.title = 'ridgeline: drawn'; });
}

int fail(const char* what) {
    engine::log().error(std::string("web: ") + what + ": " + SDL_GetError());
    EM_ASM({ document.title = 'ridgeline: failed'; });
    return 1;
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // Leaked on purpose: the browser keeps calling frame() after main returns.
    auto* page = new Page;
    page->engine = std::make_unique<engine::Engine>(nullptr, nullptr);
    page->window = SDL_CreateWindow("Ridgeline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                    height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!page->window) return fail("cannot open the canvas");
    page->context = SDL_GL_CreateContext(page->window);
    if (!page->context) return fail("cannot create a WebGL 2 context");
    SDL_GL_MakeCurrent(page->window, page->context);
    page->renderer = std::make_unique<engine::render::gl::GlRenderer>(*page->engine);
    if (!page->renderer->ok()) return fail("the renderer could not start");

    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(page->window, &dw, &dh);
    page->engine->display().setNativeSize(dw, dh);
    page->engine->display().setResolution(dw, dh, false);
    page->engine->setRenderBackend(page->renderer.get());
    page->engine->scenes().setBuildList({{"Example", [](engine::Scene& s) { example_scene::build(s); }}});
    page->engine->scenes().loadNow(0);

    emscripten_set_main_loop_arg(frame, page, 0, false);
    return 0;
}
