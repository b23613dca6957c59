/*
 * Finds the running program's file and folder. programFolder cuts the path as Windows reports it,
 * while canonicalProgramFolder first asks the file system for the final path and falls back to the
 * reported one if that fails.
 */
#include "programfolder.h"

#include "platform/winapi.h"

namespace vantorel::platform {

std::wstring programPath() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    // A result as long as the buffer means the path was cut off, so the buffer doubles: 260, 520,
    // 1040.
    while ((length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    return path;
}

namespace {

std::wstring folderOf(const std::wstring& path) {
    // Keeps the last separator; with none, npos + 1 is 0 and the folder is empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

} // namespace

std::wstring programFolder() {
    return folderOf(programPath());
}

std::wstring canonicalProgramFolder() {
    std::wstring path = programPath();
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        std::wstring final(MAX_PATH, L'\0');
        DWORD length =
            ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
        // When the buffer is too small, the result is the size needed, terminator included.
        if (length >= final.size()) {
            final.resize(length);
            length = ::GetFinalPathNameByHandleW(file, final.data(),
                                                 static_cast<DWORD>(final.size()), 0);
        }
        ::CloseHandle(file);
        if (length > 0 && length < final.size()) {
            final.resize(length);
            path = final;
        }
    }
    std::wstring folder = folderOf(path);
    ::CharUpperBuffW(folder.data(), static_cast<DWORD>(folder.size()));
    return folder;
}

} // namespace vantorel::platform
