# WebAssembly with Emscripten: the program for the web page and, for the
# tests, the same program and the unit tests run under node. WebAssembly's
# scalar float operations are IEEE single and double with round to nearest,
# and it fuses nothing: only relaxed SIMD has a fused multiply-add, and no
# SIMD is enabled here.
#
# Emscripten, node and the folder of node's modules that Emscripten's tools
# load (acorn among them) are found once and kept in the cache, so that a
# later `cmake --build` or `ctest` needs nothing from the environment.

# Emscripten's folder: the one the emcc on the PATH lives in (Debian links
# /usr/bin/emcc into it), unless given.
find_program(KOKBUL_EMCC emcc NO_CMAKE_FIND_ROOT_PATH)
if(KOKBUL_EMCC)
  file(REAL_PATH ${KOKBUL_EMCC} kokbul_emcc_file)
  cmake_path(GET kokbul_emcc_file PARENT_PATH kokbul_emscripten_guess)
endif()
set(EMSCRIPTEN_ROOT_PATH "${kokbul_emscripten_guess}" CACHE PATH "Emscripten's folder")
if(NOT EXISTS "${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "Emscripten not found: put emcc on the PATH (Debian's emscripten), "
                      "or configure with -DEMSCRIPTEN_ROOT_PATH=FOLDER")
endif()

find_program(KOKBUL_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
if(NOT KOKBUL_NODE)
  message(FATAL_ERROR "node not found: put it on the PATH, or configure with -DKOKBUL_NODE=PROGRAM")
endif()
# Debian installs the modules apart from any node that is not its own.
find_path(KOKBUL_NODE_MODULES acorn/package.json
          HINTS ENV NODE_PATH PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_CMAKE_FIND_ROOT_PATH
          DOC "The folder of node modules Emscripten's tools load")
if(NOT KOKBUL_NODE_MODULES)
  message(FATAL_ERROR "node's module acorn not found (Debian's node-acorn): "
                      "configure with -DKOKBUL_NODE_MODULES=FOLDER")
endif()
# emcc runs its JavaScript tools with node when it links.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KOKBUL_NODE_MODULES})

# Emscripten's default runner passes node a flag node 20 refuses, and node 20
# cannot start this Emscripten's output while its own fetch is on.
set(CMAKE_CROSSCOMPILING_EMULATOR ${KOKBUL_NODE};--no-experimental-fetch)
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)
