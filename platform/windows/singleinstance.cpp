#include "singleinstance.h"

#include "native.h"

#include <atomic>
#include <bcrypt.h>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace {

// HWND_MESSAGE casts to Windows's HWND, which this layer's namespace hides.
::HWND messageOnlyParent() {
    return HWND_MESSAGE;
}

} // namespace

namespace vantorel::platform {

namespace {

// How long a later start waits for a record being written or a program
// being ended, which take moments, and for the first start's answer, which
// comes from its event loop (or an error box's) once it reads its messages.
constexpr auto kRecordWait = std::chrono::seconds(10);
constexpr auto kRecordPoll = std::chrono::milliseconds(50);
constexpr UINT kAnswerWaitMs = 5000;

constexpr wchar_t kReceiverClass[] = L"VantorelInstance";

/// The first start's record in the shared memory, which Windows fills with
/// zeros. The process id is written last and read first: once it is there,
/// the window is too.
struct Record {
    std::uint32_t processId;
    std::uint32_t unused;
    std::uint64_t window;
};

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

bool writeRecord(HANDLE memory, ::HWND receiver) {
    void* view = ::MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, sizeof(Record));
    if (!view)
        return false;
    auto* record = static_cast<Record*>(view);
    std::atomic_ref(record->window)
        .store(reinterpret_cast<std::uintptr_t>(receiver), std::memory_order_relaxed);
    std::atomic_ref(record->processId).store(::GetCurrentProcessId(), std::memory_order_release);
    ::UnmapViewOfFile(view);
    return true;
}

/// The record in `memory`; a process id of 0 while it is not yet written.
Record readRecord(HANDLE memory) {
    Record copy{};
    void* view = ::MapViewOfFile(memory, FILE_MAP_READ, 0, 0, sizeof(Record));
    if (!view)
        return copy;
    auto* record = static_cast<Record*>(view);
    copy.processId = std::atomic_ref(record->processId).load(std::memory_order_acquire);
    copy.window = std::atomic_ref(record->window).load(std::memory_order_relaxed);
    ::UnmapViewOfFile(view);
    return copy;
}

/// Asks the program of `record` to come forward; nothing when the recorded
/// window is gone (that program is ending: the name is free a moment later).
std::optional<SingleInstance::Start> askRecorded(const Record& record) {
    using Start = SingleInstance::Start;
    const auto window = reinterpret_cast<::HWND>(static_cast<std::uintptr_t>(record.window));
    if (!::IsWindow(window))
        return std::nullopt;
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != record.processId)
        return Start::NameHeld; // a window of another program
    ::AllowSetForegroundWindow(owner);
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(window, showRequestMessage(), 0, 0, SMTO_ABORTIFHUNG, kAnswerWaitMs,
                               &answer))
        return Start::NotAnswering;
    return answer == static_cast<DWORD_PTR>(kShownAnswer) ? Start::HandedOver : Start::NameHeld;
}

} // namespace

std::wstring instanceName(const std::wstring& folder) {
    return L"Local\\Vantorel-" + sha256Hex(folder);
}

UINT showRequestMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Vantorel.ShowRequest");
    return message;
}

SingleInstance::SingleInstance(const std::wstring& folder) {
    const std::wstring name = instanceName(folder);
    registerWindowClass(kReceiverClass, receive);
    receiver_ = ::CreateWindowExW(0, kReceiverClass, L"", 0, 0, 0, 0, 0, messageOnlyParent(),
                                  nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(receiver_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const auto deadline = std::chrono::steady_clock::now() + kRecordWait;
    for (;;) {
        const HANDLE memory = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                   sizeof(Record), name.c_str());
        if (!memory) {
            // The name is another kind of object, or another user's.
            start_ = Start::NameHeld;
            break;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            start_ = Start::First;
            record_ = memory;
            writeRecord(memory, receiver_);
            return;
        }
        const Record record = readRecord(memory);
        ::CloseHandle(memory);
        if (record.processId != 0) {
            if (const std::optional<Start> asked = askRecorded(record)) {
                start_ = *asked;
                break;
            }
        }
        // The first start is writing its record, or its program has just
        // ended and left the name to this one: the next round tells.
        if (std::chrono::steady_clock::now() >= deadline) {
            start_ = Start::NameHeld;
            break;
        }
        std::this_thread::sleep_for(kRecordPoll);
    }
    ::DestroyWindow(receiver_);
    receiver_ = nullptr;
}

SingleInstance::~SingleInstance() {
    // The record goes first: a start that still finds it finds no window
    // and tries again.
    if (record_)
        ::CloseHandle(record_);
    if (receiver_)
        ::DestroyWindow(receiver_);
}

void SingleInstance::serve(std::function<void(const LaterStart&)> bringForward) {
    bringForward_ = std::move(bringForward);
}

::LRESULT CALLBACK SingleInstance::receive(::HWND window, UINT message, ::WPARAM wParam,
                                           ::LPARAM lParam) {
    if (message != showRequestMessage())
        return ::DefWindowProcW(window, message, wParam, lParam);
    auto* instance = reinterpret_cast<SingleInstance*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!instance || !instance->isFirst())
        return 0;
    // The later start brings nothing along: it let this process take the
    // foreground before it asked.
    if (instance->bringForward_)
        instance->bringForward_(LaterStart());
    return kShownAnswer;
}

} // namespace vantorel::platform
