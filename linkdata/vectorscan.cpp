#include "vectorscan.h"

namespace vantorel::vectorscan {

namespace {

bool processorHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init(); // this may run before the constructors that would call it
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace

bool detail::avx2 = processorHasAvx2();

void setAvx2(bool on) {
    detail::avx2 = on && processorHasAvx2();
}

} // namespace vantorel::vectorscan
