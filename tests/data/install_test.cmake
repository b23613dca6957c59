# Installs the build twice into a scratch prefix, with a user's edit to a
# data file in between, and checks that the second install keeps the edit
# while putting back a data file that was deleted.
# Usage: cmake -DBUILD_DIR=... -DWORK_DIR=... -P install_test.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

function(install_build)
    execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                    RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "install failed: ${result}")
    endif()
endfunction()

install_build()
foreach(installed bin/vantorel bin/vtsy.txt bin/vtwzk.txt bin/vtml.txt
        share/applications/vantorel.desktop share/icons/hicolor/48x48/apps/vantorel.png)
    if(NOT EXISTS "${prefix}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()

file(WRITE "${prefix}/bin/vtsy.txt" "My own\nhttp://mine.example/\n")
file(REMOVE "${prefix}/bin/vtwzk.txt")
install_build()

file(READ "${prefix}/bin/vtsy.txt" kept)
if(NOT kept STREQUAL "My own\nhttp://mine.example/\n")
    message(FATAL_ERROR "the second install overwrote the user's home list")
endif()
if(NOT EXISTS "${prefix}/bin/vtwzk.txt")
    message(FATAL_ERROR "the second install did not put back the missing library file")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
