# What `cmake --install` and the Debian packages put where. Two components:
# `program` (ulk, its completions and manual pages) and `development` (the
# libraries, headers, CMake package and pkg-config file).
include(CMakePackageConfigHelpers)

set(generated_dir ${PROJECT_BINARY_DIR}/generated)
install(TARGETS ulk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${generated_dir}/ulk.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ulk
        COMPONENT program)
# zsh looks in site-functions under its own prefix; Debian's zsh looks for
# packaged completions in vendor-completions (scripts/package sets that).
set(ULK_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/zsh/site-functions
    CACHE STRING "Where the zsh completion is installed")
install(FILES ${generated_dir}/_ulk DESTINATION ${ULK_ZSH_COMPLETION_DIR} COMPONENT program)
install(FILES ${generated_dir}/ulk.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
        COMPONENT program)
# The manual pages: ulk_add_manual (src/ulk) installs them.
# The grammar as data, for programs that read it rather than ask ulk.
install(FILES ${generated_dir}/ulk.grammar.json DESTINATION ${CMAKE_INSTALL_DATADIR}/ulk
        COMPONENT program)

# The front end as a library: find_package(ulk) gives ulk::cli, pkg-config
# ulk-cli the same.
set_target_properties(ulk_cli PROPERTIES EXPORT_NAME cli)
set_target_properties(cmdline PROPERTIES EXPORT_NAME cmdline OUTPUT_NAME ulk_cmdline)
install(TARGETS ulk_cli cmdline EXPORT ulkTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(DIRECTORY src/cli/include/ulk src/cmdline/include/ulk
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ulk)
install(EXPORT ulkTargets NAMESPACE ulk:: DESTINATION ${config_dir} COMPONENT development)
configure_package_config_file(cmake/ulkConfig.cmake.in ${PROJECT_BINARY_DIR}/ulkConfig.cmake
                              INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ulkConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ulkConfig.cmake ${PROJECT_BINARY_DIR}/ulkConfigVersion.cmake
              cmake/Findutf8proc.cmake cmake/ulkManual.cmake cmake/ulkWriteManual.cmake
              cmake/ulkCompletions.cmake cmake/ulkWriteCompletions.cmake cmake/ulkVariable.cmake
        DESTINATION ${config_dir} COMPONENT development)
# Relative to the .pc file, so that the package can be installed under any
# prefix (cmake --install --prefix) and still be found where it is; but
# under /usr, as a distribution installs it, the prefix itself, so that
# pkg-config knows /usr/include for the system's and gives no -I for it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(ULK_PC_PREFIX /usr)
else()
  file(RELATIVE_PATH ULK_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" ULK_PC_TO_PREFIX "${ULK_PC_TO_PREFIX}")
  set(ULK_PC_PREFIX "\${pcfiledir}/${ULK_PC_TO_PREFIX}")
endif()
configure_file(cmake/ulk-cli.pc.in ${PROJECT_BINARY_DIR}/ulk-cli.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ulk-cli.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

# The Debian packages are built from the source package (debian/,
# scripts/package), whose own files (copyright, changelog, lintian's
# overrides) only the packages carry.
