#pragma once

#include <string>

namespace vantorel {

/// The real folder of the running program file (links followed) as
/// LinkState::ProgramDir holds it (linkdata/linkstate.h); `argv0` serves
/// where /proc is not mounted.
std::string programFolder(const char* argv0);

} // namespace vantorel
