// A small Win32 program for checking the Wine session helpers
// (winesession_selftest.sh): a window with a Chinese title, an input box
// that shows the ANSI code page Wine gave the program, and a label that
// opens an address and hides the window into the tray; minimizing hides
// it into the tray too, and a press on the icon brings it back.

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr wchar_t kTitle[] = L"\u63a2\u9488 probe"; // 探针 probe
HWND label = nullptr;

NOTIFYICONDATAW trayRecord(HWND window) {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof record;
    record.hWnd = window;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = kTrayMessage;
    record.hIcon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    ::lstrcpynW(record.szTip, L"probe", 64);
    return record;
}

void hideToTray(HWND window) {
    NOTIFYICONDATAW record = trayRecord(window);
    ::Shell_NotifyIconW(NIM_ADD, &record);
    ::ShowWindow(window, SW_HIDE);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == label && HIWORD(wParam) == STN_CLICKED) {
            ::ShellExecuteW(nullptr, L"open", L"http://probe.example/", nullptr, nullptr,
                            SW_SHOWNORMAL);
            hideToTray(window);
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            hideToTray(window);
            return 0;
        }
        break;
    case kTrayMessage:
        if (lParam == WM_LBUTTONDOWN) {
            NOTIFYICONDATAW record = trayRecord(window);
            ::Shell_NotifyIconW(NIM_DELETE, &record);
            ::ShowWindow(window, SW_SHOW);
        }
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"VantorelWineProbe";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    ::RegisterClassW(&windowClass);
    const HWND window = ::CreateWindowW(windowClass.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, 0,
                                        0, 600, 400, nullptr, nullptr, instance, nullptr);
    const std::wstring codePage = L"acp=" + std::to_wstring(::GetACP());
    const HWND edit = ::CreateWindowW(L"EDIT", codePage.c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                                      300, 24, window, nullptr, instance, nullptr);
    label = ::CreateWindowW(L"STATIC", L"http://probe.example/", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                            10, 60, 300, 24, window, nullptr, instance, nullptr);
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetFocus(edit);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
