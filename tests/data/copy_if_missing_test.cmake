# Runs data/copy_if_missing.cmake as a build does, into a folder that already
# holds an edited vtsy.txt: the edited file must stay, the others must arrive
# as exact copies, and a second run must change nothing.
set(names vtsy.txt vtwzk.txt vtml.txt dev.txt news.txt)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/vtsy.txt" "edited by the user")

set(files "")
foreach(name IN LISTS names)
    list(APPEND files "${DATA_DIR}/${name}")
endforeach()
list(JOIN files "|" files_arg)

function(run_copy)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DDESTINATION=${WORK_DIR} -DFILES=${files_arg} -P ${SCRIPT}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "copy_if_missing.cmake failed (${result}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_copies)
    file(READ "${WORK_DIR}/vtsy.txt" kept)
    if(NOT kept STREQUAL "edited by the user")
        message(FATAL_ERROR "the existing vtsy.txt was overwritten")
    endif()
    foreach(name vtwzk.txt vtml.txt dev.txt news.txt)
        if(NOT EXISTS "${WORK_DIR}/${name}")
            message(FATAL_ERROR "${name} was not copied")
        endif()
        file(SHA256 "${DATA_DIR}/${name}" want)
        file(SHA256 "${WORK_DIR}/${name}" got)
        if(NOT want STREQUAL got)
            message(FATAL_ERROR "${name} differs from the sample file")
        endif()
    endforeach()
endfunction()

run_copy()
expect_copies()
if(output MATCHES "vtsy.txt")
    message(FATAL_ERROR "the existing vtsy.txt was reported as copied:\n${output}")
endif()

run_copy()
expect_copies()
if(output MATCHES "Copied")
    message(FATAL_ERROR "a second run copied again:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
