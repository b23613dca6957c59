# Copies sample data files into a folder, leaving alone every file of the same
# name that is already there: a user's edited link list is never overwritten.
#
# As a script:  cmake -DDESTINATION=FOLDER -DFILES=A|B|... -P copy_if_missing.cmake
#               (FILES separated by "|", so the list survives the command line)
# Included:     set VANTOREL_COPY_DESTINATION and VANTOREL_COPY_FILES (a list)
#               first, as the install step does.

# Reports each file it copies; with TELL_KEPT also each file it keeps.
function(vantorel_copy_if_missing destination copied_word tell_kept)
    file(MAKE_DIRECTORY "${destination}")
    foreach(source IN LISTS ARGN)
        get_filename_component(name "${source}" NAME)
        set(target "${destination}/${name}")
        if(EXISTS "${target}" OR IS_SYMLINK "${target}")
            if(tell_kept)
                message(STATUS "Keeping: ${target} (already there)")
            endif()
        else()
            message(STATUS "${copied_word}: ${target}")
            file(COPY_FILE "${source}" "${target}")
        endif()
    endforeach()
endfunction()

if(DEFINED VANTOREL_COPY_DESTINATION)
    vantorel_copy_if_missing("${VANTOREL_COPY_DESTINATION}" Installing TRUE ${VANTOREL_COPY_FILES})
elseif(CMAKE_SCRIPT_MODE_FILE)
    if(NOT DEFINED DESTINATION OR NOT DEFINED FILES)
        message(FATAL_ERROR "usage: cmake -DDESTINATION=FOLDER -DFILES=A|B -P ${CMAKE_SCRIPT_MODE_FILE}")
    endif()
    string(REPLACE "|" ";" files "${FILES}")
    vantorel_copy_if_missing("${DESTINATION}" "Copied data file" FALSE ${files})
endif()
