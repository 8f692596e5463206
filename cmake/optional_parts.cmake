# The program needs only a compiler, CMake and Ninja. The tests need
# GoogleTest and the micro-benchmarks Google Benchmark: AUTO builds each part
# when its library is found and says so when it is not, ON insists on it.
set(KOKBUL_BUILD_TESTS AUTO CACHE STRING
    "Build the unit and end-to-end tests (needs GoogleTest): AUTO, ON or OFF")
set(KOKBUL_BUILD_BENCHMARKS AUTO CACHE STRING
    "Build the micro-benchmarks (needs Google Benchmark): AUTO, ON or OFF")
set_property(CACHE KOKBUL_BUILD_TESTS KOKBUL_BUILD_BENCHMARKS PROPERTY STRINGS AUTO ON OFF)

# Sets `result` to whether the part named by `option` is built, given
# whether its library was found.
function(kokbul_decide_part option found library debian_package result)
  set(choice "${${option}}")
  if(choice STREQUAL "AUTO")
    if(found)
      set(build ON)
    else()
      set(build OFF)
      message(STATUS "${library} not found: ${option} is off (install ${debian_package}, "
                     "or set ${option}=ON to make its absence an error)")
    endif()
  elseif(choice)
    if(NOT found)
      message(FATAL_ERROR "${option} is ON but ${library} was not found: install "
                          "${debian_package}, or configure with -D${option}=OFF")
    endif()
    set(build ON)
  else()
    set(build OFF)
  endif()
  set(${result} ${build} PARENT_SCOPE)
endfunction()

# GoogleTest as installed for the build's system first; a cross build
# rarely has that, and builds it from its sources (Debian's googletest).
set(KOKBUL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built here when no installed GoogleTest is found")
set(kokbul_gtest_source_dir "")
if(KOKBUL_BUILD_TESTS)  # AUTO and ON are both true here; OFF looks for nothing
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(kokbul_gtest_found TRUE)
    message(STATUS "GoogleTest: the installed package")
  elseif(EXISTS ${KOKBUL_GTEST_SOURCE_DIR}/CMakeLists.txt)
    set(kokbul_gtest_found TRUE)
    set(kokbul_gtest_source_dir ${KOKBUL_GTEST_SOURCE_DIR})
    message(STATUS "GoogleTest: built from ${KOKBUL_GTEST_SOURCE_DIR}")
  else()
    set(kokbul_gtest_found FALSE)
  endif()
endif()
kokbul_decide_part(KOKBUL_BUILD_TESTS "${kokbul_gtest_found}" GoogleTest
                   "libgtest-dev, or googletest for a build from source" kokbul_with_tests)

if(KOKBUL_BUILD_BENCHMARKS)
  find_package(benchmark QUIET)
endif()
kokbul_decide_part(KOKBUL_BUILD_BENCHMARKS "${benchmark_FOUND}" "Google Benchmark"
                   "libbenchmark-dev" kokbul_with_benchmarks)
