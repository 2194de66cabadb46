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

# Include folders: a target sees only what it links. Each library gets a folder of its own in
# the build tree, holding links named after what it exports, and whoever links the library
# writes #include "NAME/file.h". Nothing gets the repository root, so an include of something a
# target may not use fails to compile.
#   trovane_export_headers(TARGET NAME FOLDER)               NAME/ stands for all of FOLDER
#   trovane_export_headers(TARGET NAME FOLDER FILES a.h ...) NAME/ holds only the listed files
function(trovane_export_headers target name folder)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "FILES")
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  # What an earlier configure staged may have the other form: a link to the whole folder (which
  # must never be written through) or a folder of links.
  if(IS_SYMLINK ${root}/${name})
    file(REMOVE ${root}/${name})
  elseif(NOT arg_FILES AND IS_DIRECTORY ${root}/${name})
    file(REMOVE_RECURSE ${root}/${name})
  endif()
  if(arg_FILES)
    file(MAKE_DIRECTORY ${root}/${name})
    foreach(header IN LISTS arg_FILES)
      file(CREATE_LINK ${folder}/${header} ${root}/${name}/${header} SYMBOLIC)
    endforeach()
  else()
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The libraries a user installs carry no debug sections and no local symbols; their exported
# entry points stay. The debug builds (and those with debug info) keep everything.
function(trovane_strip_release target)
  target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()
