#include "platform/handles.h"

#include "native.h"
#include "platform/backend/shellandtray.h"
#include "tformimpl.h"

namespace vantorel::platform {

HWND backend::newWindowHandle(TForm& form) {
    return layerHandle(TForm::Impl::createWindow(form));
}

HWND applicationHandle() {
    // A hidden top-level window that stands for the program as a whole, as
    // the owner of what the program starts rather than any one form.
    static const ::HWND window = [] {
        registerWindowClass(L"VantorelApplication", ::DefWindowProcW);
        return ::CreateWindowExW(0, L"VantorelApplication", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }();
    return layerHandle(window);
}

} // namespace vantorel::platform
