#pragma once
// Textures live in memory as RGBA8 pixels; they are generated at start so the project
// ships no image files. A library keeps them by name for materials and UI images.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace engine::render {

class Texture {
public:
    Texture(std::string name, int width, int height);
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    bool repeat = true;  // wrap mode; false clamps to the edge
    bool smooth = true;  // linear filtering with mipmaps

    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixel(int x, int y, const Color& c);
    Color pixel(int x, int y) const;

    // Generators.
    static std::shared_ptr<Texture> solid(const std::string& name, const Color& c);
    // Tileable value noise in 0..1 (grey), several octaves: the dissolve pattern.
    static std::shared_ptr<Texture> noise(const std::string& name, int size, std::uint32_t seed,
                                          float scale = 8.0f);
    static std::shared_ptr<Texture> checker(const std::string& name, int size, int cells, const Color& a,
                                            const Color& b);
    // White with alpha falling off from the centre: particles and blob shadows.
    static std::shared_ptr<Texture> softCircle(const std::string& name, int size);
    // Wooden crate side: a frame, planks and a diagonal brace, in shades of grey-white so
    // that the material colour tints it.
    static std::shared_ptr<Texture> crate(const std::string& name, int size);
    // Faint, tileable mottling around white: ground that is not one flat colour.
    static std::shared_ptr<Texture> mottle(const std::string& name, int size, std::uint32_t seed,
                                           float depth);
    // Two-tone camouflage blotches.
    static std::shared_ptr<Texture> camo(const std::string& name, int size, std::uint32_t seed,
                                         const Color& a, const Color& b, const Color& c);

private:
    std::string name_;
    int width_;
    int height_;
    std::uint64_t id_;
    std::vector<std::uint8_t> pixels_;
};

using TexturePtr = std::shared_ptr<const Texture>;

// Named textures for the whole program. Built-ins ("White", "Noise", "Checker",
// "SoftCircle", "Camo", "Crate", "Grass") are made on first request.
class TextureLibrary {
public:
    static TextureLibrary& instance();
    void add(std::shared_ptr<Texture> texture);
    // nullptr (and one log line per name) when there is no texture of that name.
    TexturePtr get(const std::string& name);
    bool has(const std::string& name);

private:
    TextureLibrary();
    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, std::function<std::shared_ptr<Texture>()>> builtins_;
    std::map<std::string, bool> warned_;
};

inline TexturePtr texture(const std::string& name) {
    return TextureLibrary::instance().get(name);
}

}  // namespace engine::render
