# Fails when the program file, or any library the dynamic loader loads for it
# at start, is a Qt library; when it has a run path; and when the window
# module is not beside it.
# Usage: cmake -DPROGRAM=... -DREADELF=... -P loads_no_qt.cmake

execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE loaded RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed: ${result}")
endif()
if(loaded MATCHES "libQt6")
    message(FATAL_ERROR "the program loads Qt at start:\n${loaded}")
endif()

# No run path: an empty entry in one is the current folder, and every entry
# comes before the system's folders, so a file planted in the program's data
# folder would be loaded as the launcher's own library. The module is opened
# by absolute path instead, from beside the program.
execute_process(COMMAND "${READELF}" -d "${PROGRAM}" OUTPUT_VARIABLE dynamic)
if(dynamic MATCHES "R(UN)?PATH")
    message(FATAL_ERROR "the program has a run path:\n${dynamic}")
endif()
get_filename_component(folder "${PROGRAM}" DIRECTORY)
if(NOT EXISTS "${folder}/libvantorel-window.so")
    message(FATAL_ERROR "the window module is not beside the program in ${folder}")
endif()
