#pragma once

// Shared set-up of the window tests: a program folder with data files, a
// fresh LinkState and TForm1, and recorders in place of the shell and the
// tray so tests see every call.

#include "codepage/cp936.h"
#include "mainwindow/unit1.h"
#include "platform/linux/iconhandles.h"
#include "platform/linux/qtconversions.h"
#include "platform/linux/widgetof.h"
#include "platform/shell.h"
#include "platform/trayicon.h"
#include "support/numberedlinks.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vantorel::test {

/// Records ShellExecuteA calls instead of opening anything.
class ShellRecorder {
public:
    ShellRecorder() {
        previous_ =
            platform::setShellExecuteHandler([this](const platform::ShellExecuteCall& call) {
                calls.push_back(call);
                return result;
            });
    }
    ~ShellRecorder() { platform::setShellExecuteHandler(previous_); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    std::vector<platform::ShellExecuteCall> calls;
    std::intptr_t result = 42;

private:
    platform::ShellExecuteHandler previous_;
};

/// Records Shell_NotifyIconA calls and keeps track of the icons a real tray would show.
class TrayRecorder {
public:
    TrayRecorder() {
        previous_ = platform::setNotifyIconHandler(
            [this](std::uint32_t message, const platform::NotifyIconData& data) {
                calls.emplace_back(message, data);
                if (!trayExists)
                    return false;
                if (message == NIM_ADD)
                    return ++icons == 1 ? true : (--icons, false);
                if (message == NIM_DELETE && icons > 0)
                    return --icons, true;
                return false;
            });
    }
    ~TrayRecorder() { platform::setNotifyIconHandler(previous_); }
    TrayRecorder(const TrayRecorder&) = delete;
    TrayRecorder& operator=(const TrayRecorder&) = delete;

    std::vector<std::pair<std::uint32_t, platform::NotifyIconData>> calls;
    bool trayExists = true;
    int icons = 0;

private:
    platform::NotifyIconHandler previous_;
};

/// What an error report showed.
struct ShownReport {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

/// Answers every error report shown while it lives with OK, and keeps what they showed.
class ReportCatcher {
public:
    ReportCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                reports.push_back(
                    {box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
                box->accept();
            }
        });
        timer_.start();
    }
    std::vector<ShownReport> reports;

private:
    QTimer timer_;
};

/// A program folder with data files and the main window on it.
class FormFixture {
public:
    /// Writes a data file; `utf8` is stored in code page 936.
    void write(const std::string& name, const std::string& utf8) {
        folder.write(name, cp936::fromUtf8(utf8));
    }

    /// Creates the window as the program does, running FormCreate.
    TForm1& create() {
        state = std::make_unique<LinkState>();
        form = std::make_unique<TForm1>(*state, folder.dir());
        return *form;
    }

    /// Creates the window as create() does, places it at `geometry` when
    /// that is given, shows it and waits until the window system has exposed
    /// it; false when it never was. Use as QVERIFY(fixture.createShown()),
    /// then *fixture.form.
    [[nodiscard]] bool createShown(const QRect& geometry = {}) {
        create();
        if (geometry.isValid())
            platform::widgetOf(*form).setGeometry(geometry);
        form->show();
        return QTest::qWaitForWindowExposed(&platform::widgetOf(*form));
    }

    /// The widgets of the list labels shown, in slot order.
    std::vector<platform::LabelWidget*> listLabels() const {
        std::vector<platform::LabelWidget*> labels;
        for (platform::TLabel* label : platform::labelsOn(*form))
            if (label != form->Label1)
                labels.push_back(&platform::widgetOf(*label));
        std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return labels;
    }

    /// The captions of the list labels, decoded, in slot order.
    QStringList captions() const {
        QStringList texts;
        for (auto* label : listLabels())
            texts << label->shownText();
        return texts;
    }

    TempFolder folder;
    ShellRecorder shell;
    TrayRecorder tray;
    std::unique_ptr<LinkState> state;
    std::unique_ptr<TForm1> form;
};

} // namespace vantorel::test
