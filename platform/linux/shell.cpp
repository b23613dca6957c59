/*
 * Passes the target of an "open" request to xdg-open and answers as ShellExecute does, where only
 * values above 32 mean success.
 */
#include "platform/shell.h"
#include "codepage/cp936.h"
#include "platform/backend/shellandtray.h"

#include <QProcess>
#include <QString>
#include <cstring>
#include <strings.h>

namespace vantorel::platform {

namespace {

constexpr std::intptr_t kStarted = 42;
constexpr std::intptr_t kFileNotFound = 2;
constexpr std::intptr_t kNoAssociation = 31;

bool empty(const char* text) {
    return !text || !*text;
}

std::intptr_t openWithDefaultHandler(const std::string& address) {
    const QString utf16 = QString::fromStdString(cp936::toUtf8(AddressToOpen(address)));
    // True once xdg-open itself has started; a target it then fails to open still gives kStarted.
    return QProcess::startDetached("xdg-open", {utf16}) ? kStarted : kFileNotFound;
}

} // namespace

std::intptr_t backend::shellExecute(HWND, const char* operation, const char* file,
                                    const char* parameters, const char*, int) {
    if (empty(operation) || std::strcmp(operation, "open") != 0)
        return kNoAssociation;
    // Explorer is not run: its parameters become the target, so "explorer.exe" with a folder opens
    // that folder.
    if (!empty(file) && strcasecmp(file, "Explorer.exe") == 0)
        return empty(parameters) ? kFileNotFound : openWithDefaultHandler(parameters);
    return empty(file) ? kFileNotFound : openWithDefaultHandler(file);
}

} // namespace vantorel::platform
