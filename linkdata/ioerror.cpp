/*
 * Words load failures for the user; the functions that return a LoadError leave the throw to their
 * caller.
 */
#include "ioerror.h"

#include "linktable.h"
#include "textstore.h"

namespace vantorel {

// messageFor is static, so it can run here, before code_ is set.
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
        // kReadFaultCode has no case, so it reads "I/O error 100".
        return "I/O error " + std::to_string(code);
    }
}

LoadError TooManyError(std::string_view things, std::string_view fileName) {
    // The views are copied because + may not join a string and a string_view.
    return LoadError("Too many " + std::string(things) + " in " + std::string(fileName) +
                     " (at most " + std::to_string(LinkTable::kLastIndex) + ")");
}

LoadError LineTooLongError(std::string_view fileName) {
    return LoadError("Line too long in " + std::string(fileName) + " (at most " +
                     std::to_string(TextStore::kLongestText) + " bytes)");
}

} // namespace vantorel
