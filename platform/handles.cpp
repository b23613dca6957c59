/*
 * Tracks live forms in two process-wide tables: a map that resolves handles and a list whose front
 * is the main window. Registering fills both and unregistering clears both. They hold plain
 * pointers and own nothing, so a form must be unregistered before it is destroyed.
 */
#include "handles.h"

#include "backend/shellandtray.h"

#include <map>
#include <vector>

namespace vantorel::platform {

namespace {

std::map<HWND, TForm*>& windows() {
    static std::map<HWND, TForm*> table;
    return table;
}

/// Forms in the order they were made: the first one still there is the main window.
std::vector<TForm*>& creationOrder() {
    static std::vector<TForm*> order;
    return order;
}

} // namespace

HWND registerWindow(TForm* form) {
    const HWND handle = backend::newWindowHandle(*form);
    windows()[handle] = form;
    creationOrder().push_back(form);
    return handle;
}

void unregisterWindow(HWND handle) {
    const auto found = windows().find(handle);
    if (found == windows().end())
        return;
    // Goes first: erasing the map entry invalidates `found`, which supplies the form here.
    std::erase(creationOrder(), found->second);
    windows().erase(found);
}

TForm* windowFromHandle(HWND handle) {
    const auto found = windows().find(handle);
    return found == windows().end() ? nullptr : found->second;
}

TForm* mainForm() {
    return creationOrder().empty() ? nullptr : creationOrder().front();
}

} // namespace vantorel::platform
