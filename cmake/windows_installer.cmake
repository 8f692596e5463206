# Run by cpack after it made the .zip (CPACK_POST_BUILD_SCRIPTS): the
# installer kokbul-VERSION-x64.msi beside it, from the same staged files.
set(KOKBUL_MSI_FILES "${CPACK_TEMPORARY_DIRECTORY}")
set(KOKBUL_MSI_VERSION "${CPACK_PACKAGE_VERSION}")
set(KOKBUL_MSI_OUTPUT "${CPACK_PACKAGE_DIRECTORY}/kokbul-${CPACK_PACKAGE_VERSION}-x64.msi")
set(KOKBUL_WIXL "${CPACK_KOKBUL_WIXL}")
set(KOKBUL_MSIBUILD "${CPACK_KOKBUL_MSIBUILD}")
include("${CPACK_KOKBUL_SOURCE_DIR}/packaging/windows/make_msi.cmake")
message(STATUS "Windows installer: ${KOKBUL_MSI_OUTPUT}")
