/*
 * Shifts the object's dissolve texture once, on creation, by an offset drawn from a generator made
 * for this component; without a renderer nothing happens.
 */
#include "kits/gore/dissolve_random_pattern.h"

#include <random>

#include "engine/render/mesh_renderer.h"
#include "kits/gore/dissolve.h"

using namespace engine;

namespace gore {

void DissolveRandomPattern::created() {
    std::mt19937 rng = gore::rngFor(*this);
    if (auto* r = gore::rendererOf(object()))
        r->material().setTextureOffset("_DissolveTex", gore::randomOffset(rng));
}

}  // namespace gore
