/*
 * Reads bookmark files in the loose HTML that browsers export, in one pass without building a
 * document tree. The main loop cuts the input into text runs, comments, declarations and tags;
 * readTag takes a tag apart, and Reader turns the sequence of tags and text into bookmarks. Reader
 * keeps a stack of folder paths, one for each open list, and one capture at a time for the text of
 * a link or heading. Closing tags may be missing, so whatever starts something new first finishes
 * the open capture. A final end() is needed to store a link still open at the end of the input.
 */
#include "htmlbookmarks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace bookmarks {
namespace {

// Works on ASCII alone, whatever the locale, so bytes of multi-byte characters pass unchanged.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ':';
}

/// The first place of `lowerNeedle` in `text`, Latin letters in either case.
std::size_t findIgnoringCase(std::string_view text, std::string_view lowerNeedle,
                             std::size_t from = 0) {
    // Only the text's side is lowered, so the needle must already be lower case. A start beyond
    // the text is pulled back to its end and finds nothing.
    const auto found = std::search(
        text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
        lowerNeedle.begin(), lowerNeedle.end(), [](char a, char b) { return lowerAscii(a) == b; });
    return found == text.end() ? std::string_view::npos
                               : static_cast<std::size_t>(found - text.begin());
}

void appendUtf8(std::string& out, char32_t code) {
    // Zero, surrogates and values above 0x10FFFF cannot stand as characters in the result, so the
    // replacement character U+FFFD takes their place.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC, the euro sign, gives E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// The named references browsers write into bookmark files, and the common
/// typographic ones a hand-made file may hold.
constexpr std::array<std::pair<std::string_view, char32_t>, 22> kNamedReferences{{
    {"amp", U'&'},     {"lt", U'<'},      {"gt", U'>'},      {"quot", U'"'},    {"apos", U'\''},
    {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"hellip", 0x2026},
    {"mdash", 0x2014}, {"ndash", 0x2013}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"laquo", 0xAB},   {"raquo", 0xBB},   {"middot", 0xB7},  {"bull", 0x2022},
    {"euro", 0x20AC},  {"times", 0xD7},
}};

/// The character a reference stands for (`name` is what stands between
/// "&" and ";"), or nothing when it is not one.
std::optional<char32_t> referencedCharacter(std::string_view name) {
    // Numeric form: "#8364" and "#x20AC" both give 0x20AC.
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = lowerAscii(name[1]) == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        // Eight digits fit in 32 bits even in hexadecimal, so the sum below cannot overflow.
        // Values beyond Unicode still pass here and are replaced in appendUtf8.
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        char32_t code = 0;
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && lowerAscii(c) >= 'a' && lowerAscii(c) <= 'f')
                digit = lowerAscii(c) - 'a' + 10;
            // A single wrong character makes the whole reference plain text.
            if (digit < 0)
                return std::nullopt;
            code = code * (hex ? 16u : 10u) + static_cast<char32_t>(digit);
        }
        return code;
    }
    // Named references are matched with their case, so "AMP" is not found and stays as written.
    for (const auto& [reference, code] : kNamedReferences)
        if (reference == name)
            return code;
    return std::nullopt;
}

/// Appends text with its character references decoded.
void appendDecoded(std::string& out, std::string_view text) {
    // Goes through the text once and never looks at its own output again, so "&amp;lt;" becomes
    // "&lt;" and not "<".
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        out.append(text.substr(0, amp));
        if (amp == std::string_view::npos)
            return;
        text.remove_prefix(amp);
        const std::size_t semicolon = text.find(';');
        // The text now begins with the ampersand, so the semicolon's index limits the name to 9
        // characters. This keeps a bare ampersand from pairing with a semicolon far behind it.
        if (semicolon != std::string_view::npos && semicolon <= 10) {
            if (const auto code = referencedCharacter(text.substr(1, semicolon - 1))) {
                appendUtf8(out, *code);
                text.remove_prefix(semicolon + 1);
                continue;
            }
        }
        // No known reference: the ampersand is kept as it is and the search goes on right after
        // it.
        out += '&';
        text.remove_prefix(1);
    }
}

// One tag as readTag fills it; attributes are recorded only for the opening tags and names that
// Reader asks about.
struct Tag {
    std::string name; ///< lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>>
        attributes; ///< names lower case, values decoded

