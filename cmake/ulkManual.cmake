# The manual pages of a program built on the front end, written by the
# program itself at build time (NAME_GRAMMAR=pages, then NAME_GRAMMAR=man for
# each page) and installed where man finds them:
#
#   ulk_add_manual(notes)
#
# Options: NAME, the program's name in its grammar when the target is named
# otherwise (it names the variable, NOTES_GRAMMAR); DIRECTORY, where the
# pages are written (default: <binary dir>/<target>-man); COMPONENT, the
# install component; COMPRESS, gzip -9n as Debian ships pages; NO_INSTALL,
# the pages written but not installed; DATE_EPOCH,
# the pages' date in seconds (default: SOURCE_DATE_EPOCH at configure time,
# else none). The program must run where it is built.
include(${CMAKE_CURRENT_LIST_DIR}/ulkVariable.cmake)

function(ulk_add_manual target)
  # Beside this file, wherever the function is called from: a project that
  # takes ulk in as a subproject calls it from its own directories.
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ulkWriteManual.cmake)
  cmake_parse_arguments(PARSE_ARGV 1 arg "COMPRESS;NO_INSTALL" "NAME;DIRECTORY;COMPONENT;DATE_EPOCH"
                        "")
  if(NOT arg_NAME)
    set(arg_NAME ${target})
  endif()
  if(NOT arg_DIRECTORY)
    set(arg_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}-man)
  endif()
  if(NOT DEFINED arg_DATE_EPOCH)
    set(arg_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  endif()
  ulk_program_variable(${arg_NAME} variable)
  set(stamp ${arg_DIRECTORY}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DVARIABLE=${variable}_GRAMMAR
            -DDIRECTORY=${arg_DIRECTORY} -DCOMPRESS=${arg_COMPRESS}
            -DDATE_EPOCH=${arg_DATE_EPOCH} -P ${script}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${target} ${script}
    COMMENT "Writing the manual pages of ${target} in ${arg_DIRECTORY}")
  add_custom_target(${target}_manual ALL DEPENDS ${stamp})
  if(arg_NO_INSTALL)
    return()
  endif()
  include(GNUInstallDirs)
  set(component)
  if(arg_COMPONENT)
    set(component COMPONENT ${arg_COMPONENT})
  endif()
  install(DIRECTORY ${arg_DIRECTORY}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 ${component})
endfunction()
