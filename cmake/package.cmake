# Debian packages through CPack (`scripts/package` runs it): `ulk` with the
# program, and `libulk-cli-dev` with what a program built on the front end
# needs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ulk)
set(CPACK_PACKAGE_VENDOR "ulk developers")
set(CPACK_PACKAGE_CONTACT "ulk developers <ulk@example.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# CPackDeb puts a summary it did not make itself before each description;
# each package's description below carries its own synopsis instead.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# Files made with the owner's umask would give group-writable modes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME ulk)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
# The first line is the synopsis, the others the extended description.
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "command-line front end of ulk, messaging between agent sessions\nulk parses the command lines of the ulk messaging tool, through which\ncoding-agent sessions exchange messages via registered listener inboxes,\nand prints the record each one parses into. This package has the\nprogram, its completions for bash, zsh and fish, and its manual pages.")
# The program is linked statically: it depends on no shared library.

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libulk-cli-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libutf8proc-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "ulk command-line front end, as a C++23 library\nThe grammar of every ulk command, the parse entry that turns an argument\nvector into a typed record or a typed parse error, and the record\nrendering, as static libraries with their headers, a CMake package\n(find_package(ulk), target ulk::cli) and a pkg-config file (ulk-cli).")

# What Debian asks of every package: a copyright file and a changelog.
foreach(component program development)
  if(component STREQUAL program)
    set(package ulk)
  else()
    set(package libulk-cli-dev)
  endif()
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${package})
  # Only in the packages: an install under a prefix lays down no Debian
  # files (a component's own install, as CPack makes, still has them).
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${doc_dir}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  # A native package (no Debian revision) names it changelog.gz.
  set(changelog ${PROJECT_BINARY_DIR}/packaging/${package}/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${changelog} @ONLY)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND gzip -9nf -k ${changelog}
    DEPENDS ${changelog}
    COMMENT "Compressing the Debian changelog of ${package}")
  add_custom_target(ulk_changelog_${component} ALL DEPENDS ${changelog}.gz)
  install(FILES ${changelog}.gz DESTINATION ${doc_dir} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# ulk is linked statically on purpose: hooks start it on every tool call,
# and a static program skips the dynamic loader (see the process benchmark).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ulk COMPONENT program
        EXCLUDE_FROM_ALL)

include(CPack)
