/*
 * Counts timeToDissolve down to zero, logging what is left, and from the following update on lets
 * a pointer release start the sweep that sweepOwnObject advances each frame.
 */
#include "kits/gore/dissolve_after_seconds.h"

#include <charconv>
#include <string_view>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/cross_input.h"

using namespace engine;

namespace gore {

void DissolveAfterSeconds::update() {
    // The branches exclude each other, so a release during the countdown is ignored; a start value
    // of zero or less ends it in the first update.
    if (!timerOver) {
        if (timeToDissolve > 0.0f) {
            timeToDissolve -= clock().deltaTime();
            char buffer[32];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), timeToDissolve);
            if (ec == std::errc())
                log().info(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        }
        if (timeToDissolve <= 0.0f) timerOver = true;
    } else if (engine::CrossInput(input()).pointerReleased()) {
        begin(object(), true);
    }
    sweepOwnObject(0.2f);
}

void DissolveAfterSeconds::describe(Describer& d) {
    d.field(ENGINE_NAMED(sliceAmount))
        .field(ENGINE_NAMED(dissolve))
        .field(ENGINE_NAMED(timerOver))
        .field(ENGINE_NAMED(timeToDissolve));
}

}  // namespace gore
