#include "platform/errorreport.h"

#include "native.h"
#include "platform/errorreporttext.h"
#include "platform/handles.h"
#include "platform/tform.h"
#include "programfolder.h"
#include "tformimpl.h"

namespace vantorel::platform {

namespace {

std::string lowerCase(std::string_view utf8) {
    std::wstring wide = wideFromUtf8(utf8);
    if (!wide.empty())
        ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return utf8FromWide(wide);
}

/// The report's title (platform/errorreporttext.h): the program file's
/// name after its last "\" or "/".
std::wstring reportTitle() {
    const std::wstring path = programPath();
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    return wideFromUtf8(errorReportTitle(utf8FromWide(name), lowerCase));
}

std::wstring reportText(const std::exception& error) {
    return wideFromUtf8(errorReportText(utf8FromWide(wideFromCp936(error.what()))));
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
