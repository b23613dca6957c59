#include "errorreport.h"

#include "codepage/cp936.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace vantorel::platform {

QString errorReportText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + '.';
    return message;
}

QString errorReportTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    name.truncate(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    return name.left(1) + name.mid(1).toLower();
}

void ShowException(const std::exception& error) {
    QMessageBox box(
        QMessageBox::Critical, errorReportTitle(QCoreApplication::applicationFilePath()),
        errorReportText(QString::fromStdString(cp936::toUtf8(error.what()))), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

} // namespace vantorel::platform
