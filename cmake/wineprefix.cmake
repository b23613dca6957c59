# Makes the Wine prefix PREFIX afresh, so that no state of an earlier run
# reaches the tests, and waits until Wine has finished setting it up.
# Arguments: WINE, PREFIX.
file(REMOVE_RECURSE ${PREFIX})
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "wineboot failed: ${failed}")
endif()
get_filename_component(wine_dir ${WINE} DIRECTORY)
find_program(WINESERVER NAMES wineserver HINTS ${wine_dir} /usr/lib/wine)
if(WINESERVER)
    execute_process(COMMAND ${WINESERVER} --wait)
endif()
