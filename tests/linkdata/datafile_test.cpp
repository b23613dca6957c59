// Reading a data file whole when its size is not what fstat said (a file
// that grows while it is read, one that reports no size at all), and where
// the arena's chunk ends.

#include "linkdata/datafile.h"

#include "support/arenatext.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace vantorel {
namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Appended to while it is read: the read gives at least what the file held
// when it was opened and at most what it holds afterwards, byte for byte,
// however far the room had to grow.
TEST(DataFile, AFileThatGrowsWhileItIsReadGivesAPrefixOfItsEnd) {
    test::TempFolder folder;
    const std::string path = folder.path("growing.txt");
    std::string block;
    for (int line = 0; block.size() < 64 * 1024; ++line)
        block +=
            "title " + std::to_string(line) + "\nhttp://example.org/" + std::to_string(line) + "\n";
    folder.write("growing.txt", block);
    const std::size_t initial = block.size();

    std::atomic<bool> reading{false};
    std::thread writer([&] {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        while (!reading) // start appending as the read begins
            std::this_thread::yield();
        for (int round = 0; round < 128; ++round) // 8 MiB more
            out.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
    });
    TextArena arena;
    reading = true;
    const std::span<char> bytes = ReadDataFile(path, arena);
    writer.join();

    const std::string final = contentsOf(path);
    ASSERT_GE(bytes.size(), initial);
    ASSERT_LE(bytes.size(), final.size());
    EXPECT_TRUE(std::string_view(bytes.data(), bytes.size()) ==
                std::string_view(final).substr(0, bytes.size()));
    EXPECT_TRUE(arena.holds(bytes.data()) &&
                arena.holds(bytes.data() + bytes.size() + TextArena::kSlack - 1));
}

/// The arena's first chunk, found through holds(): its first byte and the
/// offset of its last one.
struct FirstChunk {
    const char* start;
    std::size_t last;
};
FirstChunk firstChunkOf(TextArena& arena) {
    const char* start = test::copyIntoArena(arena, "x").data();
    std::size_t inside = 0;
    std::size_t outside = std::size_t{1} << 32;
    while (outside - inside > 1) {
        const std::size_t middle = (inside + outside) / 2;
        (arena.holds(start + middle) ? inside : outside) = middle;
    }
    return {start, inside};
}

/// Fills the first chunk up to `room` bytes before its end (the filler's
/// pages are never touched).
void leaveRoom(TextArena& arena, const FirstChunk& chunk, std::size_t room) {
    const std::size_t filler = chunk.last + 1 - 1 - room; // 1: the byte of "x"
    arena.commit(arena.room(filler) + filler);
}

// A file whose size fstat gives as 0 (as the kernel's own files) is read by
// doubling the room from one byte; with the arena's chunk nearly full, the
// bytes read so far move to a new chunk on the way.
TEST(DataFile, AFileOfUnknownSizeIsReadWholeAcrossChunks) {
    const std::string path = "/proc/cpuinfo";
    const std::string expected = contentsOf(path);
    if (expected.size() < 64)
        GTEST_SKIP() << path << " is too short here";
    TextArena arena;
    const FirstChunk chunk = firstChunkOf(arena);
    leaveRoom(arena, chunk, 40 + TextArena::kSlack);

    const std::span<char> bytes = ReadDataFile(path, arena);
    EXPECT_EQ(std::string_view(bytes.data(), bytes.size()), expected);
    EXPECT_FALSE(bytes.data() >= chunk.start && bytes.data() <= chunk.start + chunk.last);
}

// A file read where the first chunk ends: it stays there when it fits with
// the slack after it (and the one byte more that its read asks for, to see
// the file's end), and moves whole to the next chunk otherwise; its bytes
// and the slack lie in one chunk either way.
TEST(DataFile, AFileAtTheEndOfAChunkLiesInOneChunkWithItsSlack) {
    test::TempFolder folder;
    std::string text;
    for (int line = 0; text.size() < 1000; ++line)
        text += "title " + std::to_string(line) + "\r\nhttp://e/" + std::to_string(line) + "\r\n";
    folder.write("edge.txt", text);
    const std::size_t fits = text.size() + 1 + TextArena::kSlack;
    for (const std::size_t room :
         {std::size_t{0}, std::size_t{1}, text.size(), fits - 1, fits, fits + 1, fits + 4096}) {
        SCOPED_TRACE(room);
        TextArena arena;
        const FirstChunk chunk = firstChunkOf(arena);
        leaveRoom(arena, chunk, room);
        const std::span<char> bytes = ReadDataFile(folder.path("edge.txt"), arena);
        ASSERT_EQ(std::string_view(bytes.data(), bytes.size()), text);
        const auto inFirst = [&](const char* byte) {
            return byte >= chunk.start && byte <= chunk.start + chunk.last;
        };
        const char* lastSlackByte = bytes.data() + bytes.size() + TextArena::kSlack - 1;
        EXPECT_EQ(inFirst(bytes.data()), room >= fits);
        EXPECT_EQ(inFirst(lastSlackByte), inFirst(bytes.data()));
        EXPECT_TRUE(arena.holds(lastSlackByte));
    }
}

} // namespace
} // namespace vantorel
