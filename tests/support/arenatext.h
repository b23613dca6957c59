#pragma once

#include "linkdata/textarena.h"

#include <cstring>
#include <string_view>

namespace vantorel::test {

/// Copies `text` to the end of `arena`, as a read puts a file there; gives the copy.
inline std::string_view copyIntoArena(TextArena& arena, std::string_view text) {
    char* room = arena.room(text.size());
    std::memcpy(room, text.data(), text.size());
    arena.commit(room + text.size());
    return {room, text.size()};
}

} // namespace vantorel::test
