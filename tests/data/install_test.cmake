# Installs the build into a scratch prefix (with a blank in its path) and
# checks the layout: the program and its data files in lib/vantorel, a
# relative link to the program in bin, a desktop entry that starts the
# program and passes desktop-file-validate. Then installs again, with a
# user's edit to a data file in between, and checks that the second install
# keeps the edit while putting back a data file that was deleted. Last, an
# install over the earlier layout (program and data files in bin) carries
# the edited data files over.
# Usage: cmake -DBUILD_DIR=... -DWORK_DIR=... -DDESKTOP_FILE_VALIDATE=... -P install_test.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix with blank")
set(home "${prefix}/lib/vantorel")

function(install_build)
    execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                    RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "install failed: ${result}")
    endif()
endfunction()

function(expect_file path content what)
    file(READ "${path}" got)
    if(NOT got STREQUAL content)
        message(FATAL_ERROR "${what}: ${path} holds '${got}'")
    endif()
endfunction()

install_build()
foreach(installed lib/vantorel/vantorel lib/vantorel/libvantorel-window.so lib/vantorel/vtsy.txt lib/vantorel/vtwzk.txt
        lib/vantorel/vtml.txt lib/vantorel/dev.txt lib/vantorel/news.txt
        share/applications/vantorel.desktop share/icons/hicolor/48x48/apps/vantorel.png)
    if(NOT EXISTS "${prefix}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()
file(GLOB bin_files RELATIVE "${prefix}/bin" "${prefix}/bin/*")
if(NOT bin_files STREQUAL "vantorel")
    message(FATAL_ERROR "bin should hold the link alone, holds: ${bin_files}")
endif()

# The link: relative, leading to the program.
if(NOT IS_SYMLINK "${prefix}/bin/vantorel")
    message(FATAL_ERROR "bin/vantorel is not a link")
endif()
file(READ_SYMLINK "${prefix}/bin/vantorel" target)
if(NOT target STREQUAL "../lib/vantorel/vantorel")
    message(FATAL_ERROR "bin/vantorel leads to ${target}")
endif()
file(REAL_PATH "${prefix}/bin/vantorel" resolved)
file(REAL_PATH "${home}/vantorel" program)
if(NOT resolved STREQUAL program)
    message(FATAL_ERROR "bin/vantorel resolves to ${resolved}")
endif()

# The desktop entry: valid, one main category, starting the installed program.
set(entry "${prefix}/share/applications/vantorel.desktop")
if(NOT DESKTOP_FILE_VALIDATE)
    message(FATAL_ERROR "desktop-file-validate is missing (scripts/setup.sh --test installs it)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${entry}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate (${result}):\n${output}")
endif()
file(STRINGS "${entry}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${home}/vantorel\"")
    message(FATAL_ERROR "the desktop entry does not start the installed program: ${exec}")
endif()
file(READ "${entry}" entry_text)
string(REGEX MATCH "\nCategories=([^\n]*)" categories "${entry_text}")
if(NOT CMAKE_MATCH_1 STREQUAL "Utility;")
    message(FATAL_ERROR "one main category expected: ${categories}")
endif()

# Reinstalling keeps the user's edits and puts back what was deleted.
file(WRITE "${home}/vtsy.txt" "My own\nhttp://mine.example/\n")
file(REMOVE "${home}/vtwzk.txt")
install_build()
expect_file("${home}/vtsy.txt" "My own\nhttp://mine.example/\n"
            "the second install overwrote the user's home list")
if(NOT EXISTS "${home}/vtwzk.txt")
    message(FATAL_ERROR "the second install did not put back the missing library file")
endif()

# An install of the earlier layout had the program and its data in bin: the
# data files edited there come along, the others arrive as samples.
file(REMOVE_RECURSE "${prefix}")
file(MAKE_DIRECTORY "${prefix}/bin")
file(WRITE "${prefix}/bin/vantorel" "an earlier program")
file(WRITE "${prefix}/bin/vtsy.txt" "Edited in bin\nhttp://bin.example/\n")
install_build()
expect_file("${home}/vtsy.txt" "Edited in bin\nhttp://bin.example/\n"
            "the home list edited in bin was not carried over")
if(NOT IS_SYMLINK "${prefix}/bin/vantorel" OR NOT EXISTS "${home}/vtwzk.txt")
    message(FATAL_ERROR "the install over the earlier layout is incomplete")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
