/*
 * Resolves each listed OpenGL function by name through SDL into the caller's table, carrying on
 * past failures so that one log entry names all the missing ones, such as "glFinish, glFlush".
 */
#include "engine/render/gl/gl_api.h"

#include <SDL.h>

#include <string>

#include "engine/base/log.h"

namespace engine::render::gl {

bool loadApi(Api& api) {
    std::string missing;
#define RIDGELINE_GL_LOAD(type, name)                                \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!api.name) missing += std::string(missing.empty() ? "" : ", ") + #name;
    RIDGELINE_GL_FUNCTIONS(RIDGELINE_GL_LOAD)
#undef RIDGELINE_GL_LOAD
    if (!missing.empty()) {
        log().error("OpenGL: missing entry points: " + missing);
        return false;
    }
    return true;
}

}  // namespace engine::render::gl
