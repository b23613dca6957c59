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

    /// The error number for an `errno` value from opening or reading `path`.
    static int codeFromErrno(int err, const std::string& path);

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
