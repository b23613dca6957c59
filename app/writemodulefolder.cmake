# Writes the install folder into the installed launcher, over the build
# folder that windowmodule.cpp's slot holds after its marker, so that a copy
# of the launcher elsewhere finds the installed module.
# Set before: VANTOREL_LAUNCHER (the installed file), VANTOREL_MODULE_DIR.

set(marker "VANTOREL-MODULE-FOLDER:")
set(room 4096)
string(LENGTH "${marker}${VANTOREL_MODULE_DIR}" used)
if(NOT used LESS room)
    message(FATAL_ERROR "the install folder is too long for the launcher: ${VANTOREL_MODULE_DIR}")
endif()
file(READ "${VANTOREL_LAUNCHER}" bytes HEX)
string(HEX "${marker}" marker_hex)
string(FIND "${bytes}" "${marker_hex}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "no module folder slot in ${VANTOREL_LAUNCHER}")
endif()
math(EXPR odd "${at} % 2")
if(odd)
    message(FATAL_ERROR "the module folder slot in ${VANTOREL_LAUNCHER} is not where it should be")
endif()
math(EXPR offset "${at} / 2")
math(EXPR padding "${room} - ${used}")
# The marker, the folder and NUL bytes up to the slot's end, written in place.
execute_process(
    COMMAND sh -c "{ printf '%s%s' \"$1\" \"$2\"; head -c \"$3\" /dev/zero; } | dd of=\"$4\" bs=1 seek=\"$5\" conv=notrunc status=none"
            sh "${marker}" "${VANTOREL_MODULE_DIR}" "${padding}" "${VANTOREL_LAUNCHER}" "${offset}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not write the module folder into ${VANTOREL_LAUNCHER}")
endif()
