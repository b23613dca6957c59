# MinGW GCC does not align the stack to 32 bytes for a 32-byte vector it
# spills there (GCC bug 54412), so any such spill in the Windows build may
# fault on an aligned load or store. Fails on any ymm operand addressed from
# %rsp or %rbp in the objects, and when no object holds the 32-byte steps at
# all (then this test would check nothing). Arguments: OBJDUMP, OBJECTS
# (separated by |).
string(REPLACE "|" ";" objects "${OBJECTS}")
set(wide_objects 0)
foreach(object IN LISTS objects)
    execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
                    OUTPUT_VARIABLE code RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${OBJDUMP} failed on ${object}")
    endif()
    if(code MATCHES "%ymm")
        math(EXPR wide_objects "${wide_objects} + 1")
    endif()
    string(REGEX MATCHALL "[^\n]*(%ymm[0-9]+[^\n]*\\(%r[sb]p|\\(%r[sb]p[^\n]*%ymm[0-9]+)[^\n]*"
           spills "${code}")
    if(spills)
        string(REPLACE ";" "\n" spills "${spills}")
        message(FATAL_ERROR "32-byte vectors on the stack in ${object}:\n${spills}")
    endif()
endforeach()
if(wide_objects EQUAL 0)
    message(FATAL_ERROR "no object holds 32-byte vector code")
endif()
message(STATUS "${wide_objects} objects with 32-byte vectors, none on the stack")
