# Run by cpack after it made the .deb (CPACK_POST_BUILD_SCRIPTS): adds the
# control fields CPack cannot write, Multi-Arch and Built-Using, and builds
# the package again with dpkg-deb, whose time stamps are SOURCE_DATE_EPOCH.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/control-fields")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  # The program is one static binary: it serves packages of any architecture.
  set(fields "Multi-Arch: foreign\n")
  if(CPACK_KOKBUL_BUILT_USING)
    string(APPEND fields "Built-Using: ${CPACK_KOKBUL_BUILT_USING}\n")
  endif()
  string(REGEX REPLACE "(\nArchitecture: [^\n]*\n)" "\\1${fields}" control "\n${control}")
  string(SUBSTRING "${control}" 1 -1 control)
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  # gzip, as CPack compresses.
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
