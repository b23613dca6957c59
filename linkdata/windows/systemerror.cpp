// InOutError::codeFromSystemError on Windows: GetLastError() values. The
// first four are the error numbers themselves.

#include "linkdata/ioerror.h"

#include <windows.h>

namespace vantorel {

int InOutError::codeFromSystemError(int error, const std::string&) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return kFileNotFoundCode;
    case ERROR_PATH_NOT_FOUND: // also a path longer than a path may be
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_CANT_RESOLVE_FILENAME: // a loop of links
        return kInvalidFilenameCode;
    case ERROR_TOO_MANY_OPEN_FILES:
        return kTooManyOpenFilesCode;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: // held open by another program without sharing
    case ERROR_LOCK_VIOLATION:
        return kAccessDeniedCode;
    default:
        return kReadFaultCode;
    }
}

} // namespace vantorel
