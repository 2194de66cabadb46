# Checks a Windows DLL the way a user's machine would see it: it exports exactly the symbols
# given and imports only DLLs that every Windows system has (no C++ runtime, libgcc or
# winpthread DLL, which the build links in statically).
#   cmake -DOBJDUMP=<x86_64-w64-mingw32-objdump> -DLIBRARY=<file> -DEXPORTS=<a;b> -P this file
cmake_minimum_required(VERSION 3.25)
foreach(var OBJDUMP LIBRARY EXPORTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
endif()

if(NOT dump MATCHES "file format pei-x86-64")
  message(FATAL_ERROR "${LIBRARY} is not a 64-bit Windows library")
endif()

# One list item per line (CMake's regular expressions recurse on long repeated groups).
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

set(is_dll FALSE)
set(in_names FALSE)
set(exported)
set(import_rows)
foreach(line IN LISTS lines)
  if(line MATCHES "^[\t ]+DLL$")
    set(is_dll TRUE)
  elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names TRUE)
  elseif(in_names AND line MATCHES "^[\t ]+\\[[ 0-9]+\\] (.+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  elseif(in_names)
    set(in_names FALSE)
  endif()
  if(line MATCHES "DLL Name: (.+)$")
    list(APPEND import_rows "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT is_dll)
  message(FATAL_ERROR "${LIBRARY} is not marked as a DLL")
endif()
list(SORT exported)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports [${exported}], expected exactly [${expected}]")
endif()

# Imported DLLs, compared case-insensitively with the system's own.
set(system_dlls
  kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll ole32.dll
  oleaut32.dll imm32.dll uxtheme.dll dwmapi.dll shcore.dll bcrypt.dll comctl32.dll
  comdlg32.dll ws2_32.dll version.dll winmm.dll ntdll.dll)
set(imported)
foreach(name IN LISTS import_rows)
  string(TOLOWER "${name}" lower)
  list(APPEND imported "${name}")
  if(NOT lower IN_LIST system_dlls AND NOT lower MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${LIBRARY} imports ${name}, which is not a system DLL")
  endif()
endforeach()
message(STATUS "${LIBRARY}: exports [${exported}], imports [${imported}]")
