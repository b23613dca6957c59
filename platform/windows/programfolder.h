#pragma once

#include <string>

namespace vantorel::platform {

/// The full path of the running program file.
std::wstring programPath();

/// The folder of the running program file as LinkState::ProgramDir holds it
/// (linkdata/linkstate.h), in UTF-16.
std::wstring programFolder();

/// The same folder as the file system names it, whatever way the program
/// was started: short names made long, links followed, letters in one case;
/// two starts from one folder get the same text.
std::wstring canonicalProgramFolder();

} // namespace vantorel::platform
