// Hiding the main window into the tray and bringing it back.

#include "texts.h"
#include "unit1.h"

#include "platform/activation.h"
#include "platform/trayicon.h"

#include <cstring>

namespace vantorel {

namespace {

/// The tray record of the window's one icon; the same for adding and removing.
platform::NotifyIconData trayRecord(const TForm1& form) {
    std::array<char, platform::NotifyIconData::kTipSize> tip{};
    std::memcpy(tip.data(), texts::kTrayTip, std::strlen(texts::kTrayTip));
    return platform::NotifyIconData(form.Handle(), 0, NIF_MESSAGE | NIF_ICON | NIF_TIP,
                                    TrayCallbackMessage, form.IconHandle(), tip);
}

} // namespace

void TForm1::HideToTray() {
    if (!platform::Shell_NotifyIconA(NIM_ADD, trayRecord(*this))) {
        // Without a tray there would be no way back to a hidden window, so
        // it is minimized the ordinary way and stays on the taskbar, where a
        // minimized window can be brought back; elsewhere it stays on screen.
        if (platform::canBringBackMinimized())
            minimizeOrdinarily();
        return;
    }
    setVisible(false);
}

void TForm1::RestoreFromTray() {
    platform::Shell_NotifyIconA(NIM_DELETE, trayRecord(*this));
    setVisible(true);
}

void TForm1::BringToFront(const platform::LaterStart& start) {
    if (isHidden())
        RestoreFromTray();
    else if (isMinimized())
        restoreMinimized();
    platform::activateForLaterStart(*this, start);
}

void TForm1::WMSysCommand(platform::TMessage& message) {
    // Compared whole: a minimize with any low bits set is an ordinary one.
    if (message.WParam == SC_MINIMIZE) {
        HideToTray();
        return;
    }
    platform::DefWindowProcA(Handle(), message.Msg, message.WParam, message.LParam);
}

void TForm1::TrayCallback(platform::TMessage& message) {
    if (message.LParam == static_cast<platform::LPARAM>(WM_LBUTTONDOWN))
        RestoreFromTray();
}

} // namespace vantorel
