#pragma once
// Meshes that burn away through the "dissolve" material: a pattern texture decides which
// pixels go first, a power value sweeps from everything shown (0.65) to nothing, and a
// coloured rim glows at the edge. The components differ in what starts the sweep and at
// which power it ends. Every object works on its own material instance.
#include <random>
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine::render {
class MeshRenderer;
}

namespace gore {

// "_DissolvePower" for a slice amount.
inline float powerFor(float sliceAmount) {
    return sliceAmount * 0.7833269f + 0.65f;
}
// Sets the renderer's own material up for a sweep; with `rng`, a fresh pattern offset too.
void prepare(engine::render::MeshRenderer& renderer, const std::string& shader,
             const engine::render::TexturePtr& pattern, const engine::Color& emission, std::mt19937* rng);
// A pattern offset with both parts drawn uniformly from 1 to 10.
engine::Vec2 randomOffset(std::mt19937& rng);
// One frame of a sweep on `renderer`: lowers the slice amount, writes the power and tells
// whether the power read back from the material is below `endPower`.
bool sweepStep(engine::render::MeshRenderer& renderer, float& sliceAmount, float dissolveSpeed,
               float deltaTime, float endPower);
// A random source that differs from object to object but repeats from run to run.
std::mt19937 rngFor(const engine::Component& c);
// The renderer a sweep works on: the object's own, else the first below it.
engine::render::MeshRenderer* rendererOf(engine::Object& object);

// A sweep under way: how fast it goes and how far it has got.
class DissolveSweep : public engine::Component {
public:
    float dissolveSpeed = 0.1f;
    float sliceAmount = 0.0f;
    bool dissolve = false;

protected:
    // One frame of the running sweep on `target`; true once its power has passed `endPower`.
    bool sweepStep(engine::Object& target, float endPower);
    // The sweep on the component's own object, which simply stops at `endPower`.
    void sweepOwnObject(float endPower);
};

// A sweep the component starts itself, on a material it sets up with its own look.
class DissolveTrigger : public DissolveSweep {
public:
    std::string dissolveShader = "dissolve";
    engine::render::TexturePtr dissolvePattern;
    engine::Color dissolveEmissionColor{1.0f, 0.45f, 0.1f, 1.0f};

    void start() override;

protected:
    // Sets `target` up with the look (and, with `freshOffset`, a new pattern offset) and
    // starts the sweep.
    void begin(engine::Object& target, bool freshOffset);

private:
    std::mt19937 rng_;
};

}  // namespace gore
