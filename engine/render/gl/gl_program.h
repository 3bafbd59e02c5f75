#pragma once
// Shared by the renderer's three parts (resources, scene pass, UI pass): shader programs
// and their uniform slots, and the strides of the per-instance buffers.
#include <cstdint>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_list.h"

namespace engine::render::gl {

enum Uniform {
    uViewProjection,
    uMainTexST,
    uColor,
    uMainTex,
    uCameraPosition,
    uLightDirection,
    uLightColor,
    uAmbient,
    uFogColor,
    uFogRange,
    uDissolveTex,
    uDissolveST,
    uDissolvePower,
    uDissolveEmission,
    uDissolveThickness,
    uInverseViewProjection,
    uSkyTop,
    uSkyHorizon,
    uGround,
    uSharpness,
    uSunDirection,
    uSunColor,
    uCameraRight,
    uCameraUp,
    uTexture,
    uScreen,
    uGlyphs,
    uImage,
    uPointCount,
    uPointPosition,
    uPointColor,
    uTime,
    uSway,
    uCutoff,
    uBumpMap,
    uRimColor,
    uTone,
    uToneShape,
    uSkyClouds,
    uSkyDisc,
    uSkyStars,
    uBumpFade,
    uCount
};

extern const char* const uniformNames[uCount];

constexpr int instanceStride = 16 * 4;                                            // mat4
constexpr int shadowStride = static_cast<int>(shadowFloats * sizeof(float));      // mat4 + alpha
constexpr int particleStride = static_cast<int>(particleFloats * sizeof(float));  // centre+size, colour

struct GlRenderer::Program {
    unsigned id = 0;  // 0: it failed to compile or link
    ProgramKind kind = ProgramKind::lit;
    bool textured = false;  // a surface variant that samples the main texture
    unsigned features = 0;  // the *Feature bits it was compiled with
    int loc[uCount];
    const CameraFrame* frameApplied = nullptr;
    std::uint64_t frameNumber = 0;
};

}  // namespace engine::render::gl
