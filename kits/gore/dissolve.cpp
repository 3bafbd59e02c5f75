/*
 * Sets up dissolve materials and advances their sweeps frame by frame. A trigger seeds its random
 * source at start, begin() dresses the target's material and raises the flag, and the sweep steps
 * then lower the slice amount until the power falls below the given end.
 */
#include "kits/gore/dissolve.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace gore {

Vec2 randomOffset(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(1.0f, 10.0f);
    float x = d(rng);
    float y = d(rng);
    return Vec2(x, y);
}

std::mt19937 rngFor(const Component& c) {
    std::size_t h = std::hash<std::string>{}(c.object().name());
    // Height is left out, so objects with the same name, x and z share one sequence.
    h ^= std::hash<float>{}(c.object().worldPosition().x) * 31u +
         std::hash<float>{}(c.object().worldPosition().z);
    return std::mt19937(static_cast<std::mt19937::result_type>(h));
}

void prepare(render::MeshRenderer& renderer, const std::string& shader, const render::TexturePtr& pattern,
             const Color& emission, std::mt19937* rng) {
    render::Material& m = renderer.material();
    m.setShader(shader);
    m.setColor("_DissolveEmissionColor", emission);
    m.setFloat("_DissolveEmissionThickness", -0.05f);
    m.setTexture("_DissolveTex", pattern);
    if (rng) m.setTextureOffset("_DissolveTex", randomOffset(*rng));
}

bool sweepStep(render::MeshRenderer& renderer, float& sliceAmount, float dissolveSpeed, float deltaTime,
               float endPower) {
    // From slice 0 at the default speed of 0.1, the power falls from 0.65 to 0 in about 8.3
    // seconds.
    sliceAmount -= deltaTime * dissolveSpeed;
    render::Material& m = renderer.material();
    m.setFloat("_DissolvePower", powerFor(sliceAmount));
    return m.getFloat("_DissolvePower") < endPower;
}

render::MeshRenderer* rendererOf(Object& o) {
    if (auto* r = o.getComponent<render::MeshRenderer>()) return r;
    return o.getComponentInChildren<render::MeshRenderer>();
}

// Without a renderer the slice amount stands still and the sweep never reports its end.
bool DissolveSweep::sweepStep(Object& target, float endPower) {
    if (!dissolve) return false;
    auto* r = gore::rendererOf(target);
    return r && gore::sweepStep(*r, sliceAmount, dissolveSpeed, clock().deltaTime(), endPower);
}

void DissolveSweep::sweepOwnObject(float endPower) {
    if (sweepStep(object(), endPower)) dissolve = false;
}

void DissolveTrigger::start() {
    rng_ = gore::rngFor(*this);
}

// Without `freshOffset` the pattern offset already on the material stays.
void DissolveTrigger::begin(Object& target, bool freshOffset) {
    if (auto* r = gore::rendererOf(target))
        gore::prepare(*r, dissolveShader, dissolvePattern, dissolveEmissionColor,
                      freshOffset ? &rng_ : nullptr);
    dissolve = true;
}

}  // namespace gore
