# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the HTML manual: cmake -DTEMPLATE=... -DOUTPUT=... -DVERSION=...
#   -DLEVELS_DIR=... -DSETS="a.niv;b.niv" -P MakeManual.cmake
# Each shipped level set becomes a row with its name and its number of
# levels (192 bytes a level), read from the set files the build made.
set(rows "")
foreach(set_file IN LISTS SETS)
  set(path "${LEVELS_DIR}/${set_file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "Level set ${path} is missing")
  endif()
  file(SIZE "${path}" bytes)
  math(EXPR levels "${bytes} / 192")
  string(REGEX REPLACE "\\.niv$" "" name "${set_file}")
  string(REPLACE "&" "&amp;" name "${name}")
  string(REPLACE "<" "&lt;" name "${name}")
  string(REPLACE ">" "&gt;" name "${name}")
  string(APPEND rows "  <tr><td>${name}</td><td>${levels}</td></tr>\n")
endforeach()
string(REGEX REPLACE "\n$" "" CALBRA_LEVEL_SET_ROWS "${rows}")
set(CALBRA_VERSION "${VERSION}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
