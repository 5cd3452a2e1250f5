# Fails when a source file breaks the layer order, so that the layers keep
# running one way:
#
#   engine <- picture <- app <- views <- common <- simulator, editor <- program
#   (resources sits below app; cli and python use the engine and picture;
#   resetprefs nothing)
#
# Run as: cmake -DSOURCE_DIR=<repository root> -P LayerOrder.cmake
#
# Every C++ file of every top-level folder is read, subfolders included
# (engine/sub/x.h belongs to engine/); hidden top-level folders and build
# trees at any depth (a folder holding CMakeCache.txt or CMakeFiles/) are
# skipped, except that a known folder may not be a build tree. The rules:
#   - a folder that holds C++ files must be one of the known folders below;
#   - a header name held by two folders is an error: an include of it would
#     depend on the search order;
#   - an include, quoted or angled, that names a project header (the include's
#     normalised text matches the end of the header's path, or, for a path that
#     climbs or is absolute, its file name) must name one of a folder the
#     including folder may use;
#   - engine/ includes, besides its own headers, only the standard C++
#     headers and the operating-system headers of EngineHeaders.cmake, so
#     that it builds and runs without a display or a toolkit; it may not
#     include through a macro or use #include_next, whose header the text
#     does not show.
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
# The Python extension module wraps the engine and draws with picture/.
set(allowed_python engine picture python)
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

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "no source tree at '${SOURCE_DIR}'")
endif()

# Absolute, so that the globs below and absolute includes are read against
# the same root whatever folder the check runs in.
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
cmake_path(SET source_root NORMALIZE "${SOURCE_DIR}/")

# Every C++ file, as a path relative to SOURCE_DIR. The tree is walked folder
# by folder so that build trees are never entered: below the top level, a
# folder holding a CMakeCache.txt or a CMakeFiles/ folder is a build tree
# (anywhere, as QOR_BUILD_DIR may put it: build/debug, out/release, tests/build)
# and all it holds is left out, CMake's compiler-identification sources
# included, before any top-level folder is judged. A CMakeFiles/ folder is
# CMake's own and never read. A known folder that is itself a build tree is a
# finding, and its sources are still checked: skipping it would hide a layer.
set(problems "")
set(files "")
set(cxx_file "\\.(h|hh|hpp|hxx|ipp|inl|tcc|cpp|cc|cxx|c\\+\\+)$")
set(header_file "\\.(h|hh|hpp|hxx|ipp|inl|tcc)$")

# Whether a folder (relative to SOURCE_DIR) is a build tree.
function(is_build_tree folder result)
  if(EXISTS "${SOURCE_DIR}/${folder}/CMakeCache.txt" OR IS_DIRECTORY "${SOURCE_DIR}/${folder}/CMakeFiles")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# cxx_files_under(TOP RESULT): the C++ files under the top-level folder TOP,
# sorted, without those of build trees below it. Symbolic links to folders
# are not followed (a link could loop or leave the tree).
function(cxx_files_under top result)
  set(found "")
  set(pending "${top}")
  while(pending)
    list(POP_FRONT pending folder)
    file(GLOB children RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES true "${SOURCE_DIR}/${folder}/*")
    foreach(child IN LISTS children)
      if(IS_DIRECTORY "${SOURCE_DIR}/${child}")
        get_filename_component(name "${child}" NAME)
        if(IS_SYMLINK "${SOURCE_DIR}/${child}" OR name STREQUAL "CMakeFiles")
          continue()
        endif()
        is_build_tree("${child}" build)
        if(NOT build)
          list(APPEND pending "${child}")
        endif()
      elseif(child MATCHES "${cxx_file}")
        list(APPEND found "${child}")
      endif()
    endforeach()
  endwhile()
  list(SORT found)
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT entries)
foreach(entry IN LISTS entries)
  if(entry MATCHES "^\\." OR entry STREQUAL "CMakeFiles" OR NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}")
    continue()
  endif()
  is_build_tree("${entry}" build)
  set(known FALSE)
  if(entry IN_LIST known_folders)
    set(known TRUE)
  endif()
  if(build AND NOT known)
    continue()
  endif()
  if(build)
    list(APPEND problems "${entry}/: a known folder holds a build tree (CMakeCache.txt or CMakeFiles/), build it in a folder of its own")
  endif()
  cxx_files_under("${entry}" found)
  if(NOT found)
    continue()
  endif()
  if(NOT known)
    list(GET found 0 first)
    string(REPLACE ";" "/, " known_list "${known_folders}")
    list(APPEND problems "${first}: ${entry}/ is not a known folder (known: ${known_list}/), give it a place in the layer order")
    continue()
  endif()
  list(APPEND files ${found})
