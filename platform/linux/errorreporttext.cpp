/*
 * Wraps the shared text and title rules for QString, converting through UTF-8 both ways.
 */
#include "errorreporttext.h"

#include "platform/errorreporttext.h"

#include <QFileInfo>

namespace vantorel::platform {

namespace {

std::string lowerCase(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toLower().toStdString();
}

} // namespace

QString errorReportText(const QString& message) {
    // The std::string argument picks the shared overload, so this does not call itself.
    return QString::fromStdString(errorReportText(message.toStdString()));
}

QString errorReportTitle(const QString& programPath) {
    // For example, /opt/MyTool.bin is cut to MyTool.bin and gives Mytool.
    return QString::fromStdString(
        errorReportTitle(QFileInfo(programPath).fileName().toStdString(), lowerCase));
}

} // namespace vantorel::platform
