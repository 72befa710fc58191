# A test of the layers: in the tree a library is compiled through, an include of a folder above
# does not compile, whichever of the three spellings it takes, while one of a folder below does.
#   cmake -DCXX=... -DTREE=<build/layers/lib> -DFOLDER=<its folder> -DINCLUDES="a;b"
#         -DBELOW=<header it may include> -DABOVE=<header of a folder above, e.g. match/GameManager.h>
#         -P LayerProbe.cmake
cmake_minimum_required(VERSION 3.20)
set(flags -std=c++20 -fsyntax-only)
foreach(dir ${INCLUDES})
  list(APPEND flags -I${dir})
endforeach()

# Compiles one line in a file beside the library's own sources; returns the compiler's status.
function(probe out name line)
  set(file ${TREE}/${FOLDER}/layer_probe_${name}.cpp)
  file(WRITE ${file} "${line}\nint layer_probe_${name}() { return 0; }\n")
  execute_process(COMMAND ${CXX} ${flags} ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  file(REMOVE ${file})
  set(${out} ${rc} PARENT_SCOPE)
  set(${out}_text "${e}" PARENT_SCOPE)
endfunction()

set(failures "")
probe(rc below "#include \"${BELOW}\"")
if(NOT rc EQUAL 0)
  list(APPEND failures "an include of ${BELOW} from ${FOLDER}/ should compile:\n${rc_text}")
endif()
get_filename_component(aboveFolder ${ABOVE} DIRECTORY)
string(REGEX REPLACE "[^/]+" ".." up ${FOLDER})
foreach(spelling "\"${ABOVE}\"" "<${ABOVE}>" "\"${up}/${ABOVE}\"")
  string(MAKE_C_IDENTIFIER "${spelling}" id)
  probe(rc ${id} "#include ${spelling}")
  if(rc EQUAL 0)
    list(APPEND failures "#include ${spelling} from ${FOLDER}/ compiled: ${aboveFolder}/ lies above it")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${FOLDER}/ reaches ${BELOW} and not ${ABOVE}, in none of its spellings")
