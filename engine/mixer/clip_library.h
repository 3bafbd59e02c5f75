#pragma once
// Named clips and the recipes that make them. Our sounds are synthesised rather than
// shipped as files, so what a game or kit registers is a recipe: the library keeps it by
// name, which lets the moment a clip is made change without touching whoever registers it.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: mono float samples.
struct Clip {
    std::string name;
    std::vector<float> samples;
    int sampleRate = 44100;
    float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using ClipRecipe = std::function<Clip()>;

// One entry of a list of sounds to register: its name and how to make it.
struct NamedClipRecipe {
    std::string name;
    ClipRecipe make;
};

class ClipLibrary {
public:
    // Replaces a clip of the same name.
    const Clip& add(Clip clip);
    // The clip is made at once and stored under `name`, whatever name the recipe gave it,
    // so a lookup by the registered name cannot miss.
    const Clip& addRecipe(std::string name, ClipRecipe recipe);
    bool hasRecipe(const std::string& name) const { return recipes_.count(name) != 0; }
    const Clip* find(const std::string& name) const;
    const std::map<std::string, Clip>& clips() const { return clips_; }

private:
    std::map<std::string, Clip> clips_;
    std::map<std::string, ClipRecipe> recipes_;
};

}  // namespace engine
