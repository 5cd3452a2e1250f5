# Fails when a source file includes a header of a folder that lies above its
# own, so that the layers keep running one way:
#
#   engine <- picture <- app <- views <- common <- simulator, editor <- program
#   (resources sits below app; cli uses the engine and picture; resetprefs nothing)
#
# Run as: cmake -DSOURCE_DIR=<repository root> -P LayerOrder.cmake
# A quoted include is looked up by file name in the project's folders; headers
# that no folder holds (the toolkit's, generated ones) are not the check's
# business. A header name that two folders hold is an error: it would make the
# include depend on the search order.

cmake_minimum_required(VERSION 3.20)

set(layers engine picture resources app views common simulator editor program cli resetprefs)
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

# Which folder holds each header name.
set(problems "")
foreach(layer IN LISTS layers)
  file(GLOB headers "${SOURCE_DIR}/${layer}/*.h")
  foreach(header IN LISTS headers)
    get_filename_component(name "${header}" NAME)
    string(MAKE_C_IDENTIFIER "${name}" key)
    if(DEFINED owner_${key})
      list(APPEND problems "${name} is in both ${owner_${key}}/ and ${layer}/")
    else()
      set(owner_${key} ${layer})
    endif()
  endforeach()
endforeach()

set(checked 0)
foreach(layer IN LISTS layers)
  file(GLOB sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      get_filename_component(name "${included}" NAME)
      string(MAKE_C_IDENTIFIER "${name}" key)
      if(NOT DEFINED owner_${key})
        continue()
      endif()
      set(target ${owner_${key}})
      if(NOT target IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(REPLACE ";" "/, " may "${allowed_${layer}}")
        list(APPEND problems "${shown} includes ${target}/${name}: ${layer}/ may include only ${may}/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
if(problems)
  string(REPLACE ";" "\n" problems "${problems}")
  message(FATAL_ERROR "includes against the layer order:\n${problems}")
endif()
message(STATUS "${checked} files keep the layer order")
