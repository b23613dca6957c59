#include "platform/shell.h"

#include "codepage/cp936.h"

#include <QProcess>
#include <QString>
#include <strings.h>

namespace vantorel::platform {

namespace {

ShellExecuteHandler& replacement() {
    static ShellExecuteHandler handler;
    return handler;
}

constexpr std::intptr_t kStarted = 42;
constexpr std::intptr_t kFileNotFound = 2;
constexpr std::intptr_t kNoAssociation = 31;

std::string text(const char* value) {
    return value ? value : "";
}

std::intptr_t openWithDefaultHandler(const std::string& address) {
    const QString utf16 = QString::fromStdString(cp936::toUtf8(AddressToOpen(address)));
    return QProcess::startDetached("xdg-open", {utf16}) ? kStarted : kFileNotFound;
}

} // namespace

std::intptr_t ShellExecuteA(HWND owner, const char* operation, const char* file,
                            const char* parameters, const char* directory, int showCommand) {
    const ShellExecuteCall call{owner,           text(operation), text(file), text(parameters),
                                text(directory), showCommand};
    if (replacement())
        return replacement()(call);
    if (call.operation != "open")
        return kNoAssociation;
    if (strcasecmp(call.file.c_str(), "Explorer.exe") == 0)
        return call.parameters.empty() ? kFileNotFound : openWithDefaultHandler(call.parameters);
    return call.file.empty() ? kFileNotFound : openWithDefaultHandler(call.file);
}

ShellExecuteHandler setShellExecuteHandler(ShellExecuteHandler handler) {
    return std::exchange(replacement(), std::move(handler));
}

} // namespace vantorel::platform
