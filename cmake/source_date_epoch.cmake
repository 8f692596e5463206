# Loaded by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE):
# every time stamp in the .deb and the .zip is SOURCE_DATE_EPOCH, so that two
# builds of the same source give the same bytes. Unless the caller sets it,
# it is the time of the last commit, or without git the release date at the
# top of CHANGELOG.md, at midnight UTC.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
execute_process(COMMAND git -C "${CPACK_KOKBUL_SOURCE_DIR}" log -1 --format=%ct
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE git_status ERROR_QUIET)
if(NOT git_status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
  file(STRINGS "${CPACK_KOKBUL_SOURCE_DIR}/CHANGELOG.md" release
       REGEX "^## \\[[0-9.]+\\] - [0-9]+-[0-9]+-[0-9]+$" LIMIT_COUNT 1)
  if(NOT release MATCHES "([0-9]+)-0*([0-9]+)-0*([0-9]+)$")
    message(FATAL_ERROR "No git history and no release date in CHANGELOG.md: "
                        "set SOURCE_DATE_EPOCH for the packages' time stamps")
  endif()
  # Days since 1970-01-01 of the proleptic Gregorian date (a year taken to
  # start in March, so that the leap day ends it).
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR shifted_month "(${month} + 9) % 12")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR epoch "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