    // For attributes that count by being there, whatever their value.
    bool has(std::string_view attribute) const {
        return std::any_of(attributes.begin(), attributes.end(),
                           [&](const auto& a) { return a.first == attribute; });
    }
    // The first of several attributes with the same name wins.
    std::optional<std::string> value(std::string_view attribute) const {
        for (const auto& [key, value] : attributes)
            if (key == attribute)
                return value;
        return std::nullopt;
    }
};

/// Reads the tag that begins at text[at] == '<'; gives the place after it,
/// nothing when no tag begins there (a "<" in text), and npos when the text
/// ends inside it (a file cut short).
std::optional<std::size_t> readTag(std::string_view text, std::size_t at, Tag& tag) {
    std::size_t i = at + 1;
    // The caller passes the same Tag each time, so what the last one left must go.
    tag = Tag{};
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < text.size() && isNameCharacter(text[i]))
        tag.name += lowerAscii(text[i++]);
    // No name follows, as in "a < b" or "<3", so the caller treats the "<" as text.
    if (i == nameStart)
        return std::nullopt;
    // Only <A> and <H3> need their attributes: the rest are passed over whole.
    const bool wantAttributes = !tag.closing && (tag.name == "a" || tag.name == "h3");
    while (i < text.size() && text[i] != '>') {
        // A slash between attributes, as in "<br/>", means nothing here.
        if (isBlank(text[i]) || text[i] == '/') {
            ++i;
            continue;
        }
        std::string name;
        // The name may come out empty when the tag holds a stray "="; the value behind it is then
        // read and dropped, so the loop still moves on.
        while (i < text.size() && !isBlank(text[i]) && text[i] != '=' && text[i] != '>')
            name += lowerAscii(text[i++]);
        while (i < text.size() && isBlank(text[i]))
            ++i;
        std::string_view value;
        if (i < text.size() && text[i] == '=') {
            ++i;
            while (i < text.size() && isBlank(text[i]))
                ++i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                // Only the same kind of quote closes the value, so the other kind may stand inside
                // it.
                const std::size_t end = text.find(text[i], i + 1);
                // An unclosed quote takes in the rest of the text, which leaves the position at
                // the end and makes the result npos.
                const std::size_t stop = end == std::string_view::npos ? text.size() : end;
                value = text.substr(i + 1, stop - i - 1);
                i = std::min(stop + 1, text.size());
            } else {
                const std::size_t start = i;
                // Only a blank or ">" ends an unquoted value, so the slashes of an address stay in
                // it.
                while (i < text.size() && !isBlank(text[i]) && text[i] != '>')
                    ++i;
                value = text.substr(start, i - start);
            }
        }
        if (wantAttributes && (name == "href" || name == "personal_toolbar_folder" ||
                               name == "unfiled_bookmarks_folder")) {
            // Decoded here because an address holds its ampersands as "&amp;".
            std::string decoded;
            appendDecoded(decoded, value);
            tag.attributes.emplace_back(std::move(name), std::move(decoded));
        }
    }
    return i < text.size() ? i + 1 : std::string_view::npos;
}

/// The reader's state while it walks the file's tags.
class Reader {
public:
    // Filled in the order of the file; readHtmlBookmarks moves it out at the end.
    std::vector<Bookmark> bookmarks;

    // Text outside a link or heading is dropped. Runs inside one are joined, so a title broken up
    // by inner tags comes out whole.
    void text(std::string_view run) {
        if (capture_ != Capture::None)
            appendDecoded(captured_, run);
    }

