// One program per folder: the shared memory's name, a later start handing
// over to the program that holds it and to no other window, what a later
// start comes to when the name is held by something else, and the error box
// of a first start that is still making its window.

#include "formfixture.h"

#include "platform/activation.h"
#include "platform/windows/singleinstance.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace vantorel::test {
namespace {

using Start = platform::SingleInstance::Start;

TEST(InstanceName, IsTheFoldersOwnInTheSessionNamespace) {
    const std::wstring name = platform::instanceName(L"C:\\PROGRAMS\\VANTOREL\\");
    EXPECT_EQ(name.rfind(L"Local\\Vantorel-", 0), 0u);
    EXPECT_EQ(name.size(), std::wstring(L"Local\\Vantorel-").size() + 64);
    EXPECT_EQ(name, platform::instanceName(L"C:\\PROGRAMS\\VANTOREL\\"));
    EXPECT_NE(name, platform::instanceName(L"C:\\PROGRAMS\\VANTOREL2\\"));
}

/// A folder name of this test run's own.
std::wstring testFolder(const wchar_t* what) {
    return L"C:\\VANTOREL-TEST-" + std::to_wstring(::GetCurrentProcessId()) + L"\\" + what;
}

/// A plain window of this process that counts the later starts' requests it
/// gets, carrying `mark` as a window property when one is given.
class Decoy {
public:
    explicit Decoy(const std::wstring& mark = {}) {
        platform::registerWindowClass(L"VantorelTestDecoy", &Decoy::procedure);
        window_ =
            ::CreateWindowExW(0, L"VantorelTestDecoy", L"decoy", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                              100, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&asked));
        if (!mark.empty())
            ::SetPropW(window_, mark.c_str(), reinterpret_cast<HANDLE>(1));
    }
    ~Decoy() { ::DestroyWindow(window_); }
    Decoy(const Decoy&) = delete;
    Decoy& operator=(const Decoy&) = delete;

