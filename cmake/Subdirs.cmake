# Adds each listed subdirectory that has a CMakeLists.txt; lets areas of the tree grow
# independently without editing the parent list.
macro(ridgeline_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
