// InOutError::codeFromSystemError on POSIX systems: errno values.

#include "linkdata/ioerror.h"

#include <cerrno>
#include <sys/stat.h>

namespace vantorel {

namespace {

bool parentFolderExists(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int InOutError::codeFromSystemError(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
        // A missing folder on the way to the file is reported as a bad name,
        // a missing file in an existing folder as not found.
        return parentFolderExists(path) ? kFileNotFoundCode : kInvalidFilenameCode;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kInvalidFilenameCode;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFilesCode;
    case EACCES:
    case EPERM:
    case EISDIR:
        return kAccessDeniedCode;
    default:
        return kReadFaultCode;
    }
}

} // namespace vantorel
