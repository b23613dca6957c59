#pragma once

#include "textarena.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace vantorel {

/// Reads the data file `path` whole to the end of `arena` and gives its
/// bytes, after decodeFileBytes, followed by TextArena::kSlack readable bytes.
/// The bytes are the caller's to split and to rewrite in place.
///
/// Opening or reading failures throw InOutError. A FIFO or a device is not
/// read (it could block or never end): I/O error 100; a folder gives
/// "File access denied".
std::span<char> ReadDataFile(const std::string& path, TextArena& arena);

/// ReadDataFile for a file that may be absent: gives nothing, and reads
/// nothing, where `path` names no regular file (FileExists), so that a folder,
/// a FIFO or a device is passed over as a missing file is. One path lookup
/// where a test and then a read take two.
std::optional<std::span<char>> ReadDataFileIfPresent(const std::string& path, TextArena& arena);

/// True when `path` names a regular file: not a folder, a FIFO, a socket or
/// a device, nor on Windows a name that the system keeps for a device
/// (NUL, CON, COM1, ...; see windows/openfile.cpp).
bool FileExists(const std::string& path);

/// What a data file's bytes become before they are split into lines, in
/// place; gives their new size, never larger. Every data file passes here
/// whole, once, right after it was read.
std::size_t decodeFileBytes(char* bytes, std::size_t size);

} // namespace vantorel
