# Packs the Windows program and the sample data files into a zip that a user
# unpacks anywhere: one folder NAME holding the program, stripped of its
# symbols, and the data files beside it, where the program looks for them.
#
#   cmake -DPROGRAM=vantorel.exe -DSTRIP=x86_64-w64-mingw32-strip
#         -DFILES=A|B|... -DNAME=FOLDER -DWORK_DIR=DIR -DOUTPUT=FILE.zip
#         -P pack_zip.cmake
#
# (FILES separated by "|", so the list survives the command line.) The folder
# is staged afresh in WORK_DIR, so nothing of an earlier pack gets in.
foreach(argument PROGRAM STRIP FILES NAME WORK_DIR OUTPUT)
    if(NOT DEFINED ${argument} OR "${${argument}}" STREQUAL "")
        message(FATAL_ERROR "pack_zip.cmake: ${argument} is not set")
    endif()
endforeach()

set(folder "${WORK_DIR}/${NAME}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${folder}")

get_filename_component(program_name "${PROGRAM}" NAME)
execute_process(COMMAND "${STRIP}" -o "${folder}/${program_name}" "${PROGRAM}"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "pack_zip.cmake: ${STRIP} failed: ${failed}")
endif()
string(REPLACE "|" ";" files "${FILES}")
foreach(file IN LISTS files)
    get_filename_component(file_name "${file}" NAME)
    file(COPY_FILE "${file}" "${folder}/${file_name}")
endforeach()

file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${OUTPUT}" --format=zip "${NAME}"
    WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "pack_zip.cmake: packing ${OUTPUT} failed: ${failed}")
endif()
file(SIZE "${folder}/${program_name}" program_size)
message(STATUS "${OUTPUT}: ${program_name} ${program_size} bytes")
