# CPack: a .deb on Debian, a .zip and an installer (.msi) of the Windows build.
if(EMSCRIPTEN)
  return()  # the web page is no package
endif()

set(CPACK_PACKAGE_NAME kokbul)
set(CPACK_PACKAGE_VENDOR "Kokbul Takimi")
set(CPACK_PACKAGE_CONTACT "Kokbul Takimi <kokbul@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real roots of equations of degree 1 to 3, in Turkish")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
# Every time stamp in a package is SOURCE_DATE_EPOCH, set when cpack runs.
set(CPACK_KOKBUL_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/source_date_epoch.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME kokbul-${PROJECT_VERSION}-windows)
  # The installer beside it, built with wixl and msibuild; without them
  # cpack says what to install.
  find_program(KOKBUL_WIXL wixl)
  find_program(KOKBUL_MSIBUILD msibuild)
  set(CPACK_KOKBUL_WIXL ${KOKBUL_WIXL})
  set(CPACK_KOKBUL_MSIBUILD ${KOKBUL_MSIBUILD})
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows_installer.cmake)
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The binary is linked statically (KOKBUL_STATIC_LINK): it depends on no
# shared library, so the package depends on nothing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)

# The package is for the machine the compiler builds for, which is not the
# build machine in a cross build. Without dpkg (no Debian system) CPack's
# own choices stand and the package has no Built-Using.
find_program(KOKBUL_DPKG_ARCHITECTURE dpkg-architecture)
find_program(KOKBUL_DPKG_QUERY dpkg-query)
if(KOKBUL_DPKG_ARCHITECTURE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                  OUTPUT_VARIABLE kokbul_target_triplet OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${KOKBUL_DPKG_ARCHITECTURE} -t ${kokbul_target_triplet} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()

# Built-Using: the source packages, at the versions installed now, of the
# libraries linked into the static binary. dpkg says which package holds
# each library the compiler links.
set(CPACK_KOKBUL_BUILT_USING "")
if(KOKBUL_STATIC_LINK AND KOKBUL_DPKG_QUERY)
  set(kokbul_static_sources)
  foreach(library libc.a libstdc++.a libgcc.a libgcc_eh.a)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE library_path OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REAL_PATH "${library_path}" library_path)
    execute_process(COMMAND ${KOKBUL_DPKG_QUERY} --search "${library_path}"
                    OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE search_status ERROR_QUIET)
    if(NOT search_status EQUAL 0 OR NOT owner MATCHES "^([^:, ]+(:[a-z0-9]+)?): ")
      message(STATUS "No installed package holds ${library_path}: the .deb has no Built-Using")
      set(kokbul_static_sources)
      break()
    endif()
    execute_process(COMMAND ${KOKBUL_DPKG_QUERY} --show
                            "--showformat=\${source:Package} (= \${source:Version})"
                            ${CMAKE_MATCH_1}
                    OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND kokbul_static_sources "${source}")
  endforeach()
  list(REMOVE_DUPLICATES kokbul_static_sources)
  list(SORT kokbul_static_sources)
  list(JOIN kokbul_static_sources ", " CPACK_KOKBUL_BUILT_USING)
endif()
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/deb_control_fields.cmake)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/description CPACK_PACKAGE_DESCRIPTION)

# What only the .deb carries: the copyright file in Debian's machine-readable
# form, the Debian changelog and the reasons for the lintian overrides. They
# are a component of their own, which `cmake --install` leaves out.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE kokbul_license)
string(FIND "${kokbul_license}" "Permission is hereby granted" kokbul_terms_start)
string(SUBSTRING "${kokbul_license}" ${kokbul_terms_start} -1 kokbul_license_terms)
string(STRIP "${kokbul_license_terms}" kokbul_license_terms)
string(REPLACE "\n\n" "\n.\n" kokbul_license_terms "${kokbul_license_terms}")
string(REPLACE "\n" "\n " kokbul_license_terms " ${kokbul_license_terms}")
configure_file(packaging/debian/copyright.in debian/copyright @ONLY)
kokbul_add_gzipped_copy(${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog
                        ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
add_custom_target(kokbul_debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES packaging/debian/lintian-overrides RENAME kokbul
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};kokbul;Unspecified;/"
    "${CMAKE_BINARY_DIR};kokbul;debian;/")
include(CPack)
