/*
 * Parses a JSON bookmarks file in place, looks up the known roots and walks the folders under them
 * depth first, appending a Bookmark with its folder path for each url node. The parsed strings are
 * views tied to the parse, so the walk copies what it keeps. Malformed JSON, absent roots and too
 * deep nesting end in a SourceError, while single nodes of an unexpected shape are passed over.
 */
#include "chromiumbookmarks.h"

#include "linkdata/pagereservation.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <array>
#include <string_view>

namespace bookmarks {
namespace {

std::string_view stringMember(const rapidjson::Value& node, const char* name) {
    const auto member = node.FindMember(name);
    // A missing member and one that is no string both read as empty, so callers need no check of
    // their own.
    if (member == node.MemberEnd() || !member->value.IsString())
        return {};
    return {member->value.GetString(), member->value.GetStringLength()};
}

void readFolder(const rapidjson::Value& folder, const std::string& path, int depth,
                std::vector<Bookmark>& out) {
    // The parser is iterative but this walk recurses, so this limit is what bounds the stack.
    if (depth > kDeepestFolder)
        throw SourceError("folders nested more than " + std::to_string(kDeepestFolder) + " deep");
    const auto children = folder.FindMember("children");
    if (children == folder.MemberEnd() || !children->value.IsArray())
        return;
    for (const rapidjson::Value& node : children->value.GetArray()) {
        if (!node.IsObject())
            continue;
        const std::string_view type = stringMember(node, "type");
        // A node without a type is judged by what it holds; one with both children and url counts
        // as a folder.
        if (type == "folder" || (type.empty() && node.HasMember("children"))) {
            readFolder(node, folderPathWith(path, stringMember(node, "name")), depth + 1, out);
        } else if (type == "url" || (type.empty() && node.HasMember("url"))) {
            out.push_back({path, std::string(stringMember(node, "name")),
                           std::string(stringMember(node, "url"))});
        }
    }
}

} // namespace

std::vector<Bookmark> readChromiumBookmarks(char* text, std::size_t size) {
    // The parsed values take about as many bytes as the text: in memory
    // reserved for them, where page faults are few (huge pages).
    vantorel::PageReservation pool(size + 65536, 0);
    // Stands between the pool and the document, so that the document is destroyed first and the
    // memory under it last.
    rapidjson::MemoryPoolAllocator<> allocator(pool.data(), pool.size());
    rapidjson::Document document(&allocator);
    // Iterative: a file of deeply nested brackets cannot exhaust the stack.
    document.ParseInsitu<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
        text);
    if (document.HasParseError()) {
        throw SourceError("malformed JSON at byte " + std::to_string(document.GetErrorOffset()) +
                          ": " + rapidjson::GetParseError_En(document.GetParseError()));
    }
    const rapidjson::Value* roots = nullptr;
    if (document.IsObject()) {
        const auto member = document.FindMember("roots");
        if (member != document.MemberEnd() && member->value.IsObject())
            roots = &member->value;
    }
    if (!roots)
        throw SourceError("JSON, but not a Chromium bookmarks file (it has no \"roots\")");
    std::vector<Bookmark> found;
    bool anyRoot = false;
    // A missing root is passed over; the file is refused only when none of the three is there.
    for (const char* root : std::array{"bookmark_bar", "other", "synced"}) {
        const auto node = roots->FindMember(root);
        if (node == roots->MemberEnd() || !node->value.IsObject())
            continue;
        anyRoot = true;
        readFolder(node->value, {}, 0, found);
    }
    if (!anyRoot)
        throw SourceError("JSON, but not a Chromium bookmarks file (its \"roots\" hold no "
                          "bookmark_bar, other or synced)");
    return found;
}

// The NUL that the in-place parser stops at is the one std::string keeps behind its last
// character.
std::vector<Bookmark> readChromiumBookmarks(std::string& text) {
    return readChromiumBookmarks(text.data(), text.size());
}

} // namespace bookmarks
