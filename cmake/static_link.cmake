# How a program is linked statically: as a static PIE where the C library
# has the start-up code that relocates a program (Debian 12: amd64, arm64,
# i386), so that its image lies at a random address like a dynamically
# linked program's, with its relocations bound at start-up and then made
# read-only (-z now, -z relro). Elsewhere (armhf, armel, mips64el, ppc64el,
# riscv64, s390x) it is a plain static program, at a fixed address.
# Sets kokbul_static_link_options; a static PIE's code is compiled
# position-independent.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fPIE)
set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles("int main() { return 0; }" kokbul_links_static_pie)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
unset(CMAKE_REQUIRED_QUIET)
if(kokbul_links_static_pie)
  add_compile_options(-fPIE)
  set(kokbul_static_link_options -static-pie LINKER:-z,relro LINKER:-z,now)
  message(STATUS "Static programs are static PIEs, bound at start-up")
else()
  set(kokbul_static_link_options -static)
  message(STATUS "This C library cannot start a static PIE: static programs are plain static "
                 "ones, at a fixed address")
endif()
