# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the build for one layer (see Layers.cmake): fails when one of the
# layer's files includes, by a quoted name, a header that lies beside it in
# its folder but belongs to no layer it may see, i.e. to a layer above it.
# Headers found nowhere beside the file are left to the compiler, which
# finds only those the layer may see.
#
#   cmake -DLAYER=name -DALLOWED=file -DFILES=file -DSTAMP=file -P CheckLayerIncludes.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${ALLOWED} allowed)
file(READ ${FILES} files)
set(faults "")
foreach(path ${files})
  get_filename_component(folder ${path} DIRECTORY)
  file(STRINGS ${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(NOT header IN_LIST allowed AND EXISTS ${folder}/${header})
      string(APPEND faults "  ${path} includes ${header}, a header of a layer above ${LAYER}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Upward include:\n${faults}")
endif()
file(TOUCH ${STAMP})
