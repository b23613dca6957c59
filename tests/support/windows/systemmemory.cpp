#include "support/systemmemory.h"

#include <stdexcept>
#include <windows.h>

#include <psapi.h> // after windows.h, whose types it uses

namespace vantorel::test {

long residentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        throw std::runtime_error("GetProcessMemoryInfo failed");
    return static_cast<long>(counters.WorkingSetSize);
}

UntouchedBytes::UntouchedBytes(std::size_t size)
    // Reserved only: committing would charge the page file for nothing.
    : data_(static_cast<char*>(::VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS))),
      size_(size) {}

UntouchedBytes::~UntouchedBytes() {
    if (data_ != nullptr)
        ::VirtualFree(data_, 0, MEM_RELEASE);
}

} // namespace vantorel::test
