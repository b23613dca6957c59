#include "ioerror.h"

#include "linkrecord.h"
#include "textstore.h"

#include <cerrno>
#include <sys/stat.h>

namespace vantorel {

InOutError::InOutError(int code) : LoadError(messageFor(code)), code_(code) {}

std::string InOutError::messageFor(int code) {
    switch (code) {
    case kFileNotFoundCode:
        return "File not found";
    case kInvalidFilenameCode:
        return "Invalid filename";
    case kTooManyOpenFilesCode:
        return "Too many open files";
    case kAccessDeniedCode:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(code);
    }
}

namespace {

bool parentFolderExists(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int InOutError::codeFromErrno(int err, const std::string& path) {
    switch (err) {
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

LoadError TooManyError(std::string_view things, std::string_view fileName) {
    return LoadError("Too many " + std::string(things) + " in " + std::string(fileName) +
                     " (at most " + std::to_string(LinkTable::kLastIndex) + ")");
}

LoadError LineTooLongError(std::string_view fileName) {
    return LoadError("Line too long in " + std::string(fileName) + " (at most " +
                     std::to_string(TextStore::kLongestText) + " bytes)");
}

} // namespace vantorel
