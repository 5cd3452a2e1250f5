# Fails when a source file breaks the layer order, so that the layers keep
# running one way:
#
#   engine <- picture <- app <- views <- common <- simulator, editor <- program
#   (resources sits below app; cli uses the engine and picture; python the
#   engine; resetprefs nothing)
#
# Run as: cmake -DSOURCE_DIR=<repository root> -P LayerOrder.cmake
#
# Every C++ file of every top-level folder is read, subfolders included
# (engine/sub/x.h belongs to engine/); hidden folders and build trees (a
# folder holding CMakeCache.txt) are skipped. The rules:
#   - a folder that holds C++ files must be one of the known folders below;
#   - a header name held by two folders is an error: an include of it would
#     depend on the search order;
#   - an include, quoted or angled, that names a project header (the include's
#     text matches the end of the header's path) must name one of a folder the
#     including folder may use;
#   - engine/ includes, besides its own headers, only the standard C++
#     headers and the operating-system headers of EngineHeaders.cmake, so
#     that it builds and runs without a display or a toolkit.
# Other includes that name no project header (the toolkit's, generated ones)
# are not the check's business outside engine/.

cmake_minimum_required(VERSION 3.20)

# The known folders and what each may include.
set(product_layers engine picture resources app views common simulator editor program cli resetprefs)
set(allowed_engine engine)
set(allowed_picture engine picture)
set(allowed_resources resources)
set(allowed_app engine picture resources app)
set(allowed_views engine picture resources app views)
set(allowed_common engine picture resources app views common)
set(allowed_simulator engine picture resources app views common simulator)
set(allowed_editor engine picture resources app views common editor)
set(allowed_program engine picture resources app views common simulator editor program)
set(allowed_cli engine picture cli)
set(allowed_resetprefs resetprefs)
# The Python extension module wraps the engine alone.
set(allowed_python engine python)
# Tests and benchmarks reach every product folder; the tests also replay the
# fuzz targets' inputs. The fuzz targets read the engine's files and the
# texture font (views/TextureFont.*, standard C++).
set(allowed_tests ${product_layers} fuzz tests)
set(allowed_bench ${product_layers} bench)
set(allowed_fuzz engine views fuzz)
# Scripts only today; a C++ helper there would stand alone.
set(allowed_tools tools)
set(known_folders ${product_layers} python tests bench fuzz tools)

include("${CMAKE_CURRENT_LIST_DIR}/EngineHeaders.cmake")

set(cxx_patterns *.h *.hh *.hpp *.hxx *.ipp *.inl *.tcc *.cpp *.cc *.cxx *.c++)
set(header_extensions .h .hh .hpp .hxx .ipp .inl .tcc)

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "no source tree at '${SOURCE_DIR}'")
endif()

# Every C++ file, as a path relative to SOURCE_DIR, with its top-level folder.
set(problems "")
set(files "")
file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT entries)
foreach(entry IN LISTS entries)
  if(entry MATCHES "^\\." OR NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}"
     OR EXISTS "${SOURCE_DIR}/${entry}/CMakeCache.txt")
    continue()
  endif()
  set(globs "")
  foreach(pattern IN LISTS cxx_patterns)
    list(APPEND globs "${SOURCE_DIR}/${entry}/${pattern}")
  endforeach()
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" ${globs})
  if(NOT found)
    continue()
  endif()
  list(SORT found)
  if(NOT entry IN_LIST known_folders)
    list(GET found 0 first)
    string(REPLACE ";" "/, " known "${known_folders}")
    list(APPEND problems "${first}: ${entry}/ is not a known folder (known: ${known}/); give it a place in the layer order")
    continue()
  endif()
  list(APPEND files ${found})
endforeach()
set(globs "")
foreach(pattern IN LISTS cxx_patterns)
  list(APPEND globs "${SOURCE_DIR}/${pattern}")
endforeach()
file(GLOB loose RELATIVE "${SOURCE_DIR}" ${globs})
foreach(file IN LISTS loose)
  list(APPEND problems "${file}: a C++ file at the top of the tree belongs to no folder of the layer order")
endforeach()

# Which headers carry each file name (keyed by a hash of the name, which is
# safe as a variable name whatever the name holds).
set(header_names "")
foreach(file IN LISTS files)
  get_filename_component(extension "${file}" LAST_EXT)
  if(NOT extension IN_LIST header_extensions)
    continue()
  endif()
  get_filename_component(name "${file}" NAME)
  string(MD5 key "${name}")
  if(NOT DEFINED headers_${key})
    list(APPEND header_names "${name}")
  endif()
  list(APPEND headers_${key} "${file}")
endforeach()
foreach(name IN LISTS header_names)
  string(MD5 key "${name}")
  set(owners "")
  foreach(header IN LISTS headers_${key})
    string(REGEX REPLACE "/.*$" "" folder "${header}")
    list(APPEND owners ${folder})
  endforeach()
  list(REMOVE_DUPLICATES owners)
  list(LENGTH owners count)
  if(count GREATER 1)
    string(REPLACE ";" ", " shown "${headers_${key}}")
    list(APPEND problems "${name} is held by two folders (${shown}): an include of it would depend on the search order")
  endif()
endforeach()

# The folder of the project header an include names, or "" for none: the
# include's text must match the end of the header's path.
function(included_folder text result)
  get_filename_component(name "${text}" NAME)
  string(MD5 key "${name}")
  # A relative path up and over ("../app/x.h") names the same header.
  string(REGEX REPLACE "^(\\.\\.?/)+" "" text "${text}")
  string(LENGTH "/${text}" text_length)
  foreach(header IN LISTS headers_${key})
    string(LENGTH "/${header}" header_length)
    math(EXPR start "${header_length} - ${text_length}")
    if(start LESS 0)
      continue()
    endif()
    string(SUBSTRING "/${header}" ${start} -1 tail)
    if(tail STREQUAL "/${text}")
      string(REGEX REPLACE "/.*$" "" folder "${header}")
      set(${result} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

set(include_line "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
foreach(file IN LISTS files)
  string(REGEX REPLACE "/.*$" "" layer "${file}")
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "${include_line}")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "${include_line}" matched "${line}")
    if(NOT matched)
      continue()
    endif()
    set(opening "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    if(opening STREQUAL "<")
      set(shown "<${text}>")
    else()
      set(shown "\"${text}\"")
    endif()
    included_folder("${text}" target)
    if(target)
      if(NOT target IN_LIST allowed_${layer})
        string(REPLACE ";" "/, " may "${allowed_${layer}}")
        list(APPEND problems "${file}: includes ${shown} of ${target}/, but ${layer}/ may include only ${may}/")
      endif()
    elseif(layer STREQUAL "engine")
      if(NOT opening STREQUAL "<" OR NOT text IN_LIST engine_outside_headers)
        list(APPEND problems "${file}: includes ${shown}, which is neither an engine/ header nor on the engine's list of standard headers (tests/EngineHeaders.cmake)")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "no C++ files found under ${SOURCE_DIR}")
endif()
if(problems)
  # Printed as they are (a fatal error's text would be rewrapped), one a line.
  list(LENGTH problems count)
  string(REPLACE ";" "\n" problems "${problems}")
  message(NOTICE "${problems}")
  message(FATAL_ERROR "the layer order is broken (${count} finding(s) above)")
endif()
message(STATUS "${checked} files keep the layer order")
