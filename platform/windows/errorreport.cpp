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

} // namespace

void ShowException(const std::exception& error) {
    // Owned by the main window while it is on screen; at start-up it is not
    // yet shown, and the box stands alone. Windows sizes the box to show its
    // title whole.
    TForm* form = mainForm();
    ::HWND owner = form ? form->impl().window() : nullptr;
    if (owner && !::IsWindowVisible(owner))
        owner = nullptr;
    ::MessageBoxW(owner, reportText(error).c_str(), reportTitle().c_str(),
                  MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
}

} // namespace vantorel::platform
