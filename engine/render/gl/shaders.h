#pragma once
// GLSL sources written in the common subset of GLSL 3.30 core and GLSL ES 3.00; the
// version line is prepended when they are compiled.
namespace engine::render::gl::shaders {

extern const char* const surfaceVertex;    // lit, unlit and dissolve meshes (instanced)
extern const char* const surfaceFragment;  // with LIT, DISSOLVE defined as needed, POINT_LIGHTS always
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const shadowVertex;  // blob shadows (instanced quads)
extern const char* const shadowFragment;
extern const char* const particleVertex;  // camera-facing quads (instanced)
extern const char* const particleFragment;
extern const char* const uiVertex;
extern const char* const uiFragment;

}  // namespace engine::render::gl::shaders
