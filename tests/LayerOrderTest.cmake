# Checks the layer check itself: a small tree that keeps the layer order
# passes, and each fault of the table below, planted in a fresh copy of that
# tree, fails it with a message that names the file and the broken rule.
#
# Run as: cmake -DCHECK=<LayerOrder.cmake> -DSCRATCH=<empty folder to use> -P LayerOrderTest.cmake

cmake_minimum_required(VERSION 3.20)

set(failures "")

# A tree that keeps every rule: each layer includes the one below with both
# include forms, the engine uses standard and listed POSIX headers, GUI layers
# use toolkit headers, and data folders and a build tree hold what they hold.
function(write_sound_tree root)
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/engine/Core.h" "#pragma once\n#include <vector>\n#include <string_view>\n")
  file(WRITE "${root}/engine/Core.cpp" "#include \"Core.h\"\n#include <unistd.h>\n#include <sys/stat.h>\n")
  file(WRITE "${root}/engine/store/Cells.hpp" "#include \"Core.h\"\n  #  include <cstdint>\n")
  file(WRITE "${root}/picture/Picture.h" "#include <Core.h>\n#include \"store/Cells.hpp\"\n")
  file(WRITE "${root}/app/App.h" "#include \"Picture.h\"\n#include <wx/string.h>\n")
  file(WRITE "${root}/views/View.h" "#include \"App.h\"\n#include <GL/glu.h>\n")
  file(WRITE "${root}/simulator/Frame.h" "#include \"View.h\"\n")
  file(WRITE "${root}/python/Module.cc" "#include <Python.h>\n#include \"Core.h\"\n")
  file(WRITE "${root}/tests/gui/FrameTest.cpp" "#include \"Frame.h\"\n#include \"View.h\"\n")
  file(WRITE "${root}/examples/seed.tdp" "not C++\n")
  file(WRITE "${root}/build/CMakeCache.txt" "\n")
  file(WRITE "${root}/build/CMakeFiles/CompilerId.cpp" "#include \"View.h\"\n")
  file(WRITE "${root}/.hidden/Stray.cpp" "#include \"View.h\"\n")
endfunction()

function(run_check root result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# expect_failure(NAME FILE CONTENT EXPECTED...): plants FILE with CONTENT in a
# sound tree and expects the check to fail with every EXPECTED text in its
# message.
function(expect_failure name file content)
  set(root "${SCRATCH}/${name}")
  write_sound_tree("${root}")
  file(WRITE "${root}/${file}" "${content}")
  run_check("${root}" code output)
  if(code EQUAL 0)
    list(APPEND failures "${name}: the check passed with ${file} planted")
  else()
    foreach(expected IN LISTS ARGN)
      string(FIND "${output}" "${expected}" at)
      if(at EQUAL -1)
        list(APPEND failures "${name}: the message lacks '${expected}':\n${output}")
      endif()
    endforeach()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

write_sound_tree("${SCRATCH}/sound")
run_check("${SCRATCH}/sound" code output)
if(NOT code EQUAL 0)
  list(APPEND failures "the sound tree fails:\n${output}")
endif()

#              case                 planted file                 its content                              the message names
expect_failure(quoted_upward        engine/Up.cpp                "#include \"App.h\"\n"                   "engine/Up.cpp: includes \"App.h\" of app/" "engine/ may include only engine/")
expect_failure(angled_upward        picture/Up.cpp               "#include <View.h>\n"                    "picture/Up.cpp: includes <View.h> of views/" "picture/ may include only engine/, picture/")
expect_failure(path_upward          engine/Up.cpp                "#include \"simulator/Frame.h\"\n"       "engine/Up.cpp: includes \"simulator/Frame.h\" of simulator/")
expect_failure(relative_upward      engine/sub/Up.cpp            "#include \"../../app/App.h\"\n"     "engine/sub/Up.cpp: includes \"../../app/App.h\" of app/")
expect_failure(in_subfolder         engine/deep/er/Up.h          "#include \"View.h\"\n"                  "engine/deep/er/Up.h: includes \"View.h\" of views/" "engine/ may include only engine/")
expect_failure(in_hpp               views/Up.hpp                 "#include \"Frame.h\"\n"                 "views/Up.hpp: includes \"Frame.h\" of simulator/" "views/ may include only")
expect_failure(in_inl               common/Up.inl                "# include <Frame.h>\n"                  "common/Up.inl: includes <Frame.h> of simulator/")
expect_failure(python_beyond_engine python/Up.cc                 "#include \"App.h\"\n"                   "python/Up.cc: includes \"App.h\" of app/" "python/ may include only engine/, python/")
expect_failure(unknown_folder       gadgets/tool/Thing.cxx       "int x;\n"                               "gadgets/tool/Thing.cxx: gadgets/ is not a known folder")
expect_failure(loose_file           Loose.cpp                    "int x;\n"                               "Loose.cpp: a C++ file at the top of the tree belongs to no folder")
expect_failure(gl_in_engine         engine/Draw.cpp              "#include <GL/glu.h>\n"                  "engine/Draw.cpp: includes <GL/glu.h>, which is neither an engine/ header nor on the engine's list")
expect_failure(toolkit_in_engine    engine/sub/Text.h            "#include <wx/string.h>\n"               "engine/sub/Text.h: includes <wx/string.h>, which is neither")
expect_failure(quoted_outside       engine/Text.cpp              "#include \"wx/string.h\"\n"             "engine/Text.cpp: includes \"wx/string.h\", which is neither")
expect_failure(unlisted_posix       engine/Net.cpp               "#include <sys/socket.h>\n"              "engine/Net.cpp: includes <sys/socket.h>, which is neither")
expect_failure(name_in_two_folders  app/sub/Core.h               "#pragma once\n"                         "Core.h is held by two folders (app/sub/Core.h, engine/Core.h)" "depend on the search order")

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "the layer check misses faults:\n${failures}")
endif()
message(STATUS "the layer check passes the sound tree and catches every planted fault")
