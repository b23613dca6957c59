#pragma once

#include "winapi.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vantorel::platform {

/// One request to open something, as ShellExecuteA received it.
struct ShellExecuteCall {
    HWND owner = 0;
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand = 0;
};

/// Opens `file` (code page 936 text) with the desktop's default handler when
/// `operation` is "open". Started as "Explorer.exe" with an address as its
/// parameters, it opens that address the same way. Returns a value above 32
/// when the handler was started, else an error value. Never waits for the
/// handler and never goes through a command line.
std::intptr_t ShellExecuteA(HWND owner, const char* operation, const char* file,
                            const char* parameters, const char* directory, int showCommand);

/// The address handed to the desktop's handler: "www." addresses get "http://" in front.
std::string AddressToOpen(const std::string& address);

/// Replaces what ShellExecuteA does (tests record the calls); an empty
/// function restores the real one. Returns the previous replacement.
using ShellExecuteHandler = std::function<std::intptr_t(const ShellExecuteCall&)>;
ShellExecuteHandler setShellExecuteHandler(ShellExecuteHandler handler);

} // namespace vantorel::platform
