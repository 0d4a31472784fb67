# The prefix of a program's variables as the engine names them (NOTES for
# NOTES_GRAMMAR, NOTES_COMPLETE): upper case, other than letters and digits
# '_', and '_' before a leading digit.
function(ulk_program_variable name out)
  string(TOUPPER "${name}" variable)
  string(REGEX REPLACE "[^A-Z0-9]" "_" variable "${variable}")
  if(variable MATCHES "^[0-9]")
    set(variable "_${variable}")
  endif()
  set(${out} ${variable} PARENT_SCOPE)
endfunction()
