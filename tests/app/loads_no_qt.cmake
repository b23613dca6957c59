# Fails when the program file, or any library the dynamic loader loads for it
# at start, is a Qt library; and when the window module it loads later is
# not found by the loader.
# Usage: cmake -DPROGRAM=... -DREADELF=... -P loads_no_qt.cmake

execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE loaded RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed: ${result}")
endif()
if(loaded MATCHES "libQt6")
    message(FATAL_ERROR "the program loads Qt at start:\n${loaded}")
endif()

execute_process(COMMAND "${READELF}" -d "${PROGRAM}" OUTPUT_VARIABLE dynamic)
if(NOT dynamic MATCHES "RUNPATH\\)[^\n]*\\[([^]\n]*)\\]")
    message(FATAL_ERROR "the program has no run path to find its window module:\n${dynamic}")
endif()
string(REPLACE ":" ";" folders "${CMAKE_MATCH_1}")
set(found "")
foreach(folder IN LISTS folders)
    if(folder AND EXISTS "${folder}/libvantorel-window.so")
        set(found "${folder}")
    endif()
endforeach()
if(NOT found)
    message(FATAL_ERROR "the window module is in none of the run path's folders: ${folders}")
endif()
