# Checks the layer check itself: a small tree that keeps the layer order
# passes, each fault of the first table below, planted in a fresh copy of that
# tree, fails it with a message that names the file and the broken rule, and
# the files of the second table (build trees, includes within a layer) leave
# it passing.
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
  file(WRITE "${root}/python/Module.cc" "#include <Python.h>\n#include \"Core.h\"\n#include \"Picture.h\"\n")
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

# plant(ROOT FILE CONTENT [FILE CONTENT...]): a sound tree at ROOT with each
# FILE written with its CONTENT, in which @ROOT@ stands for ROOT.
function(plant root)
  write_sound_tree("${root}")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs file content)
    string(REPLACE "@ROOT@" "${root}" content "${content}")
    file(WRITE "${root}/${file}" "${content}")
  endwhile()
endfunction()

# expect_failure(NAME PLANT FILE CONTENT... EXPECT TEXT...): plants the files
# in a sound tree and expects the check to fail with every TEXT in its
# message.
function(expect_failure name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PLANT;EXPECT")
  set(root "${SCRATCH}/${name}")
  plant("${root}" ${arg_PLANT})
  run_check("${root}" code output)
  if(code EQUAL 0)
    list(APPEND failures "${name}: the check passed with ${arg_PLANT} planted")
  else()
    foreach(expected IN LISTS arg_EXPECT)
      string(FIND "${output}" "${expected}" at)
      if(at EQUAL -1)
        list(APPEND failures "${name}: the message lacks '${expected}':\n${output}")
      endif()
    endforeach()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# expect_pass(NAME FILE CONTENT...): plants the files in a sound tree, which
# must still pass.
function(expect_pass name)
  set(root "${SCRATCH}/${name}")
  plant("${root}" ${ARGN})
  run_check("${root}" code output)
  if(NOT code EQUAL 0)
    list(APPEND failures "${name}: the check fails:\n${output}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

write_sound_tree("${SCRATCH}/sound")
run_check("${SCRATCH}/sound" code output)
if(NOT code EQUAL 0)
  list(APPEND failures "the sound tree fails:\n${output}")
endif()

# Faults: each planted file breaks a rule the message must name.
#              case                 planted file                 its content                              the message names
expect_failure(quoted_upward        PLANT engine/Up.cpp          "#include \"App.h\"\n"                   EXPECT "engine/Up.cpp: includes \"App.h\" of app/" "engine/ may include only engine/")
expect_failure(angled_upward        PLANT picture/Up.cpp         "#include <View.h>\n"                    EXPECT "picture/Up.cpp: includes <View.h> of views/" "picture/ may include only engine/, picture/")
expect_failure(path_upward          PLANT engine/Up.cpp          "#include \"simulator/Frame.h\"\n"       EXPECT "engine/Up.cpp: includes \"simulator/Frame.h\" of simulator/")
expect_failure(relative_upward      PLANT engine/sub/Up.cpp      "#include \"../../app/App.h\"\n"         EXPECT "engine/sub/Up.cpp: includes \"../../app/App.h\" of app/")
expect_failure(climb_in_path        PLANT app/Up.cpp             "#include \"app/../simulator/Frame.h\"\n" EXPECT "app/Up.cpp: includes \"app/../simulator/Frame.h\" of simulator/" "app/ may include only")
expect_failure(climb_to_name        PLANT app/Up.cpp             "#include \"x/../Frame.h\"\n"            EXPECT "app/Up.cpp: includes \"x/../Frame.h\" of simulator/")
expect_failure(climb_elsewhere      PLANT app/sub/Up.h           "#include <../../other/Frame.h>\n"       EXPECT "app/sub/Up.h: includes <../../other/Frame.h> of simulator/")
expect_failure(absolute_path        PLANT app/Up.cpp             "#include \"@ROOT@/simulator/Frame.h\"\n" EXPECT "/simulator/Frame.h\" of simulator/" "app/ may include only")
expect_failure(in_subfolder         PLANT engine/deep/er/Up.h    "#include \"View.h\"\n"                  EXPECT "engine/deep/er/Up.h: includes \"View.h\" of views/" "engine/ may include only engine/")
expect_failure(in_hpp               PLANT views/Up.hpp           "#include \"Frame.h\"\n"                 EXPECT "views/Up.hpp: includes \"Frame.h\" of simulator/" "views/ may include only")
expect_failure(in_inl               PLANT common/Up.inl          "# include <Frame.h>\n"                  EXPECT "common/Up.inl: includes <Frame.h> of simulator/")
expect_failure(python_beyond_engine PLANT python/Up.cc           "#include \"App.h\"\n"                   EXPECT "python/Up.cc: includes \"App.h\" of app/" "python/ may include only engine/, picture/, python/")
# One finding, on one line: the message must not split into two entries.
expect_failure(unknown_folder       PLANT gadgets/tool/Thing.cxx "int x;\n"                               EXPECT "gadgets/tool/Thing.cxx: gadgets/ is not a known folder" "tools/), give it a place in the layer order" "(1 finding(s) above)")
expect_failure(loose_file           PLANT Loose.cpp              "int x;\n"                               EXPECT "Loose.cpp: a C++ file at the top of the tree belongs to no folder")
expect_failure(gl_in_engine         PLANT engine/Draw.cpp        "#include <GL/glu.h>\n"                  EXPECT "engine/Draw.cpp: includes <GL/glu.h>, which is neither an engine/ header nor on the engine's list")
expect_failure(toolkit_in_engine    PLANT engine/sub/Text.h      "#include <wx/string.h>\n"               EXPECT "engine/sub/Text.h: includes <wx/string.h>, which is neither")
expect_failure(quoted_outside       PLANT engine/Text.cpp        "#include \"wx/string.h\"\n"             EXPECT "engine/Text.cpp: includes \"wx/string.h\", which is neither")
expect_failure(unlisted_posix       PLANT engine/Net.cpp         "#include <sys/socket.h>\n"              EXPECT "engine/Net.cpp: includes <sys/socket.h>, which is neither")
expect_failure(macro_in_engine      PLANT engine/Gui.cpp         "#define GUI <wx/string.h>\n#include GUI\n" EXPECT "engine/Gui.cpp: '#include GUI' includes through a macro")
expect_failure(include_next         PLANT engine/vector          "\n" engine/Wrap.h "# include_next <vector>\n" EXPECT "engine/Wrap.h: '# include_next <vector>': the engine may not use #include_next")
expect_failure(name_in_two_folders  PLANT app/sub/Core.h         "#pragma once\n"                         EXPECT "Core.h is held by two folders (app/sub/Core.h, engine/Core.h)" "depend on the search order")
# A known folder that is a build tree is named, and its sources are still read.
expect_failure(build_in_engine      PLANT engine/CMakeCache.txt  "\n" engine/Up.cpp "#include \"App.h\"\n" EXPECT "engine/: a known folder holds a build tree" "engine/Up.cpp: includes \"App.h\" of app/")
expect_failure(build_files_in_tests PLANT tests/CMakeFiles/x.txt "\n"                                     EXPECT "tests/: a known folder holds a build tree")

# Build trees anywhere below the top level are no part of the source, however
# their files break the rules: CMake's compiler-identification sources, a
# header name held elsewhere, an include of a higher layer.
set(compiler_id "#include \"Frame.h\"\nint main() {}\n")
expect_pass(build_below_unknown     out/release/CMakeCache.txt "\n" out/release/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp "${compiler_id}")
expect_pass(build_files_only        builds/normal/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp "${compiler_id}")
expect_pass(build_in_tests          tests/build/CMakeCache.txt "\n" tests/build/gen/Core.h "#pragma once\n")
expect_pass(build_in_engine_sub     engine/build/CMakeFiles/x.txt "\n" engine/build/gen/Gen.cpp "#include <wx/string.h>\n")
# Relative includes within a layer, and an absolute one of the layer's own.
expect_pass(climb_within_engine     engine/sub/In.cpp "#include \"../Core.h\"\n#include \"./In.h\"\n" engine/sub/In.h "#include \"@ROOT@/engine/Core.h\"\n")

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "the layer check misses faults:\n${failures}")
endif()
message(STATUS "the layer check passes the sound tree and catches every planted fault")
