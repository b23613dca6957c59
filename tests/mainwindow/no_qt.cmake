# The window code shared by every backend names no Qt: no Qt header, type or
# namespace in mainwindow/, and no Qt library linked by it. (Its build has
# no Qt headers to find either; this also catches a Qt library linked in
# again, which would bring them back.)
#   cmake -DSOURCE_DIR=<mainwindow folder> -P no_qt.cmake
file(GLOB files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/CMakeLists.txt")
if(NOT files)
    message(FATAL_ERROR "no sources in ${SOURCE_DIR}")
endif()
set(found "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "#include <Q|Qt::|Qt6::|(^|[^A-Za-z0-9_])Q[A-Z][a-z]|Q_OBJECT|qobject_cast")
    foreach(line IN LISTS lines)
        string(APPEND found "\n  ${file}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "Qt named in the shared window code:${found}")
endif()
list(LENGTH files count)
message(STATUS "${count} files of ${SOURCE_DIR} name no Qt")
