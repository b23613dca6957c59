#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vantorel {

/// A data file could not be read; the message is what the user is shown.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A data file could not be opened or read, with the error number that picks
/// the message (2 "File not found", 3 "Invalid filename", 4 "Too many open
/// files", 5 "File access denied", any other "I/O error <n>").
class InOutError : public LoadError {
public:
    explicit InOutError(int code);
    int code() const { return code_; }

    /// The message shown for an error number.
    static std::string messageFor(int code);

    /// The error number for the system's error `error` from opening or
    /// reading `path`: an errno value on POSIX systems (posix/systemerror.cpp),
    /// a GetLastError() value on Windows (windows/systemerror.cpp).
    ///
    /// The same failures give the same numbers on both: a missing file in an
    /// existing folder 2, a missing folder on the way or a name the system
    /// cannot take (too long, not a folder where one is needed) 3, no more
    /// file handles 4, no permission or a folder 5, anything else 100. On
    /// Windows a file that another program holds open without sharing
    /// (ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION) is 5, "File access
    /// denied", as the C run-time library reports a sharing violation: the
    /// user can do nothing about it but close the other program. Windows
    /// answers a name too long for its paths with ERROR_FILENAME_EXCED_RANGE
    /// or, past the length a path may have, ERROR_PATH_NOT_FOUND: 3 either way.
    static int codeFromSystemError(int error, const std::string& path);

private:
    int code_;
};

/// A load went past the end of a table: "Too many <things> in <file> (at most 100000)".
LoadError TooManyError(std::string_view things, std::string_view fileName);

/// A line of a data file is longer than a text may be: "Line too long in
/// <file> (at most 4294967295 bytes)".
LoadError LineTooLongError(std::string_view fileName);

/// The error numbers that have messages of their own.
inline constexpr int kFileNotFoundCode = 2;
inline constexpr int kInvalidFilenameCode = 3;
inline constexpr int kTooManyOpenFilesCode = 4;
inline constexpr int kAccessDeniedCode = 5;
/// The error number of every other failure: the file could not be read.
inline constexpr int kReadFaultCode = 100;

} // namespace vantorel
