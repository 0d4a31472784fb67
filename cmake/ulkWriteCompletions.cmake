# Run by ulk_add_completions (ulkCompletions.cmake) at build time:
#   cmake -DPROGRAM=... -DVARIABLE=NOTES_COMPLETE -DSHIM_PROGRAM=notes
#         -DBASH=... -DZSH=... -DFISH=... -P ulkWriteCompletions.cmake
foreach(shell bash zsh fish)
  string(TOUPPER ${shell} file)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${VARIABLE}=${shell}
                          ${VARIABLE}_PROGRAM=${SHIM_PROGRAM} ${PROGRAM}
                  OUTPUT_FILE ${${file}} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} did not write its ${shell} completion (${VARIABLE}=${shell}): ${status}")
  endif()
endforeach()
