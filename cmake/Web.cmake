# The browser build (emcmake cmake --preset web): the libraries scripts/web built from
# Debian's sources stand in for the machine's own, and only what the page needs is built.
set(RIDGELINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps.cmake" CACHE FILEPATH
    "The list of dependency builds that scripts/web writes")
if(NOT EXISTS "${RIDGELINE_WEB_DEPS}")
  message(FATAL_ERROR "No dependency builds at ${RIDGELINE_WEB_DEPS}: run scripts/web --deps-only first")
endif()
include("${RIDGELINE_WEB_DEPS}")

# The toolchain searches only its own sysroot; the dependency builds join it. pkg-config is
# the machine's, so it is kept from reading the machine's own .pc files.
list(APPEND CMAKE_FIND_ROOT_PATH ${RIDGELINE_WEB_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${RIDGELINE_WEB_PREFIXES})
# The header-only libraries (glm, nlohmann-json) sit in /usr/include on a desktop.
set(pcDirs "")
foreach(prefix ${RIDGELINE_WEB_PREFIXES})
  include_directories(SYSTEM "${prefix}/include")
  list(APPEND pcDirs "${prefix}/lib/pkgconfig" "${prefix}/share/pkgconfig")
endforeach()
string(REPLACE ";" ":" pcDirs "${pcDirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pcDirs}")
set(ENV{PKG_CONFIG_PATH} "")

find_package(PkgConfig REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(SQLite3 REQUIRED)
# ICU is static here: its data is a library of its own that uc needs.
find_package(ICU REQUIRED COMPONENTS i18n uc data)
set_property(TARGET ICU::uc APPEND PROPERTY INTERFACE_LINK_LIBRARIES ICU::data)

# The toolchain's sysroot carries a config of its own for SDL2 that asks for Emscripten's SDL
# port, which cannot be fetched here: ours is named first.
foreach(prefix ${RIDGELINE_WEB_PREFIXES})
  if(EXISTS "${prefix}/lib/cmake/SDL2/SDL2Config.cmake")
    set(SDL2_DIR "${prefix}/lib/cmake/SDL2" CACHE PATH "SDL2 built by scripts/web" FORCE)
  endif()
endforeach()
# Static SDL2_mixer names its target -static only; the engine links the plain name.
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()

# The renderer's entry points are declared by the Khronos core header, which the toolchain
# lacks; only that header is borrowed from the machine (libgl-dev), never a library.
find_file(RIDGELINE_GLCOREARB GL/glcorearb.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY "${RIDGELINE_GLCOREARB}" DESTINATION "${CMAKE_BINARY_DIR}/khronos/GL")
include_directories(BEFORE SYSTEM "${CMAKE_BINARY_DIR}/khronos")

# Emscripten 3.1.6's libc++ keeps coroutines under std::experimental: a header of ours puts
# them where C++20 names them, for this build only.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/platform/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# EM_ASM blocks name their arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
# A page has no threads (they would need cross-origin isolation from every server that hosts
# it): the engine's workers run their work on the main thread instead. C++ exceptions are how
# the engine keeps a failure local, so they stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The whole game, as on the desktop, without its tests, tools and benchmarks.
add_subdirectory(engine)
add_subdirectory(services)
ridgeline_subdirs(kits)
add_subdirectory(game)
add_subdirectory(apps/web)
