# Tests of a cross build for Windows, run under Wine: GoogleTest built for
# the target from Debian's sources (package googletest), a Wine prefix made
# afresh once per ctest run, and vantorel_add_suite(target), which runs a
# whole test program as one test (its tests cannot be listed at build time).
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
# A bound on each test program's address space: GoogleTest's diff of two
# long strings that differ can grow without end under Wine. Wine and the
# tests' 4 GiB of untouched address space fit well within it.
set(VANTOREL_WINE_ADDRESS_SPACE 8589934592 CACHE STRING
    "Bytes of address space a test program may take under Wine")
find_program(VANTOREL_PRLIMIT prlimit REQUIRED)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "no Wine to run the tests (package wine64; scripts/setup.sh --test)")
endif()
set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)

add_test(NAME wine.FreshPrefix
    COMMAND ${CMAKE_COMMAND} -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR} -DPREFIX=${wine_prefix}
            -P ${CMAKE_CURRENT_LIST_DIR}/wineprefix.cmake)
set_tests_properties(wine.FreshPrefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)

function(vantorel_add_suite target)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
        "${VANTOREL_PRLIMIT};--as=${VANTOREL_WINE_ADDRESS_SPACE};${CMAKE_CROSSCOMPILING_EMULATOR}")
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES
        TIMEOUT ${VANTOREL_SUITE_TIMEOUT}
        FIXTURES_REQUIRED wine
        ENVIRONMENT "WINEPREFIX=${wine_prefix};WINEDEBUG=-all")
endfunction()
