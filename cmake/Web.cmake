# The browser build (emcmake cmake --preset web): the libraries scripts/web built from
# Debian's sources stand in for the machine's own, and only what the page needs is built.
set(RIDGELINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/deps.cmake" CACHE FILEPATH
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
find_package(SQLite3 REQUIRED)
# ICU is static here: its data is a library of its own that uc needs.
find_package(ICU REQUIRED COMPONENTS i18n uc data)
set_property(TARGET ICU::uc APPEND PROPERTY INTERFACE_LINK_LIBRARIES ICU::data)

# The renderer's entry points are declared by the Khronos core header, which the toolchain
# lacks; only that header is borrowed from the machine (libgl-dev), never a library.
find_file(RIDGELINE_GLCOREARB GL/glcorearb.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY "${RIDGELINE_GLCOREARB}" DESTINATION "${CMAKE_BINARY_DIR}/khronos/GL")
include_directories(BEFORE SYSTEM "${CMAKE_BINARY_DIR}/khronos")

add_subdirectory(engine/base)
add_subdirectory(engine/platform)
add_subdirectory(engine/input)
add_subdirectory(engine/settings)
add_subdirectory(engine/mixer)
add_subdirectory(engine/core)
add_subdirectory(engine/ui)
add_subdirectory(engine/render)
add_subdirectory(apps/web)
