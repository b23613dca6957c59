// Prints the windows of the other programs of the Wine session, as tests
// read them: the foreground window, then each top-level window that has a
// title or is visible, then its child windows (controls), one a line, in
// UTF-8:
//
//   foreground HWND
//   top HWND pid=PID visible=0|1 iconic=0|1 owner=HWND focus=HWND rect=X,Y,W,H class=CLASS
//   text=TEXT child HWND parent=HWND visible=0|1 rect=X,Y,W,H class=CLASS text=TEXT
//
// A top-level rect is the whole window on the screen; a child's is its place
// in its parent's client area. focus is the control that has the keyboard
// focus in the window's thread (0 when none). Texts are read with
// WM_GETTEXT, which controls in other processes answer; line breaks in them
// are written as "\n".

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

// Bounded, so that a program that does not answer cannot stall the test.
std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(),
                               reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                               &copied))
        return L"";
    text.resize(copied);
    std::wstring escaped;
    for (const wchar_t c : text) {
        if (c == L'\r')
            continue;
        if (c == L'\n')
            escaped += L"\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

unsigned long long id(HWND window) {
    return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window));
}

void print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

std::string hex(unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", value);
    return text;
}

BOOL CALLBACK printChild(HWND child, LPARAM) {
    const HWND parent = ::GetParent(child);
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    print("child " + hex(id(child)) + " parent=" + hex(id(parent)) +
          " visible=" + (::IsWindowVisible(child) ? "1" : "0") + " rect=" + rectText(r) +
          " class=" + utf8(classOf(child)) + " text=" + utf8(textOf(child)));
    return TRUE;
}

BOOL CALLBACK printTop(HWND window, LPARAM) {
    DWORD pid = 0;
    const DWORD thread = ::GetWindowThreadProcessId(window, &pid);
    if (pid == ::GetCurrentProcessId())
        return TRUE;
    const std::wstring text = textOf(window);
    const bool visible = ::IsWindowVisible(window);
    if (text.empty() && !visible)
        return TRUE;
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    ::GetGUIThreadInfo(thread, &gui);
    RECT r{};
    ::GetWindowRect(window, &r);
    print("top " + hex(id(window)) + " pid=" + std::to_string(pid) +
          " visible=" + (visible ? "1" : "0") + " iconic=" + (::IsIconic(window) ? "1" : "0") +
          " owner=" + hex(id(::GetWindow(window, GW_OWNER))) + " focus=" + hex(id(gui.hwndFocus)) +
          " rect=" + rectText(r) + " class=" + utf8(classOf(window)) + " text=" + utf8(text));
    ::EnumChildWindows(window, printChild, 0);
    return TRUE;
}

} // namespace

int main() {
    print("foreground " + hex(id(::GetForegroundWindow())));
    ::EnumWindows(printTop, 0);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
