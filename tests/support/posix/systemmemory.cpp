/*
 * Measures the process's resident memory and maps read-only zero bytes that no physical page backs
 * until they are touched.
 */
#include "support/systemmemory.h"

#include <fstream>
#include <stdexcept>
#include <sys/mman.h>

namespace vantorel::test {

long residentBytes() {
    long pages = 0;
    long resident = 0;
    // The resident page count is statm's second field; the first is read only to reach it.
    if (!(std::ifstream("/proc/self/statm") >> pages >> resident))
        throw std::runtime_error("/proc/self/statm cannot be read");
    return resident * 4096;
}

UntouchedBytes::UntouchedBytes(std::size_t size) : data_(nullptr), size_(size) {
    void* bytes =
        ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap fails with MAP_FAILED, not null; data_ then stays null and the destructor unmaps
    // nothing.
    if (bytes != MAP_FAILED)
        data_ = static_cast<char*>(bytes);
}

UntouchedBytes::~UntouchedBytes() {
    if (data_ != nullptr)
        ::munmap(data_, size_);
}

} // namespace vantorel::test
