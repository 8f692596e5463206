# CPack: a .zip and an installer (.msi) of the Windows build. The Debian
# packages are built from the source package in debian/ (dpkg-buildpackage).
if(NOT WIN32)
  return()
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
