// Holds the instance name of the folder it runs from, as another program of
// the same user might: a mutex by that name. Writes the file "held" beside
// itself once it holds the name, and ends after the seconds given.
// Usage: instanceholder.exe SECONDS

#include "platform/windows/programfolder.h"
#include "platform/windows/singleinstance.h"

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    using namespace vantorel::platform;
    const HANDLE mutex =
        ::CreateMutexW(nullptr, FALSE, instanceName(canonicalProgramFolder()).c_str());
    if (!mutex)
        return 1;
    std::ofstream(std::filesystem::path(programFolder() + L"held")) << "held\n";
    ::Sleep(static_cast<DWORD>(argc > 1 ? std::stoi(argv[1]) : 30) * 1000);
    ::CloseHandle(mutex);
    return 0;
}
