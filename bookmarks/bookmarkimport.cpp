/*
 * Turns bookmark sources into member files in one run: it picks the sources, gives each a member
 * name, reads them all into memory, checks the size the library would reach, then stages the files
 * and puts them in place. A vector of Source carries names and links through these steps. Names
 * must be kept apart before the size is worked out and the paths are built, since both go by
 * member name. Source, library and system errors caught on the way become an outcome with status
 * 1.
 */
#include "bookmarkimport.h"

#include "bookmarkfile.h"
#include "catalogupdate.h"
#include "cp936text.h"
#include "discovery.h"
#include "librarysize.h"
#include "linkdata/library.h"
#include "linkdata/linkstate.h"
#include "linkdata/linktable.h"
#include "linkrecords.h"
#include "membername.h"
#include "sourcefile.h"
#include "stagedfile.h"

#include <fstream>
#include <optional>
#include <set>
#include <system_error>

namespace bookmarks {
namespace fs = std::filesystem;
namespace {

// u8string gives UTF-8 on every system, where string() would give the native narrow encoding.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path fromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

/// One source on its way into its member file.
struct Source {
    fs::path file;
    std::string name;       ///< how the summary names it
    std::string memberName; ///< UTF-8, without ".txt"
    // Empty until importBookmarks has read the file.
    LinkRecords records;
};

/// The sources named, each with its member name: a browser's profile file
/// is named as the profile is, any other file after its own name.
std::vector<Source> namedSources(const std::vector<fs::path>& files) {
    const std::vector<BrowserProfile> profiles = findBrowserProfiles();
    std::vector<Source> sources;
    for (const fs::path& file : files) {
        Source source{file, utf8(file), {}, {}};
        std::error_code error;
        // Compares the files themselves, not the spelling of their paths, so a relative path to a
        // profile still matches. With an error_code, equivalent returns false instead of throwing,
        // and the source then falls back to its own stem.
        for (const BrowserProfile& profile : profiles)
            if (fs::equivalent(file, profile.file, error))
                source.memberName = profile.memberName;
        if (source.memberName.empty())
            source.memberName = memberNameFrom(utf8(file.stem()));
        sources.push_back(std::move(source));
    }
    return sources;
}

std::vector<Source> foundSources() {
    std::vector<Source> sources;
    for (const BrowserProfile& profile : findBrowserProfiles())
        sources.push_back(
            {profile.file,
             profile.browser + " (" + profile.profile + ", " + utf8(profile.file) + ")",
             profile.memberName,
             {}});
    return sources;
}

/// Two sources of one run never share a member file: a later one is told
/// apart by "-2", "-3" ...
void keepNamesApart(std::vector<Source>& sources) {
    std::set<std::string> taken;
    for (Source& source : sources) {
        // Candidates are checked against the names already given out, made-up ones included: "a",
        // "a", "a-2" become "a", "a-2", "a-2-2".
        std::string name = source.memberName;
        for (int n = 2; taken.contains(name); ++n)
            name = source.memberName + "-" + std::to_string(n);
        source.memberName = name;
        taken.insert(std::move(name));
    }
}

std::string summaryLine(const Source& source) {
    std::string line = source.name + ": " + std::to_string(source.records.links.size()) +
                       (source.records.links.size() == 1 ? " link" : " links") + " into " +
                       source.memberName + ".txt";
    // Gathers what was not imported, as in "3 links into a.txt (left out: 1 repeated address, 2
    // without a scheme)".
    std::string leftOut;
    const auto add = [&](std::string part) { leftOut += (leftOut.empty() ? "" : ", ") + part; };
    if (source.records.repeated > 0)
        add(std::to_string(source.records.repeated) + " repeated " +
            (source.records.repeated == 1 ? "address" : "addresses"));
    for (const auto& [scheme, count] : source.records.otherSchemes)
        add(std::to_string(count) + " " + (scheme.empty() ? "without a scheme" : scheme));
    if (!leftOut.empty())
        line += " (left out: " + leftOut + ")";
    return line;
}

std::optional<std::string> existingBytes(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A failed open sets failbit without eofbit, so a catalog that is there but cannot be opened
    // stops the import instead of counting as empty.
    if (!in && !in.eof())
        throw LibraryError(utf8(file) + ": cannot be read");
    return bytes;
}

ImportOutcome failed(std::string message) {
    return {1, std::move(message)};
}

} // namespace

ImportOutcome importBookmarks(const std::vector<fs::path>& files, const fs::path& programFolder) {
    std::vector<Source> sources = files.empty() ? foundSources() : namedSources(files);
    if (sources.empty())
        return failed("no browser bookmarks found for this user (looked for " +
                      browsersLookedFor(kThisSystem) + ")");
    keepNamesApart(sources);

    // Every source is read before anything is written.
    for (Source& source : sources) {
        try {
            source.records = linkRecordsOf(readBookmarkSource(source.file));
        } catch (const SourceError& error) {
            return failed(utf8(source.file) + ": " + error.what());
        }
    }

    // As LinkState::ProgramDir: with its delimiter at the end.
    const std::string programDir = utf8(programFolder / "");
    // Names are UTF-8 in Source but code page 936 here. The dereference relies on every member
    // name encoding in it; the "-2" of keepNamesApart is ASCII and does not change that.
    std::vector<std::pair<std::string, std::int64_t>> imported;
    for (const Source& source : sources)
        imported.emplace_back(*toCp936Exactly(source.memberName),
                              static_cast<std::int64_t>(source.records.links.size()));
    try {
        const LibraryAfterImport library = libraryAfterImport(programDir, imported);
        // A total equal to kLastIndex still fits.
        if (library.records > vantorel::LinkTable::kLastIndex)
            return failed("the library would hold " + std::to_string(library.records) +
                          " links, more than its " +
                          std::to_string(vantorel::LinkTable::kLastIndex) +
                          "; nothing was written");

        // All contents are built before the first putInPlace, so an error while building them,
        // such as an unreadable catalog, ends the import before that step.
        std::vector<StagedFile> staged;
        for (const Source& source : sources) {
            const auto path =
                vantorel::MemberFilePath(programDir, *toCp936Exactly(source.memberName));
            staged.emplace_back(fromUtf8(*path), bookmarkFileBytes(source.records, source.name));
        }
        // The catalog is staged only when it lacks a name; importing the same sources again leaves
        // it alone.
        if (!library.unlistedNames.empty()) {
            const fs::path catalog = programFolder / vantorel::kCatalogFileName;
            staged.emplace_back(catalog, catalogWithNames(existingBytes(catalog).value_or(""),
                                                          library.unlistedNames));
        }
        // The member files before the catalog that names them.
        for (StagedFile& file : staged)
            file.putInPlace();
    } catch (const LibraryError& error) {
        return failed(error.what());
    } catch (const std::system_error& error) {
        return failed(std::string(error.what()));
    }

    std::string summary;
    for (const Source& source : sources)
        summary += summaryLine(source) + "\n";
    // There is a last newline to drop, because an empty list of sources has already returned
    // above.
    summary.pop_back();
    return {0, summary};
}

} // namespace bookmarks
