#include "singleinstance.h"

#include "native.h"
#include "platform/tform.h"
#include "tformimpl.h"

#include <bcrypt.h>
#include <chrono>
#include <thread>
#include <vector>

namespace vantorel::platform {

namespace {

// How long a later start waits for the first one's window, which appears
// once that program has read its home list, and for its answer.
constexpr auto kWindowWait = std::chrono::seconds(10);
constexpr auto kWindowPoll = std::chrono::milliseconds(50);
constexpr UINT kAnswerWaitMs = 5000;

std::wstring sha256Hex(const std::wstring& text) {
    std::vector<unsigned char> digest(32);
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCRYPT_SUCCESS(
            ::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
        if (BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
            ::BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(text.data())),
                             static_cast<ULONG>(text.size() * sizeof(wchar_t)), 0);
            ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
            ::BCryptDestroyHash(hash);
        }
        ::BCryptCloseAlgorithmProvider(algorithm, 0);
    }
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    for (const unsigned char byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

/// The window that the first start marked with `mark`, or nullptr.
::HWND findMarkedWindow(const std::wstring& mark) {
    struct Search {
        const std::wstring* mark;
        ::HWND found;
    } search{&mark, nullptr};
    ::EnumWindows(
        [](::HWND window, ::LPARAM context) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(context);
            if (!::GetPropW(window, wanted->mark->c_str()))
                return TRUE;
            wanted->found = window;
            return FALSE;
        },
        reinterpret_cast<::LPARAM>(&search));
    return search.found;
}

/// The mark on the window: the name without its namespace.
std::wstring markOf(const std::wstring& name) {
    return name.substr(name.find(L'\\') + 1);
}

} // namespace

std::wstring instanceName(const std::wstring& folder) {
    return L"Local\\Vantorel-" + sha256Hex(folder);
}

UINT showRequestMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Vantorel.ShowRequest");
    return message;
}

SingleInstance::SingleInstance(const std::wstring& folder) : name_(instanceName(folder)) {
    const auto deadline = std::chrono::steady_clock::now() + kWindowWait;
    for (;;) {
        mutex_ = ::CreateMutexW(nullptr, FALSE, name_.c_str());
        if (mutex_ && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return;
        if (mutex_)
            ::CloseHandle(mutex_);
        mutex_ = nullptr;
        if (const ::HWND window = findMarkedWindow(markOf(name_))) {
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            ::AllowSetForegroundWindow(process);
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutW(window, showRequestMessage(), 0, 0, SMTO_ABORTIFHUNG,
                                  kAnswerWaitMs, &answer);
            return;
        }
        // The first start is still making its window, or has just ended and
        // left the mutex to this one: the next round tells.
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(kWindowPoll);
    }
}

SingleInstance::~SingleInstance() {
    if (mutex_)
        ::CloseHandle(mutex_);
}

void SingleInstance::serve(TForm& form, std::function<void()> bringToFront) {
    served_ = form.impl().window();
    ::SetPropW(served_, markOf(name_).c_str(), reinterpret_cast<HANDLE>(1));
    form.impl().showRequested = std::move(bringToFront);
}

void SingleInstance::withdraw() {
    if (served_)
        ::RemovePropW(served_, markOf(name_).c_str());
    served_ = nullptr;
}

} // namespace vantorel::platform
