# Fails when a quoted include of src/ or apps/ crosses the allowed directions
# between the top folders. The directions are the list under the line
# "<!-- include-directions -->" in README.md: "folder : folders it may include".
#
#   cmake -DSOURCE_DIR=<repo> -P cmake/CheckIncludeDirections.cmake
#
# A file under src/<folder>/ (or apps/) may include "<other>/..." only when
# <other> is listed for <folder>. Includes of anything that is not one of the
# listed folders (system and third-party headers) are not checked. A folder of
# src/ missing from the list fails too, so every new folder gets a direction.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "pass -DSOURCE_DIR=<repository root>")
endif()

# --- the allowed directions -------------------------------------------------------
file(READ "${SOURCE_DIR}/README.md" readme)
string(FIND "${readme}" "<!-- include-directions -->" at)
if(at LESS 0)
  message(FATAL_ERROR "README.md has no include-directions list")
endif()
string(SUBSTRING "${readme}" ${at} -1 readme)
if(NOT readme MATCHES "```[^\n]*\n([^`]*)```")
  message(FATAL_ERROR "README.md: the include-directions list is not a fenced block")
endif()
string(REPLACE "\n" ";" lines "${CMAKE_MATCH_1}")
set(folders)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([a-z-]+)[ \t]*:(.*)$")
    message(FATAL_ERROR "README.md include directions: cannot read \"${line}\"")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" targets)
  separate_arguments(targets UNIX_COMMAND "${targets}")
  list(APPEND folders ${folder})
  set(allowed_${folder} ${folder} ${targets})
endforeach()
if(NOT folders)
  message(FATAL_ERROR "README.md: the include-directions list is empty")
endif()

# --- the includes -----------------------------------------------------------------
set(problems)
file(GLOB src_folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
foreach(folder IN LISTS src_folders)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${folder}" AND NOT folder IN_LIST folders)
    list(APPEND problems "src/${folder}/ has no entry in README.md's include directions")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/apps/*.h" "${SOURCE_DIR}/apps/*.cpp")
set(checked 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^apps/")
    set(folder "apps")
  else()
    string(REGEX REPLACE "^src/([^/]+)/.*$" "\\1" folder "${source}")
  endif()
  if(NOT folder IN_LIST folders)
    continue() # reported above
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    math(EXPR checked "${checked} + 1")
    if(NOT header MATCHES "^([^/]+)/")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target IN_LIST folders AND NOT target IN_LIST allowed_${folder})
      list(APPEND problems "${source}: ${folder} may not include ${target} (#include \"${header}\")")
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${count} problem(s) with the include directions of README.md:\n  ${text}")
endif()
list(LENGTH sources files)
message(STATUS "include directions hold (${files} files, ${checked} quoted includes)")
