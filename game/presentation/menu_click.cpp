/*
 * Plays a named clip once, going from the handle to its object and on to that object's audio
 * source.
 */
#include "game/presentation/menu_click.h"

#include "engine/audio/audio.h"
#include "engine/core/object.h"

namespace ridgeline {

void playMenuClick(const engine::ObjectRef& cam, const std::string& clip) {
    if (engine::Object* o = cam.get())
        if (auto* source = o->getComponent<engine::AudioSource>()) source->playOneShot(clip);
}

}  // namespace ridgeline
