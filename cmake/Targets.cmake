# Every library of ours exposes the repository root, so includes read "engine/core/scene.h"
# wherever they sit. Which of those headers a folder may use is the layer table's business
# (docs/architecture.md, checked by scripts/check_layers.py); what it links is its own
# CMakeLists.txt's.
function(ridgeline_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A GoogleTest binary's cases as ctest tests labelled "unit", so that `ctest -L unit`
# runs them without the end-to-end scripts (labelled e2e, fuzz, app and check).
function(ridgeline_gtests target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()
