#pragma once
// Meshes that burn away through the "dissolve" material: a pattern texture decides which
// pixels go first, a power value sweeps from everything shown (0.65) to nothing, and a
// coloured rim glows at the edge. The components differ in what starts the sweep and at
// which power it ends. Every object works on its own material instance.
#include <cstdint>
#include <random>
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine::render {
class MeshRenderer;
}

namespace ridgeline {

namespace dissolve {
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
}  // namespace dissolve

// A tap after a countdown starts the sweep.
class DissolveAfterSeconds : public engine::Component {
public:
    std::string dissolveShader = "dissolve";
    engine::render::TexturePtr dissolvePattern;
    engine::Color dissolveEmissionColor{1.0f, 0.45f, 0.1f, 1.0f};
    float dissolveSpeed = 0.1f;
    float sliceAmount = 0.0f;
    bool dissolve = false;
    bool timerOver = false;
    float timeToDissolve = 0.0f;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    std::mt19937 rng_;
};

// A tap while the pointer is over the object starts the sweep.
class DissolveOnClick : public engine::Component {
public:
    std::string dissolveShader = "dissolve";
    engine::render::TexturePtr dissolvePattern;
    engine::Color dissolveEmissionColor{1.0f, 0.45f, 0.1f, 1.0f};
    float dissolveSpeed = 0.1f;
    float sliceAmount = 0.0f;
    bool dissolve = false;
    bool mouseOver = false;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    void trackPointer();
    std::mt19937 rng_;
};

// Something entering the trigger dissolves; the dissolver goes when it is gone.
class DissolveOnCollision : public engine::Component {
public:
    std::string dissolveShader = "dissolve";
    engine::render::TexturePtr dissolvePattern;
    engine::Color dissolveEmissionColor{1.0f, 0.45f, 0.1f, 1.0f};
    float dissolveSpeed = 0.1f;
    bool checkForTag = false;
    std::string objectTag;
    engine::ObjectRef collidedObject;  // weak: what entered may be destroyed before the sweep ends
    float sliceAmount = 0.0f;
    bool dissolve = false;
    bool collided = false;

    void triggerEnter(engine::Object& other) override;
    void update() override;
    void describe(engine::Describer& d) override;
};

// Sweeps from the moment the scene starts; the material must already be a dissolve one.
class DissolveOnSceneLoad : public engine::Component {
public:
    float dissolveSpeed = 0.1f;
    float sliceAmount = 0.0f;
    bool dissolve = false;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;
};

// Gives the object's pattern a random offset so that neighbours do not dissolve alike.
class DissolveRandomPattern : public engine::Component {
public:
    void created() override;
};

}  // namespace ridgeline
