# The completion shims of a program built on the front end, written by the
# program itself at build time (NAME_COMPLETE=bash, zsh and fish, with
# NAME_COMPLETE_PROGRAM naming the program the shims run once installed)
# and installed where each shell looks:
#
#   ulk_add_completions(notes)
#
# Options: NAME, the program's name in its grammar when the target is named
# otherwise (it names the variables); PROGRAM, what the shims run at each
# Tab (default: NAME, found on PATH, as a package installs it; an absolute
# path for a program installed elsewhere); DIRECTORY, where the shims are
# written (default: <binary dir>/<target>-completions); ZSH_DIRECTORY, under
# the data directory (default: zsh/site-functions; Debian's zsh reads
# zsh/vendor-completions); COMPONENT, the install component; NO_INSTALL,
# the shims written but not installed. The program must run where it is
# built.
include(${CMAKE_CURRENT_LIST_DIR}/ulkVariable.cmake)

function(ulk_add_completions target)
  # Beside this file, wherever the function is called from.
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ulkWriteCompletions.cmake)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL"
                        "NAME;PROGRAM;DIRECTORY;ZSH_DIRECTORY;COMPONENT" "")
  if(NOT arg_NAME)
    set(arg_NAME ${target})
  endif()
  if(NOT arg_PROGRAM)
    set(arg_PROGRAM ${arg_NAME})
  endif()
  if(NOT arg_DIRECTORY)
    set(arg_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}-completions)
  endif()
  if(NOT arg_ZSH_DIRECTORY)
    set(arg_ZSH_DIRECTORY zsh/site-functions)
  endif()
  ulk_program_variable(${arg_NAME} variable)
  # The file names each shell looks its completion up by.
  set(bash ${arg_DIRECTORY}/${arg_NAME})
  set(zsh ${arg_DIRECTORY}/_${arg_NAME})
  set(fish ${arg_DIRECTORY}/${arg_NAME}.fish)
  add_custom_command(OUTPUT ${bash} ${zsh} ${fish}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DVARIABLE=${variable}_COMPLETE
            -DSHIM_PROGRAM=${arg_PROGRAM} -DBASH=${bash} -DZSH=${zsh} -DFISH=${fish}
            -P ${script}
    DEPENDS ${target} ${script}
    COMMENT "Writing the completions of ${target} in ${arg_DIRECTORY}"
    VERBATIM)
  add_custom_target(${target}_completions ALL DEPENDS ${bash} ${zsh} ${fish})
  if(arg_NO_INSTALL)
    return()
  endif()
  include(GNUInstallDirs)
  set(component)
  if(arg_COMPONENT)
    set(component COMPONENT ${arg_COMPONENT})
  endif()
  install(FILES ${bash} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          ${component})
  install(FILES ${zsh} DESTINATION ${CMAKE_INSTALL_DATADIR}/${arg_ZSH_DIRECTORY} ${component})
  install(FILES ${fish} DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
          ${component})
endfunction()
