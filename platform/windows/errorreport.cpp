#include "platform/errorreport.h"

#include "native.h"
#include "platform/handles.h"
#include "platform/tform.h"
#include "programfolder.h"
#include "tformimpl.h"

namespace vantorel::platform {

namespace {

/// The report's title: the program file's name without its folder, cut at
/// its first ".", every letter after the first in lower case.
std::wstring reportTitle() {
    const std::wstring path = programPath();
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.find(L'.'));
    if (name.size() > 1)
        ::CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return name;
}

/// The report's text: the message with "." appended when its last
/// character's code is above that of ".".
std::wstring reportText(const std::exception& error) {
    std::wstring text = wideFromCp936(error.what());
    if (!text.empty() && text.back() > L'.')
        text += L'.';
    return text;
}

/// The report's box with `text` and `icon` (MB_ICONERROR, ...), until the
/// user closes it. Owned by the main window while it is on screen; at
/// start-up it is not yet shown, and the box stands alone, in front. Windows
/// sizes the box to show its title whole.
void showBox(const std::wstring& text, UINT icon) {
    TForm* form = mainForm();
    ::HWND owner = form ? form->impl().window() : nullptr;
    if (owner && !::IsWindowVisible(owner))
        owner = nullptr;
    ::MessageBoxW(owner, text.c_str(), reportTitle().c_str(),
                  MB_OK | icon | (owner ? 0 : MB_TASKMODAL | MB_SETFOREGROUND));
}

} // namespace

void ShowException(const std::exception& error) {
    showBox(reportText(error), MB_ICONERROR);
}

void ShowMessage(MessageKind kind, std::string_view utf8Text) {
    showBox(wideFromUtf8(utf8Text), kind == MessageKind::Error ? MB_ICONERROR : MB_ICONINFORMATION);
}

} // namespace vantorel::platform
