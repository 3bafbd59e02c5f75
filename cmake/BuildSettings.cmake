# Values that differ between a test build and a store build. They never appear as
# literals in code: configure them with -D on the cmake command line.
set(RIDGELINE_APP_ID "com.ridgeline.game" CACHE STRING "Application identifier")
set(RIDGELINE_PUBLISHING_APP OFF CACHE BOOL "Release build: real advertisements, no test device")
set(RIDGELINE_AD_APP_ID "ca-app-pub-0000000000000000~0000000000" CACHE STRING "Advertising app identifier")
set(RIDGELINE_AD_INTERSTITIAL_ID "ca-app-pub-0000000000000000/0000000000" CACHE STRING "Interstitial ad-unit identifier")
set(RIDGELINE_AD_TEST_DEVICE_ID "RIDGELINE-TEST-DEVICE" CACHE STRING "Test-device identifier sent with test requests")
set(RIDGELINE_URL_PRIVACY "https://ridgeline.example.com/privacy" CACHE STRING "Privacy policy page")
set(RIDGELINE_URL_MORE_GAMES "https://store.example.com/developer/ridgeline-studio" CACHE STRING "Publisher page in the app store")
set(RIDGELINE_URL_RATE "https://store.example.com/app/com.ridgeline.game" CACHE STRING "The game's page in the app store")

if(RIDGELINE_PUBLISHING_APP)
  set(RIDGELINE_PUBLISHING_APP_VALUE true)
else()
  set(RIDGELINE_PUBLISHING_APP_VALUE false)
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_config.h.in ${CMAKE_BINARY_DIR}/generated/build_config.h @ONLY)

# Only the targets that read build_config.h link this, so a change of store identifiers
# rebuilds them and nothing else.
add_library(ridgeline_build_config INTERFACE)
target_include_directories(ridgeline_build_config INTERFACE ${CMAKE_BINARY_DIR}/generated)
