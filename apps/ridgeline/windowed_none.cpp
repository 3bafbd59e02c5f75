// Built when the window backend is not part of the build.
#include <iostream>

#include "apps/ridgeline/windowed.h"

int runWindowedSession(engine::Engine&, engine::ui::EventSystem&, const Options&, int, std::istream*, double,
                       engine::automation::ReplayPlayer*) {
    std::cerr << "ridgeline: this build has no window support; run with --headless\n";
    return 2;
}
