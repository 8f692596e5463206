# A Linux cross build with Debian's g++-TRIPLET, its programs run under
# qemu-user. The preset names the target by two cache variables:
# KOKBUL_CROSS_TRIPLET, the GNU system type (arm-linux-gnueabihf), and
# KOKBUL_CROSS_QEMU, qemu-user's name for the processor (arm).
if(NOT KOKBUL_CROSS_TRIPLET OR NOT KOKBUL_CROSS_QEMU)
  message(FATAL_ERROR "A cross build needs -DKOKBUL_CROSS_TRIPLET=TRIPLET and "
                      "-DKOKBUL_CROSS_QEMU=PROCESSOR, as the architecture presets give them")
endif()
# The target's headers and libraries: where Debian's cross packages put
# them, unless given.
set(KOKBUL_CROSS_ROOT /usr/${KOKBUL_CROSS_TRIPLET} CACHE PATH
    "The target system's headers and libraries, and qemu-user's library root")
# The compiler checks that CMake makes run this file again, in projects of
# their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KOKBUL_CROSS_TRIPLET KOKBUL_CROSS_QEMU
     KOKBUL_CROSS_ROOT)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${KOKBUL_CROSS_TRIPLET})
set(CMAKE_CXX_COMPILER ${KOKBUL_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH ${KOKBUL_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The host's packages (its GoogleTest among them) are for the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${KOKBUL_CROSS_QEMU};-L;${KOKBUL_CROSS_ROOT})
# Every program is linked statically, as the packaged kokbul is (a static
# PIE where the target's C library can start one: cmake/static_link.cmake):
# qemu-i386 (7.2) hangs when a dynamically linked 32-bit x86 program starts a
# thread. The compiler's own checks link as they please.
set(KOKBUL_STATIC_EVERY_PROGRAM ON)
