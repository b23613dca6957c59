// Which bytes an arena holds, across the chunks a very large text adds and
// after a reset gives them back.

#include "linkdata/textarena.h"

#include "support/arenatext.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

TEST(TextArena, HoldsTheBytesOfEveryChunkAndNothingElse) {
    TextArena arena;
    const std::string outside = "not in the arena";
    EXPECT_FALSE(arena.holds(outside.data()));

    const std::string_view first = test::copyIntoArena(arena, "first");
    // Room larger than a chunk: a chunk of its own, after the first.
    const std::size_t large = 80u * 1024 * 1024;
    const char* big = arena.room(large);
    arena.commit(big + 1);
    const std::string_view last = test::copyIntoArena(arena, "last");
    for (const char* byte : {first.data(), big, big + large - 1, last.data()})
        EXPECT_TRUE(arena.holds(byte));
    EXPECT_FALSE(arena.holds(outside.data()));

    arena.reset(0); // keeps the first chunk only
    EXPECT_TRUE(arena.holds(first.data()));
    EXPECT_FALSE(arena.holds(big));
    EXPECT_FALSE(arena.holds(last.data()));
}

} // namespace
} // namespace vantorel
