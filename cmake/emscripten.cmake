# WebAssembly with Emscripten: the program for the web page and, for the
# tests, the same program and the unit tests run under node. WebAssembly's
# scalar float operations are IEEE single and double with round to nearest,
# and it fuses nothing: only relaxed SIMD has a fused multiply-add, and no
# SIMD is enabled here.
# Emscripten's default runner passes node a flag node 20 refuses, and node 20
# cannot start this Emscripten's output while its own fetch is on.
set(CMAKE_CROSSCOMPILING_EMULATOR node;--no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