endforeach()
file(GLOB loose RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(file IN LISTS loose)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${file}" AND file MATCHES "${cxx_file}")
    list(APPEND problems "${file}: a C++ file at the top of the tree belongs to no folder of the layer order")
  endif()
endforeach()

# Which headers carry each file name (keyed by a hash of the name, which is
# safe as a variable name whatever the name holds).
set(header_names "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "${header_file}")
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

# The folder of the project header an include names, or "" for none.
# FILE is the including file, QUOTED whether the include is "...". The text is
# normalised first ("app/../simulator/x.h" is "simulator/x.h"; an absolute path
# is taken relative to SOURCE_DIR). Then, in order:
#   - a quoted include names the header at its path from the including file's
#     folder, as the compiler looks there first;
#   - the text, without leading "../", matches the end of a header's path, as
#     an include folder would resolve it;
#   - a text that was absolute or held "." or ".." parts names the header of
#     its file name: its folder part cannot be resolved here, and a climb out
#     and back in must not hide the header it reaches. A plain path such as
#     <wx/string.h> is left to its own folder.
function(included_folder file quoted text result)
  set(${result} "" PARENT_SCOPE)
  set(roundabout FALSE)
  if(text MATCHES "(^|/)\\.\\.?(/|$)")
    set(roundabout TRUE)
  endif()
  cmake_path(IS_ABSOLUTE text absolute)
  if(absolute)
    set(roundabout TRUE)
    cmake_path(SET text NORMALIZE "${text}")
    cmake_path(RELATIVE_PATH text BASE_DIRECTORY "${source_root}")
  endif()
  cmake_path(SET text NORMALIZE "${text}")
  get_filename_component(name "${text}" NAME)
  string(MD5 key "${name}")
  if(quoted AND NOT absolute)
    get_filename_component(folder "${file}" DIRECTORY)
    cmake_path(SET joined NORMALIZE "${folder}/${text}")
    if(joined IN_LIST headers_${key})
      string(REGEX REPLACE "/.*$" "" top "${joined}")
      set(${result} ${top} PARENT_SCOPE)
      return()
    endif()
  endif()
  string(REGEX REPLACE "^(\\.\\./)+" "" text "${text}")
  string(LENGTH "/${text}" text_length)
  foreach(header IN LISTS headers_${key})
    string(LENGTH "/${header}" header_length)
    math(EXPR start "${header_length} - ${text_length}")
    if(start LESS 0)
      continue()
    endif()
    string(SUBSTRING "/${header}" ${start} -1 tail)
    if(tail STREQUAL "/${text}")
      string(REGEX REPLACE "/.*$" "" top "${header}")
      set(${result} ${top} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(roundabout AND headers_${key})
    list(GET headers_${key} 0 header)
    string(REGEX REPLACE "/.*$" "" top "${header}")
    set(${result} ${top} PARENT_SCOPE)
  endif()
endfunction()

# Any include directive; of those, the ones of a "..." or <...> header.
set(directive_line "^[ \t]*#[ \t]*include")
set(include_line "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
foreach(file IN LISTS files)
  string(REGEX REPLACE "/.*$" "" layer "${file}")
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "${directive_line}")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" shown_line)
    if(line MATCHES "${directive_line}_next")
      # The next header of that name along the search path: which one it
      # finds depends on the build, not on the text.
      if(layer STREQUAL "engine")
        list(APPEND problems "${file}: '${shown_line}': the engine may not use #include_next, the header it reaches depends on the search path")
      endif()
      continue()
    endif()
    string(REGEX MATCH "${include_line}" matched "${line}")
    if(NOT matched)
      # An include through a macro: the header it names is not in the text.
      if(layer STREQUAL "engine" AND line MATCHES "${directive_line}([^a-zA-Z0-9_]|$)")
        list(APPEND problems "${file}: '${shown_line}' includes through a macro, which the engine may not: the header must be in the text to be checked")
      endif()
      continue()
    endif()
    set(opening "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    if(opening STREQUAL "<")
      set(shown "<${text}>")
      set(quoted FALSE)
    else()
      set(shown "\"${text}\"")
      set(quoted TRUE)
    endif()
    included_folder("${file}" ${quoted} "${text}" target)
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
