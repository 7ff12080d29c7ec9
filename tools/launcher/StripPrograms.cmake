# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the packages' files are staged: strips every program the
# way Debian's own packages are stripped (dh_strip), debug information, the
# compiler's .comment and the .note section, keeping the build ID notes.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_SYMLINK "${path}")
    continue()
  endif()
  file(READ "${path}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${path}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not strip ${path}")
    endif()
  endif()
endforeach()
