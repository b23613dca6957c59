#include "native.h"
#include "platform/backend/shellandtray.h"

#include <string>

namespace vantorel::platform {

namespace {

std::string text(const char* value) {
    return value ? value : "";
}

/// A text for the shell: nothing where the caller gave none.
const wchar_t* orNone(const std::wstring& text, const char* given) {
    return given ? text.c_str() : nullptr;
}

} // namespace

std::intptr_t backend::shellExecute(HWND owner, const char* operation, const char* file,
                                    const char* parameters, const char* directory,
                                    int showCommand) {
    // The shell itself opens addresses, "www." ones included, and starts
    // Explorer.exe with one as its parameter.
    const std::wstring wideOperation = wideFromCp936(text(operation));
    const std::wstring wideFile = wideFromCp936(text(file));
    const std::wstring wideParameters = wideFromCp936(text(parameters));
    const std::wstring wideDirectory = wideFromCp936(text(directory));
    const ::HINSTANCE result =
        ::ShellExecuteW(owner ? nativeWindow(owner) : nullptr, orNone(wideOperation, operation),
                        orNone(wideFile, file), orNone(wideParameters, parameters),
                        orNone(wideDirectory, directory), showCommand);
    return reinterpret_cast<std::intptr_t>(result);
}

} // namespace vantorel::platform
