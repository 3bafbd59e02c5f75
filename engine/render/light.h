#pragma once
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine::render {

// The tone curve lit surfaces go through before fog: exposure, then a soft shoulder that
// rolls values above `knee` towards `white` (so a bright ground is never clipped), then an
// S-curve of `contrast` (0 none, 1 full) over 0..white. The defaults change nothing below 1.
struct Tone {
    float exposure = 1.0f;
    float contrast = 0.0f;
    float knee = 1.0f;
    float white = 1.0f;
};
// The curve as the lit shader computes it, for one channel: 0 stays 0, and it never falls.
float toneCurve(float x, const Tone& tone);

// The scene's directional light (it shines along its object's forward) with the ambient
// colour and distance fog that all lit materials share. The first active one counts.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.42f, 0.45f, 0.50f, 1.0f};
    bool fog = true;
    Color fogColor{0.70f, 0.76f, 0.80f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 350.0f;
    float shadowStrength = 0.55f;  // darkness of blob shadows, 0..1
    Tone tone;

    Vec3 direction() const;  // world direction the light travels
    static Light* find(const Scene& scene);
    void describe(Describer& d) override;
};

// A lamp: light from its object's position that fades to nothing at `range`. Lit
// materials take the few nearest the camera each frame (PointLight::maxPerFrame).
class PointLight : public Component {
public:
    Color color{1.0f, 0.85f, 0.6f, 1.0f};
    float intensity = 1.5f;
    float range = 12.0f;
    static constexpr int maxPerFrame = 8;
    void describe(Describer& d) override;
};

}  // namespace engine::render
