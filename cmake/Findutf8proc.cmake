# utf8proc, for Unicode character properties: the imported target
# utf8proc::utf8proc, preferring the static library. Found when the library
# is; its header is needed to build ulk, not to link against it (no public
# header of ulk includes it), so a consumer of the installed package needs
# only the library.
if(NOT TARGET utf8proc::utf8proc)
  find_library(UTF8PROC_LIBRARY NAMES libutf8proc.a utf8proc)
  find_path(UTF8PROC_INCLUDE_DIR utf8proc.h)
  include(FindPackageHandleStandardArgs)
  find_package_handle_standard_args(utf8proc REQUIRED_VARS UTF8PROC_LIBRARY)
  if(utf8proc_FOUND)
    add_library(utf8proc::utf8proc UNKNOWN IMPORTED)
    set_target_properties(utf8proc::utf8proc PROPERTIES
      IMPORTED_LOCATION "${UTF8PROC_LIBRARY}"
      INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
    if(UTF8PROC_INCLUDE_DIR)
      set_target_properties(utf8proc::utf8proc PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${UTF8PROC_INCLUDE_DIR}")
    endif()
  endif()
endif()
