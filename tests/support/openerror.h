#pragma once

#include "linkdata/datafile.h"
#include "linkdata/ioerror.h"

#include <string>

namespace vantorel::test {

/// The InOutError code of reading the data file `path`, or 0 when it reads.
inline int openErrorCode(const std::string& path) {
    try {
        TextArena arena;
        ReadDataFile(path, arena);
    } catch (const InOutError& error) {
        return error.code();
    }
    return 0;
}

} // namespace vantorel::test
