# SPDX-License-Identifier: GPL-3.0-or-later
# The game's layers, each a static library that links only the layers below
# it (see the README's layer list).
#
# A layer's include folder holds links to its own headers and nothing else
# (build/layers/<library>/), and no source folder is on any include path: a
# file sees the headers of its own layer and of the layers it links, so an
# include of a header from a layer above fails to compile. Two folders hold
# headers of two layers each (game/play: the model and the playing screen;
# game/shell: the model's settings, the stage and the shell), and the
# compiler finds a header beside the including file whatever the include
# path says; for those, the build checks every layer's own includes
# (CheckLayerIncludes.cmake) before it compiles the layer.
#
#   calbra_layer(NAME SOURCES files... [LAYERS lower layers...])
#
# SOURCES are relative to the calling folder, headers included; LAYERS are
# linked PUBLIC (a layer's headers may name theirs). Other libraries are
# added with target_link_libraries as usual.
set(CALBRA_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckLayerIncludes.cmake)

function(calbra_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;LAYERS" ${ARGN})
  add_library(${name} STATIC ${LAYER_SOURCES})
  target_link_libraries(${name} PUBLIC ${LAYER_LAYERS})

  set(folder ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  set(own "")
  set(files "")
  foreach(source ${LAYER_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(file ${source} NAME)
    list(APPEND files ${path})
    if(file MATCHES "\\.h$")
      file(CREATE_LINK ${path} ${folder}/${file} SYMBOLIC)
      list(APPEND own ${file})
    endif()
  endforeach()
  target_include_directories(${name} PUBLIC ${folder})

  # The headers this layer may include: its own and those of every layer
  # below that it links, directly or through them.
  set(allowed ${own})
  foreach(lower ${LAYER_LAYERS})
    get_property(seen GLOBAL PROPERTY CALBRA_LAYER_HEADERS_${lower})
    list(APPEND allowed ${seen})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY CALBRA_LAYER_HEADERS_${name} ${allowed})

  file(WRITE ${folder}.allowed "${allowed}")
  file(WRITE ${folder}.files "${files}")
  set(stamp ${folder}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${name} -DALLOWED=${folder}.allowed -DFILES=${folder}.files
            -DSTAMP=${stamp} -P ${CALBRA_LAYER_CHECK}
    DEPENDS ${files} ${folder}.allowed ${folder}.files ${CALBRA_LAYER_CHECK}
    COMMENT "Checking the includes of the layer ${name}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()
