# CPack: a .deb on Debian, a .zip of the Windows build.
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

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME kokbul-${PROJECT_VERSION}-windows)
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
