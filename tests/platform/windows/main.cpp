// The backend's tests run on one thread that takes part in COM, as the
// program's does: accessible objects are handed over through it.

#include <gtest/gtest.h>
#include <objbase.h>

int main(int argc, char** argv) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    ::CoUninitialize();
    return status;
}
