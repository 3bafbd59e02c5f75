#pragma once
// A material is a shader name plus named parameters that the shader reads.
//
// Shaders and the parameters they read:
//   "lit"       _Color, _MainTex (+ _MainTex offset/scale); lit by the scene Light, toned
//               by its Tone, with fog. Optional:
//               _BumpMap   tangent-space normal map (rgb = xyz * 0.5 + 0.5, z out of the
//                          surface), read with _MainTex's offset and scale; the tangents
//                          follow the uv (u along the tangent, v along the bitangent)
//               _Cutoff    alpha test: pixels whose alpha (colour times texture) is below
//                          it are discarded; 0 or unset tests nothing
//               _Sway      metres the mesh sways sideways at its top, in the wind; weighted
//                          by the uv's v squared (v 0 at the foot stays put, v 1 moves fully)
//               _RimColor  edge light (rgb, a = strength) on the side away from the key
//                          light; unset, none
//   "unlit"     _Color, _MainTex, _Cutoff, _Sway; no light, with fog
//   "sky"       _SkyTop, _SkyHorizon, _Ground (colours), _HorizonSharpness (float);
//               _CloudColor (rgb, a = how much of the sky clouds cover; unset, none),
//               _Stars (brightness, 0 none), _SunDisc (disc brightness, default 1.5) and
//               _SunSize (disc radius in degrees, default 0.8) for the Light's sun or moon
//   "dissolve"  the lit inputs plus _DissolvePower (float; 0.65 shows everything, 0.2
//               and below nothing), _DissolveTex (pattern, with offset),
//               _DissolveEmissionColor (rim colour), _DissolveEmissionThickness (rim
//               width; its magnitude is used)
//   "particle"  _MainTex, additive-free alpha blending of the particle colours
// An unknown shader name draws as "lit".
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/render/texture.h"

namespace engine::render {

struct TextureSlot {
    TexturePtr texture;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
};

enum class BlendMode { Opaque, AlphaBlend };

class Material {
public:
    explicit Material(std::string shader = "lit", Color color = Color(1.0f));

    const std::string& shader() const { return shader_; }
    void setShader(std::string shader);

    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;

    // "_Color", the main colour.
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }

    // Unset names read 0, black (0,0,0,0) and no texture.
    void setFloat(const std::string& name, float v);
    float getFloat(const std::string& name) const;
    bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    void setColor(const std::string& name, const Color& c);
    Color getColor(const std::string& name) const;
    bool hasColor(const std::string& name) const { return colors_.count(name) != 0; }
    void setTexture(const std::string& name, TexturePtr texture);
    TexturePtr getTexture(const std::string& name) const;
    void setTextureOffset(const std::string& name, Vec2 offset);
    Vec2 getTextureOffset(const std::string& name) const;
    void setTextureScale(const std::string& name, Vec2 scale);
    Vec2 getTextureScale(const std::string& name) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, TextureSlot>& textures() const { return textures_; }

    // Unique per material instance: batches and GPU caches key on it.
    std::uint64_t id() const { return id_; }
    // Bumped by every change, so a renderer can refresh cached uniforms.
    std::uint64_t version() const { return version_; }
    std::shared_ptr<Material> clone() const;

    // Ready-made materials.
    static std::shared_ptr<Material> lit(Color color);
    static std::shared_ptr<Material> unlit(Color color);
    static std::shared_ptr<Material> sky(Color top, Color horizon, Color ground);
    static std::shared_ptr<Material> dissolve(Color color);

private:
    void touch() { ++version_; }
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, TextureSlot> textures_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::render
