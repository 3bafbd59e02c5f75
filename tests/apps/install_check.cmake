# Installs the build into a scratch prefix and checks that each file lands where desktops
# look for it, and that the icon is the 256 px PNG it claims to be.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE failed
                OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(icon ${PREFIX}/share/icons/hicolor/256x256/apps/ridgeline.png)
foreach(path bin/ridgeline share/applications/ridgeline.desktop
             share/icons/hicolor/scalable/apps/ridgeline.svg share/icons/hicolor/256x256/apps/ridgeline.png
             share/ridgeline/playtest_chart.py)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "${path} was not installed")
  endif()
endforeach()
# PNG signature, then IHDR: width and height as big-endian 32-bit numbers.
file(READ ${icon} header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000100")
  message(FATAL_ERROR "the icon is not a PNG 256 px wide: ${header}")
endif()
file(READ ${icon} height OFFSET 20 LIMIT 4 HEX)
if(NOT height STREQUAL "00000100")
  message(FATAL_ERROR "the icon is not 256 px high: ${height}")
endif()
file(STRINGS ${PREFIX}/share/applications/ridgeline.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=ridgeline")
  message(FATAL_ERROR "the desktop entry starts '${exec}', not the installed ridgeline")
endif()
execute_process(COMMAND ${PREFIX}/bin/ridgeline --version OUTPUT_VARIABLE version RESULT_VARIABLE failed)
if(failed OR NOT version MATCHES "^Ridgeline ")
  message(FATAL_ERROR "the installed binary does not run: ${version}")
endif()
