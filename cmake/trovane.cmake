# Adds every immediate sub-folder of the current source folder that has a CMakeLists.txt,
# so that each area of tests, benchmarks and tools owns its own build file.
function(trovane_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Every .cpp file of the given folders (relative to the current source folder).
function(trovane_glob_sources out)
  set(result)
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  if(NOT result)
    set(result ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
