# The program's layers, each a library of its own that links only the
# layers below it. No target has the source tree's top folder on its
# include path: each folder of headers is seen through a folder of its own
# in the build tree that holds one link, named after the folder, to it. A
# library that makes a folder visible this way hands it on to whoever links
# it, so a file sees "layer/file.h" for its own layer and the layers below,
# and an include that runs upward finds no such file and fails the build.
set(kokbul_header_views ${PROJECT_BINARY_DIR}/header_views)

# Makes `folder` of the source tree visible as "folder/..." to `target` and
# to every target that links it.
function(kokbul_show_headers target folder)
  set(view ${kokbul_header_views}/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${view})
  elseif(type MATCHES "LIBRARY$")
    target_include_directories(${target} PUBLIC ${view})
  else()
    target_include_directories(${target} PRIVATE ${view})
  endif()
endfunction()

# A layer library of `sources` in `folder`, built with the program's
# compiler flags and linking `below`, the layers under it.
function(kokbul_add_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "SOURCES;BELOW")
  add_library(${target} STATIC ${layer_SOURCES})
  kokbul_show_headers(${target} ${folder})
  target_link_libraries(${target} PUBLIC ${layer_BELOW} PRIVATE kokbul_compiler_flags)
  if(KOKBUL_WHOLE_PROGRAM_OPTIMIZATION)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
endfunction()
