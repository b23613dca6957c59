# Runs the lower-case table's generator and compares what it writes with the
# committed table. Arguments: GENERATOR, COMMITTED, WORK_DIR.
file(MAKE_DIRECTORY ${WORK_DIR})
set(written ${WORK_DIR}/cp936_lower_table.h)
execute_process(COMMAND ${GENERATOR} ${written} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the generator failed: ${failed}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${written} ${COMMITTED}
                RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "${COMMITTED} differs from what the generator writes now (${written}); "
                        "rewrite it with the target vantorel_cp936_lower_table")
endif()
