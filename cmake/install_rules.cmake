# What `cmake --install` puts in place: the program, its manual pages and its
# documents; nothing of the tests, benchmarks or the core library.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The installed README names the screenshots, which stay in the source tree,
# instead of showing them.
file(READ ${PROJECT_SOURCE_DIR}/README.md kokbul_readme)
string(REGEX REPLACE "!\\[([^]]*)\\]\\((docs/[^)]*)\\)" "\\1: `\\2` in the source tree."
       kokbul_readme "${kokbul_readme}")
string(REGEX REPLACE "<img src=\"(docs/[^\"]*)\" alt=\"([^\"]*)\"[^>]*>"
       "\\2: `\\1` in the source tree." kokbul_readme "${kokbul_readme}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/README.md CONTENT "${kokbul_readme}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
set(kokbul_documents ${PROJECT_BINARY_DIR}/README.md LICENSE CHANGELOG.md)
# The manual pages name the version the build gives (@PROJECT_VERSION@ in
# their sources) and the console's limits (@KOKBUL_...@, generated from the
# program's sources); every build writes them, for the manual test.
include(${PROJECT_SOURCE_DIR}/cmake/program_facts.cmake)
foreach(page kokbul.1 tr/kokbul.1)
  configure_file(man/${page} ${PROJECT_BINARY_DIR}/manual-pages/${page} @ONLY)
endforeach()

if(EMSCRIPTEN)
  # The web page is served from its build folder; nothing is installed.
  return()
endif()

if(WIN32)
  # A Windows user unpacks one folder: the program beside its documents.
  install(TARGETS kokbul RUNTIME DESTINATION .)
  install(FILES ${kokbul_documents} DESTINATION .)
  return()
endif()

install(TARGETS kokbul RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${kokbul_documents} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Files are installed compressed as man-db and Debian expect them, without
# a name or time stamp in the gzip header so that every build is the same.
find_program(KOKBUL_GZIP gzip REQUIRED)
# Builds `compressed` (a path ending in .gz) from a copy of `source`.
function(kokbul_add_gzipped_copy source compressed)
  cmake_path(REMOVE_EXTENSION compressed LAST_ONLY OUTPUT_VARIABLE copy)
  cmake_path(GET compressed PARENT_PATH folder)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${KOKBUL_GZIP} -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(kokbul_compressed_pages)
foreach(page kokbul.1 tr/kokbul.1)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  kokbul_add_gzipped_copy(${PROJECT_BINARY_DIR}/manual-pages/${page} ${compressed})
  list(APPEND kokbul_compressed_pages ${compressed})
endforeach()
add_custom_target(kokbul_manual_pages ALL DEPENDS ${kokbul_compressed_pages})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/kokbul.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/tr/kokbul.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/tr/man1)
