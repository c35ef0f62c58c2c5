# SPDX-License-Identifier: GPL-2.0-or-later
# ivok_add_test(<target>
#   SOURCES <file>...            the test binary's sources
#   LIBRARIES <library>...       what it links besides GoogleTest (a main: GTest::gtest_main,
#                                ivok_qt_test_main, or one of its own)
#   [DEFINITIONS <name=value>...]
#   [DEPENDS <target>...]        programs the tests start, built first
#   [RUN <test name> [WRAPPER <command>...] [DISPLAY]])
#
# Every test binary is added the same way: its GoogleTest cases listed one by one in ctest,
# drawing offscreen, labelled with the folder it lives in. RUN instead makes the whole binary
# one ctest test, started through WRAPPER when given; DISPLAY leaves the platform to the test (a
# display of its own: Xvfb, the accessibility bus).
include(GoogleTest)

function(ivok_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "DISPLAY" "RUN"
    "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;WRAPPER")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ivok_add_test(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest)
  if(ARG_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set(environment "${IVOK_TEST_ENV}")
  if(ARG_DISPLAY)
    set(environment "")
  endif()
  if(ARG_RUN)
    add_test(NAME ${ARG_RUN} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${target}>)
    set_tests_properties(${ARG_RUN} PROPERTIES LABELS "${folder}")
    if(environment)
      set_tests_properties(${ARG_RUN} PROPERTIES ENVIRONMENT "${environment}")
    endif()
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${environment}" LABELS "${folder}")
  endif()
endfunction()
