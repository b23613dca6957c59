# GoogleTest built for the target from Debian's sources (package googletest),
# for a cross build that has no GoogleTest of its own; gives GTest::gtest_main
# and vantorel_add_suite(target), which runs a whole test program as one test
# (its tests cannot be listed at build time).
set(VANTOREL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# GoogleTest's own code is not held to the project's warnings.
get_directory_property(saved_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
# (It defines GTest::gtest_main itself.)
add_subdirectory(${VANTOREL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${saved_options}")

set(VANTOREL_SUITE_TIMEOUT 900 CACHE STRING "Seconds one whole test program may run")

function(vantorel_add_suite target)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES TIMEOUT ${VANTOREL_SUITE_TIMEOUT})
endfunction()
