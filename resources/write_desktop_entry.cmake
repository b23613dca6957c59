# Writes the desktop entry VANTOREL_ENTRY from VANTOREL_ENTRY_TEMPLATE with
# Exec naming VANTOREL_PROGRAM. Included by the install step.
#
# Exec takes the path as one quoted argument: inside the quotes a backslash,
# double quote, backquote and dollar sign are preceded by a backslash, and
# the string escapes of desktop entries then double every backslash; a
# percent sign is written twice.
set(program "${VANTOREL_PROGRAM}")
string(REPLACE [[\]] [[\\\\]] program "${program}")
foreach(special [["]] [[`]] [[$]])
    string(REPLACE "${special}" "\\\\${special}" program "${program}")
endforeach()
string(REPLACE "%" "%%" program "${program}")
set(VANTOREL_EXEC "\"${program}\"")

message(STATUS "Installing: ${VANTOREL_ENTRY}")
configure_file("${VANTOREL_ENTRY_TEMPLATE}" "${VANTOREL_ENTRY}" @ONLY)
