set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# Debian's mingw-w64 by default; another installation is named by these
# cache variables. The compilers are the posix-threads variant: its C++
# runtime has std::thread, which the exhaustive check of the real formatter
# uses. GoogleTest, built from source, declares C as well.
set(KOKBUL_MINGW_CXX_COMPILER x86_64-w64-mingw32-g++-posix CACHE STRING
    "mingw-w64's C++ compiler (posix-threads variant)")
set(KOKBUL_MINGW_C_COMPILER x86_64-w64-mingw32-gcc-posix CACHE STRING
    "mingw-w64's C compiler (posix-threads variant)")
set(KOKBUL_MINGW_RC_COMPILER x86_64-w64-mingw32-windres CACHE STRING "mingw-w64's resource compiler")
set(KOKBUL_MINGW_ROOT /usr/x86_64-w64-mingw32 CACHE PATH "mingw-w64's headers and libraries")
# The compiler checks that CMake makes run this file again, in projects of
# their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KOKBUL_MINGW_CXX_COMPILER KOKBUL_MINGW_C_COMPILER
     KOKBUL_MINGW_RC_COMPILER KOKBUL_MINGW_ROOT)

set(CMAKE_CXX_COMPILER ${KOKBUL_MINGW_CXX_COMPILER})
set(CMAKE_C_COMPILER ${KOKBUL_MINGW_C_COMPILER})
set(CMAKE_RC_COMPILER ${KOKBUL_MINGW_RC_COMPILER})
set(CMAKE_FIND_ROOT_PATH ${KOKBUL_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# One kokbul.exe that needs no DLL of the compiler's runtime.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Every program runs under wine, in a wine prefix of the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wine-prefix)