    ::HWND window() const { return window_; }
    int asked = 0;

private:
    static ::LRESULT CALLBACK procedure(::HWND window, UINT message, ::WPARAM wParam,
                                        ::LPARAM lParam) {
        if (message == platform::showRequestMessage())
            if (auto* count = reinterpret_cast<int*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
                ++*count;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    ::HWND window_ = nullptr;
};

/// Holds the folder's name with a record written by hand, as another
/// program could write one.
class ForgedRecord {
public:
    ForgedRecord(const std::wstring& folder, std::uint32_t processId, ::HWND window) {
        memory_ = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16,
                                       platform::instanceName(folder).c_str());
        if (void* view = ::MapViewOfFile(memory_, FILE_MAP_WRITE, 0, 0, 16)) {
            const std::uint64_t handle = reinterpret_cast<std::uintptr_t>(window);
            std::memcpy(static_cast<char*>(view), &processId, sizeof processId);
            std::memcpy(static_cast<char*>(view) + 8, &handle, sizeof handle);
            ::UnmapViewOfFile(view);
        }
    }
    ~ForgedRecord() { ::CloseHandle(memory_); }
    ForgedRecord(const ForgedRecord&) = delete;
    ForgedRecord& operator=(const ForgedRecord&) = delete;

private:
    HANDLE memory_ = nullptr;
};

TEST(SingleInstance, ALaterStartAsksTheFirstOnlyAndNoWindowCarryingItsName) {
    const std::wstring folder = testFolder(L"HANDOVER");
    const std::wstring name = platform::instanceName(folder);
    platform::SingleInstance first(folder);
    ASSERT_EQ(first.start(), Start::First);
    int asked = 0;
    first.serve([&asked](const platform::LaterStart&) { ++asked; });
    // A window of another program marked with the name, found first by any
    // search over the windows.
    const Decoy marked(name.substr(name.find(L'\\') + 1));
    ::SetWindowPos(marked.window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    EXPECT_EQ(platform::SingleInstance(folder).start(), Start::HandedOver);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(marked.asked, 0);
    EXPECT_EQ(platform::SingleInstance(folder).start(), Start::HandedOver);
    EXPECT_EQ(asked, 2);

    EXPECT_EQ(platform::SingleInstance(folder + L"\\OTHER").start(), Start::First);
    EXPECT_EQ(asked, 2);
}

TEST(SingleInstance, TheNameIsFreeOnceTheFirstHasEnded) {
    const std::wstring folder = testFolder(L"ENDED");
    { const platform::SingleInstance first(folder); }
    EXPECT_EQ(platform::SingleInstance(folder).start(), Start::First);
}

TEST(SingleInstance, ANameHeldByAnotherProgramIsSaidSo) {
    const std::wstring folder = testFolder(L"HELD");
    // Another kind of object by the name: a mutex.
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, platform::instanceName(folder).c_str());
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(platform::SingleInstance(folder).start(), Start::NameHeld);
    ::CloseHandle(mutex);
    EXPECT_EQ(platform::SingleInstance(folder).start(), Start::First);
}

TEST(SingleInstance, ARecordNamingAWindowOfAnotherProcessIsNotFollowed) {
    Decoy decoy;
    struct Case {
        const wchar_t* folder;
        std::uint32_t processId;
        int asked; // the decoy's window asked
    };
    // The record's process is not the window's: nothing is asked. The
    // window is this process's but no program of this folder's kind: it is
    // asked, and its answer is not the program's.
    for (const Case& each : {Case{L"FORGED", ::GetCurrentProcessId() + 4, 0},
                             Case{L"FOREIGN", ::GetCurrentProcessId(), 1}}) {
        SCOPED_TRACE(testing::Message() << each.folder);
        const std::wstring folder = testFolder(each.folder);
        decoy.asked = 0;
        const ForgedRecord record(folder, each.processId, decoy.window());
        EXPECT_EQ(platform::SingleInstance(folder).start(), Start::NameHeld);
        EXPECT_EQ(decoy.asked, each.asked);
    }
}

/// The window this thread's message box, of the system's dialog class.
::HWND boxOfThisThread() {
    ::HWND box = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](::HWND window, ::LPARAM found) -> BOOL {
            std::array<wchar_t, 16> name{};
            ::GetClassNameW(window, name.data(), static_cast<int>(name.size()));
            if (std::wstring(name.data()) != L"#32770" || !::IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<::HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<::LPARAM>(&box));
    return box;
}

/// What a later start found while the first start's error box was open.
struct DuringTheBox {
    std::wstring folder;
    ::HWND box = nullptr;
    Start start = Start::First;
    ::HWND foregroundBefore = nullptr; // another window had the foreground
    ::HWND foregroundAfter = nullptr;
    int asked = 0; // times the window, once made, was asked
};
DuringTheBox* during = nullptr;

/// Runs in the box's own event loop: puts another window in front, starts
/// again from the folder, then answers the box with OK.
void CALLBACK startAgainDuringTheBox(::HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    during->box = boxOfThisThread();
    const Decoy front;
    ::SetForegroundWindow(front.window());
    during->foregroundBefore = ::GetForegroundWindow();
    during->start = platform::SingleInstance(during->folder).start();
    during->foregroundAfter = ::GetForegroundWindow();
    if (during->box)
        ::PostMessageW(during->box, WM_COMMAND, IDOK, 0);
}

TEST(SingleInstance, ALaterStartBringsTheFirstStartsErrorBoxForward) {
    TempFolder noHomeList; // the box of the missing home list holds the first start
    DuringTheBox seen{testFolder(L"BOX")};
    during = &seen;
    platform::SingleInstance first(seen.folder);
    ASSERT_EQ(first.start(), Start::First);
    std::unique_ptr<TForm1> form; // as the program's entry serves
    first.serve([&form, &seen](const platform::LaterStart& start) {
        if (form) {
            ++seen.asked;
            form->BringToFront(start);
        } else {
            platform::activateBoxForLaterStart(start);
        }
    });
    ::SetTimer(nullptr, 0, 200, &startAgainDuringTheBox);
    auto state = std::make_unique<LinkState>();
    form = std::make_unique<TForm1>(*state, noHomeList.dir());
    during = nullptr;

    ASSERT_NE(seen.box, nullptr) << "the missing home list gives a box";
    EXPECT_EQ(seen.start, Start::HandedOver);
    EXPECT_NE(seen.foregroundBefore, seen.box);
    EXPECT_EQ(seen.foregroundAfter, seen.box);
    EXPECT_EQ(seen.asked, 0);
    EXPECT_EQ(platform::SingleInstance(seen.folder).start(), Start::HandedOver);
    EXPECT_EQ(seen.asked, 1);
}

/// The box the main window owns, and the window in front when a later
/// start's request arrived in the box's loop.
struct OwnedBox {
    ::HWND box = nullptr;
    ::HWND foregroundBefore = nullptr;
    ::HWND foregroundAfter = nullptr;
};
OwnedBox* owned = nullptr;

void CALLBACK askWhileTheWindowsBoxIsOpen(::HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    owned->box = boxOfThisThread();
    const Decoy front;
    ::SetForegroundWindow(front.window());
    owned->foregroundBefore = ::GetForegroundWindow();
    Form1->BringToFront(platform::LaterStart());
    owned->foregroundAfter = ::GetForegroundWindow();
    if (owned->box)
        ::PostMessageW(owned->box, WM_COMMAND, IDOK, 0);
}

TEST(SingleInstance, TheWindowComesForwardWithTheBoxItOwns) {
    TempFolder folder;
    folder.write("vtsy.txt", homeList(2));
    auto state = std::make_unique<LinkState>();
    TForm1 form(*state, folder.dir());
    form.showMaximized();
    pumpMessages();
    OwnedBox seen;
    owned = &seen;
    ::SetTimer(nullptr, 0, 200, &askWhileTheWindowsBoxIsOpen);
    ::MessageBoxW(platform::nativeWindow(form.Handle()), L"text", L"title", MB_OK);
    owned = nullptr;
    ASSERT_NE(seen.box, nullptr);
    EXPECT_NE(seen.foregroundBefore, seen.box);
    EXPECT_EQ(seen.foregroundAfter, seen.box);
}

using SingleInstanceTest = FormTest;

TEST_F(SingleInstanceTest, BringingForwardRestoresTheWindowFromTheTray) {
    ::SendMessageW(window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_FALSE(::IsWindowVisible(window()));
    form->BringToFront(platform::LaterStart());
    EXPECT_TRUE(::IsWindowVisible(window()));
    EXPECT_TRUE(::IsZoomed(window()));
    ASSERT_EQ(trayCalls.size(), 2u);
    EXPECT_EQ(trayCalls[1].first, NIM_DELETE);
}

} // namespace
} // namespace vantorel::test
