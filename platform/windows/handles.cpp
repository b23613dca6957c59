#include "platform/handles.h"

#include "native.h"
#include "tformimpl.h"

#include <map>

namespace vantorel::platform {

namespace {

std::map<HWND, TForm*>& windows() {
    static std::map<HWND, TForm*> table;
    return table;
}

// Forms in the order they were made: the first one still there is the main window.
std::map<unsigned long long, TForm*>& creationOrder() {
    static std::map<unsigned long long, TForm*> order;
    return order;
}

unsigned long long nextCreation() {
    static unsigned long long last = 0;
    return ++last;
}

} // namespace

HWND registerWindow(TForm* form) {
    const HWND handle = layerHandle(TForm::Impl::createWindow(*form));
    windows()[handle] = form;
    creationOrder()[nextCreation()] = form;
    return handle;
}

void unregisterWindow(HWND handle) {
    const auto found = windows().find(handle);
    if (found == windows().end())
        return;
    std::erase_if(creationOrder(),
                  [form = found->second](const auto& entry) { return entry.second == form; });
    windows().erase(found);
}

TForm* windowFromHandle(HWND handle) {
    const auto found = windows().find(handle);
    return found == windows().end() ? nullptr : found->second;
}

TForm* mainForm() {
    return creationOrder().empty() ? nullptr : creationOrder().begin()->second;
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
