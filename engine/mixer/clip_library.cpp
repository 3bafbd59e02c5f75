#include "engine/mixer/clip_library.h"

#include <utility>

namespace engine {

const Clip& ClipLibrary::add(Clip clip) {
    std::string name = clip.name;
    return clips_[name] = std::move(clip);
}

const Clip& ClipLibrary::addRecipe(std::string name, ClipRecipe recipe) {
    Clip clip = recipe ? recipe() : Clip{};
    clip.name = name;
    recipes_[name] = std::move(recipe);
    return add(std::move(clip));
}

const Clip* ClipLibrary::find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace engine
