/*
 * Stores shader parameters in maps keyed by name, one map each for floats, colours and textures.
 * The named setters and setShader bump the version through touch(), while the id stays fixed for
 * the life of an instance, so a cache can compare the pair to tell whether its copy is stale. The
 * factories at the end build on the same constructor and setters.
 */
#include "engine/render/material.h"

#include <atomic>

namespace engine::render {

namespace {
// The atomic counter lets materials be created on several threads without two sharing an id. It
// starts at 1, so 0 is never handed out.
std::uint64_t nextMaterialId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Material::Material(std::string shader, Color color) : shader_(std::move(shader)), id_(nextMaterialId()) {
    colors_["_Color"] = color;
}

void Material::setShader(std::string shader) {
    shader_ = std::move(shader);
    touch();
}

void Material::setFloat(const std::string& name, float v) {
    floats_[name] = v;
    touch();
}

float Material::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setColor(const std::string& name, const Color& c) {
    colors_[name] = c;
    touch();
}

Color Material::getColor(const std::string& name) const {
    // Looks up with find rather than [], which would insert an entry and make hasColor report a
    // colour nobody set.
    auto it = colors_.find(name);
    return it == colors_.end() ? Color(0.0f) : it->second;
}

void Material::setTexture(const std::string& name, TexturePtr texture) {
    // The [] creates a missing slot with offset 0 and scale 1, so texture, offset and scale can be
    // set in any order without disturbing each other.
    textures_[name].texture = std::move(texture);
    touch();
}

TexturePtr Material::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::setTextureOffset(const std::string& name, Vec2 offset) {
    textures_[name].offset = offset;
    touch();
}

Vec2 Material::getTextureOffset(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vec2(0.0f) : it->second.offset;
}

void Material::setTextureScale(const std::string& name, Vec2 scale) {
    textures_[name].scale = scale;
    touch();
}

Vec2 Material::getTextureScale(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vec2(1.0f) : it->second.scale;
}

std::shared_ptr<Material> Material::clone() const {
    // The copy brings the source's id along, so it has to be replaced, or caches keyed on the id
    // would mix up the two materials.
    auto m = std::make_shared<Material>(*this);
    m->id_ = nextMaterialId();
    m->version_ = 1;
    return m;
}

std::shared_ptr<Material> Material::lit(Color color) {
    return std::make_shared<Material>("lit", color);
}
std::shared_ptr<Material> Material::unlit(Color color) {
    return std::make_shared<Material>("unlit", color);
}

std::shared_ptr<Material> Material::sky(Color top, Color horizon, Color ground) {
    auto m = std::make_shared<Material>("sky", top);
    m->setColor("_SkyTop", top);
    m->setColor("_SkyHorizon", horizon);
    m->setColor("_Ground", ground);
    m->setFloat("_HorizonSharpness", 3.0f);
    return m;
}

std::shared_ptr<Material> Material::dissolve(Color color) {
    auto m = std::make_shared<Material>("dissolve", color);
    // Starts whole; lowering this towards 0.2 eats the surface away.
    m->setFloat("_DissolvePower", 0.65f);
    m->setTexture("_DissolveTex", texture("Noise"));
    m->setColor("_DissolveEmissionColor", Color(1.0f, 0.55f, 0.1f, 1.0f));
    m->setFloat("_DissolveEmissionThickness", -0.05f);
    return m;
}

}  // namespace engine::render
