# One library per folder, and a library sees only its own folder and the folders below it.
#
# Each library's sources are compiled through a tree of links under build/layers/<lib>/ that holds
# its own files and the headers of the folders it may include, and nothing else; that tree is its
# only include folder of the game. An include of a folder above therefore does not resolve, however
# it is spelled: "match/X.h" and <match/X.h> find no such file in the tree, and "../match/X.h" is
# looked up beside the linked source, inside the tree, too. cmake/CheckLayers.cmake reads the same
# rules as text first, so a refused include is named with its file and line before the compiler
# says "no such file".

# Every folder that is a library of its own. A library's folder takes in its subfolders, except
# those that are libraries themselves.
set(TIVOLAN_LAYER_FOLDERS "" CACHE INTERNAL "")

function(tivolan_declare_folders)
  set(TIVOLAN_LAYER_FOLDERS ${ARGN} CACHE INTERNAL "")
endfunction()

# The folder and its subfolders that are not libraries of their own.
function(tivolan_folder_dirs out folder)
  set(dirs ${folder})
  file(GLOB_RECURSE subs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*)
  foreach(sub ${subs})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${sub})
      continue()
    endif()
    set(own TRUE)
    foreach(other ${TIVOLAN_LAYER_FOLDERS})
      if(NOT other STREQUAL folder AND (sub STREQUAL other OR sub MATCHES "^${other}/"))
        set(own FALSE)
      endif()
    endforeach()
    file(GLOB code ${CMAKE_SOURCE_DIR}/${sub}/*.h ${CMAKE_SOURCE_DIR}/${sub}/*.cpp)
    if(own AND code)
      list(APPEND dirs ${sub})
    endif()
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# tivolan_layer(LIB FOLDER [LINKS libs...] [MAY_INCLUDE folders...] [PRIVATE_LINKS libs...])
# MAY_INCLUDE names every folder below that the library may include (the whole way down).
function(tivolan_layer lib folder)
  cmake_parse_arguments(L "" "" "LINKS;MAY_INCLUDE;PRIVATE_LINKS" ${ARGN})
  set(tree ${CMAKE_BINARY_DIR}/layers/${lib})
  file(REMOVE_RECURSE ${tree})

  tivolan_folder_dirs(own ${folder})
  set(allowed ${own})
  foreach(f ${L_MAY_INCLUDE})
    tivolan_folder_dirs(d ${f})
    list(APPEND allowed ${d})
  endforeach()

  # The tree: every file of the library's own folder, the headers of the folders it may include.
  set(src)
  set(watched)
  foreach(dir ${allowed})
    list(FIND own ${dir} mine)
    if(mine GREATER -1)
      file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND watched ${files})
    else()
      file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    endif()
    file(MAKE_DIRECTORY ${tree}/${dir})
    foreach(f ${files})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${f} ${tree}/${f} SYMBOLIC)
      if(mine GREATER -1 AND f MATCHES "\\.cpp$")
        list(APPEND src ${tree}/${f})
      endif()
    endforeach()
  endforeach()
  if(NOT src)
    # A folder of headers alone is still a library, so that its includes are checked.
    file(WRITE ${tree}/empty.cpp "")
    set(src ${tree}/empty.cpp)
  endif()

  add_library(${lib} STATIC ${src})
  target_include_directories(${lib} PRIVATE ${tree})
  if(L_LINKS)
    target_link_libraries(${lib} PUBLIC ${L_LINKS})
  endif()
  if(L_PRIVATE_LINKS)
    target_link_libraries(${lib} PRIVATE ${L_PRIVATE_LINKS})
  endif()
  set_property(TARGET ${lib} PROPERTY TIVOLAN_TREE ${tree})

  # The same rules read as text, to name the offending line.
  list(TRANSFORM watched PREPEND ${CMAKE_SOURCE_DIR}/)
  string(REPLACE "/" "_" tag ${folder})
  set(stamp ${CMAKE_BINARY_DIR}/layers/${tag}.ok)
  string(REPLACE ";" "," ownText "${own}")
  string(REPLACE ";" "," allowedText "${allowed}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DFOLDER=${folder} -DOWN=${ownText}
            -DALLOWED=${allowedText} -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${watched} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the includes of ${folder}/" VERBATIM)
  add_custom_target(${lib}_layers DEPENDS ${stamp})
  add_dependencies(${lib} ${lib}_layers)
endfunction()