    void tag(const Tag& tag) {
        // A link after a heading shows that the heading has no list of its own, so its name must
        // not go to a later list.
        if (tag.name == "a" && !tag.closing) {
            finishCapture();
            pendingFolder_.reset();
            // An anchor without an address starts no capture, and its text is dropped.
            if (const auto href = tag.value("href")) {
                address_ = *href;
                startCapture(Capture::Link);
            }
        } else if (tag.name == "a") {
            finishCapture();
        } else if (tag.name == "h3" && !tag.closing) {
            finishCapture();
            // Remembered until the heading ends, since finishCapture decides there whether to use
            // the heading's text.
            browserFolder_ =
                tag.has("personal_toolbar_folder") || tag.has("unfiled_bookmarks_folder");
            startCapture(Capture::Folder);
        } else if (tag.name == "h3") {
            finishCapture();
        } else if (tag.name == "dl") {
            // Comes before the list is opened, so that a heading without its closing tag still
            // gives its name to this list.
            finishCapture();
            if (tag.closing) {
                // A surplus closing tag is ignored at the top level.
                if (!folders_.empty())
                    folders_.pop_back();
            } else {
                if (folders_.size() >= kDeepestFolder)
                    throw SourceError("folders nested more than " + std::to_string(kDeepestFolder) +
                                      " deep");
                const std::string& parent = folders_.empty() ? empty_ : folders_.back();
                // Each list pushes a path, also one without a heading, which repeats its parent's.
                // So each closing tag takes off just its own entry, and links after an inner list
                // return to the outer folder.
                folders_.push_back(pendingFolder_ ? folderPathWith(parent, *pendingFolder_)
                                                  : parent);
                // The name is used up; a second list after the same heading does not get it again.
                pendingFolder_.reset();
            }
        } else if (tag.name == "dt" || tag.name == "dd" || tag.name == "hr" || tag.name == "h1" ||
                   tag.name == "title") {
            finishCapture();
            // A description may stand between a heading and its list, so it alone keeps the
            // waiting folder name.
            if (tag.name != "dd")
                pendingFolder_.reset();
        }
        // Any other tag (<p>, <meta>, <b> inside a title ...) is passed over.
    }

    // Stores a link whose closing tag never came.
    void end() { finishCapture(); }

private:
    enum class Capture { None, Link, Folder };

    // Callers finish the former capture first, as its text is cleared here.
    void startCapture(Capture what) {
        capture_ = what;
        captured_.clear();
    }

    // Does nothing when no capture is open, so it can be called before every structural tag. For a
    // link it stores the bookmark under the innermost open list; for a heading it only sets the
    // name aside for the next list.
    void finishCapture() {
        if (capture_ == Capture::Link) {
            bookmarks.push_back({folders_.empty() ? std::string() : folders_.back(),
                                 std::move(captured_), std::move(address_)});
        } else if (capture_ == Capture::Folder) {
            // The browser's own folders stand at the top and name nothing.
            pendingFolder_ = browserFolder_ ? std::string() : std::move(captured_);
        }
        capture_ = Capture::None;
        captured_.clear();
    }

    Capture capture_ = Capture::None;
    std::string captured_;
    std::string address_;
    bool browserFolder_ = false;
    std::optional<std::string> pendingFolder_; ///< a folder's name until its <DL>
    std::vector<std::string> folders_;         ///< the folder path of each open <DL>
    // Gives the reference to the parent path something to refer to when no list is open.
    const std::string empty_;
};

} // namespace

bool looksLikeHtmlBookmarks(std::string_view text) {
    // The declaration is sought near the start only, within the first 4096 bytes.
    if (findIgnoringCase(text.substr(0, 4096), "<!doctype netscape-bookmark-file") !=
        std::string_view::npos)
        return true;
    // Files without the declaration pass if they have both list tags anywhere, as hand-made ones
    // may.
    return findIgnoringCase(text, "<dl") != std::string_view::npos &&
           findIgnoringCase(text, "<dt") != std::string_view::npos;
}

std::vector<Bookmark> readHtmlBookmarks(std::string_view text) {
    Reader reader;
    Tag tag;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        if (open == std::string_view::npos) {
            reader.text(text.substr(at));
            break;
        }
        // The text before a tag goes in first, because the tag may end the capture it belongs to.
        reader.text(text.substr(at, open - at));
        const std::string_view rest = text.substr(open);
        // Tested before the other declarations, since a comment may contain ">" and whole tags
        // that must not be read.
        if (rest.starts_with("<!--")) {
            const std::size_t close = text.find("-->", open + 4);
            at = close == std::string_view::npos ? text.size() : close + 3;
        } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
            const std::size_t close = text.find('>', open);
            at = close == std::string_view::npos ? text.size() : close + 1;
        } else if (const auto after = readTag(text, open, tag)) {
            // The input ends inside this tag, so it is dropped, but the bookmarks before it are
            // kept.
            if (*after == std::string_view::npos)
                break;
            reader.tag(tag);
            at = *after;
        } else {
            // A lone "<" belongs to the text: the title "a < b" arrives as "a ", "<" and " b" and
            // is joined again.
            reader.text("<");
            at = open + 1;
        }
    }
    reader.end();
    // A member of a local object is not moved on return by itself, so the move is written out to
    // spare a copy.
    return std::move(reader.bookmarks);
}

} // namespace bookmarks
