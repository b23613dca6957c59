// OpenFile on Windows: CreateFileW, GetFileType, ReadFile.

#include "linkdata/openfile.h"

#include "linkdata/datafile.h"
#include "linkdata/ioerror.h"

#include <algorithm>
#include <optional>
#include <windows.h>

namespace vantorel {

namespace {

/// `path`, UTF-8, as the UTF-16 the system's file functions take; nothing
/// when it is no valid UTF-8.
std::optional<std::wstring> wideName(const std::string& path) {
    const int size = static_cast<int>(path.size());
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length <= 0 && !path.empty())
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
    return wide;
}

/// True when some part of `path` between delimiters is longer than the 255
/// UTF-16 units a name may have on every Windows file system. Such a name
/// is refused before the system is asked: Windows answers it with
/// ERROR_INVALID_NAME or, past MAX_PATH, ERROR_PATH_NOT_FOUND, but Wine with
/// ERROR_FILE_NOT_FOUND, and a name no file can have is the name's fault,
/// as ENAMETOOLONG makes it on Linux.
bool hasOverlongName(const std::wstring& path) {
    constexpr std::size_t kLongestName = 255;
    std::size_t run = 0;
    for (const wchar_t unit : path) {
        run = unit == L'\\' || unit == L'/' ? 0 : run + 1;
        if (run > kLongestName)
            return true;
    }
    return false;
}

/// True when the system takes `path` for one of its devices (NUL, CON, AUX,
/// PRN, COM1, LPT1, CONIN$, ...; in most versions also with an extension,
/// "NUL.txt", and in any folder): it names such a path "\\.\NUL".
/// Asked of the system, which alone knows its devices, and never opened:
/// opening a port can act on it.
bool namesADevice(const std::wstring& path) {
    const DWORD room = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (room == 0)
        return false;
    std::wstring full(room, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), room, full.data(), nullptr));
    const std::wstring_view devices = L"\\\\.\\";
    return full.starts_with(devices) && !path.starts_with(devices);
}

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

OpenFile::OpenFile(const std::string& path)
    : path_(path), handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
    const std::optional<std::wstring> name = wideName(path);
    if (!name || name->find(L'\0') != std::wstring::npos || hasOverlongName(*name)) {
        error_ = kInvalidFilenameCode;
        return;
    }
    if (namesADevice(*name))
        return; // open, as a device that is not read (status)
    // Others may go on reading, writing or deleting the file while it is
    // read, as they may on Linux. A folder cannot be opened so (access
    // denied), which is what reading one gives.
    const HANDLE file = ::CreateFileW(name->c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        error_ = InOutError::codeFromSystemError(static_cast<int>(::GetLastError()), path_);
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

OpenFile::~OpenFile() {
    if (handleOf(handle_) != INVALID_HANDLE_VALUE)
        ::CloseHandle(handleOf(handle_));
}

OpenFile::Status OpenFile::status() const {
    // A disk file is read; a device (NUL, CON, a serial port) or a pipe is
    // not, nor a device's name, which was never opened.
    if (handleOf(handle_) == INVALID_HANDLE_VALUE ||
        ::GetFileType(handleOf(handle_)) != FILE_TYPE_DISK)
        return {Kind::Other, 0};
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(handle_), &size))
        throw InOutError(kReadFaultCode);
    return {Kind::File, static_cast<std::size_t>(size.QuadPart)};
}

std::size_t OpenFile::read(char* into, std::size_t room) {
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
    if (!::ReadFile(handleOf(handle_), into, asked, &got, nullptr))
        throw InOutError(
            InOutError::codeFromSystemError(static_cast<int>(::GetLastError()), path_));
    return got;
}

bool FileExists(const std::string& path) {
    const std::optional<std::wstring> name = wideName(path);
    if (!name || namesADevice(*name))
        return false;
    const DWORD attributes = ::GetFileAttributesW(name->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace vantorel
