// Fuzzes the catalog reader and the library load with arbitrary catalogs.
//
// The input is the catalog file, with every '~' standing for the folder that
// holds the program's folder (so absolute names reaching outside are easy to
// find). The program's folder holds a library file and a few member files;
// beside it lie files that no catalog name may bring in. Whatever the
// catalog, the names and the library records must be those of a plain model,
// and no file outside the program's folder may be opened: an inotify watch on
// the outside folders sees every open.

#include "fuzzsupport.h"

#include "linkdata/ioerror.h"
#include "linkdata/library.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace vantorel::fuzz {
namespace {

constexpr char kLibrary[] = "Library\nhttp://library\n";

/// Files in the program's folder, by their path relative to it.
const std::map<std::string, std::string> kMemberFiles = {
    {"a.txt", "A\nhttp://a\n-\n\nA2\nhttp://a2\n"},
    {"-b.txt", "B\nhttp://b\n"},
    {"sub/c.txt", "C\r\nhttp://c\r\n"},
    {"sub/.txt", "Dot\nhttp://dot\n"},
    {"e.txt", ""},
    {"f.txt", "F cut off\n"},
    {"g.txt", "G\nhttp://g\n\x1A"
              "H\nhttp://h\n"},
};

/// Files outside it: none of their titles may ever be in the library.
const std::map<std::string, std::string> kOutsideFiles = {
    {"outside.txt", "OUTSIDE\nhttp://outside\n"},
    {"prog.txt", "OUTSIDE\nhttp://prog\n"},
    {"other/secret.txt", "OUTSIDE\nhttp://secret\n"},
};

/// root/ with the outside files, root/prog/ the program's folder.
struct Setup {
    test::TempFolder root;
    LinkState state;
    std::string rootPath;
    int watch = -1;

    Setup() {
        rootPath = root.dir();
        rootPath.pop_back();
        state.ProgramDir = root.dir() + "prog/";
        for (const auto& [name, bytes] : kOutsideFiles)
            root.write(name, bytes);
        for (const auto& [name, bytes] : kMemberFiles)
            root.write("prog/" + name, bytes);
        root.write("prog/vtwzk.txt", kLibrary);
        std::filesystem::create_directories(root.path("prog/d.txt")); // a folder named as a member
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        check(watch >= 0, "no inotify");
        for (const char* folder : {"", "other"})
            check(inotify_add_watch(watch, root.path(folder).c_str(), IN_OPEN | IN_ACCESS) >= 0,
                  "cannot watch the outside folders");
    }

    /// True when anything in the watched folders was opened or read since the last call.
    bool outsideTouched() const {
        alignas(inotify_event) char events[4096];
        bool touched = false;
        while (::read(watch, events, sizeof events) > 0)
            touched = true;
        return touched;
    }
};

/// The catalog names of the model: each line with its blanks removed, empty ones left out.
std::vector<std::string> modelNames(std::string_view catalog) {
    std::vector<std::string> names;
    for (std::string line : modelLines(catalog)) {
        std::erase(line, ' ');
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}

/// What the model reads for a catalog name: the bytes of the member file
/// it names, or nothing for a name that leaves the folder or names no file.
/// `shown` becomes the name of the file relative to the program's folder.
std::optional<std::string> modelMember(const std::string& name,
                                       const std::map<std::string, std::string>& files,
                                       std::string& shown) {
    shown = name + ".txt";
    std::replace(shown.begin(), shown.end(), '\\', '/');
    if (shown.front() == '/' || name.find('\0') != std::string::npos)
        return std::nullopt;
    std::string normal; // the path with empty and "." parts dropped
    std::size_t start = 0;
    while (start <= shown.size()) {
        const std::size_t end = std::min(shown.find('/', start), shown.size());
        const std::string part = shown.substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            normal += (normal.empty() ? "" : "/") + part;
        start = end + 1;
    }
    const auto found = files.find(normal);
    if (found == files.end())
        return std::nullopt;
    return found->second;
}

} // namespace
} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using namespace vantorel::fuzz;
    static Setup setup;
    std::string catalog;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '~')
            catalog += setup.rootPath;
        else
            catalog += static_cast<char>(data[i]);
    }
    setup.root.write("prog/vtml.txt", catalog);

    // The model: the names, then the records of the library file and of each
    // member; the catalog as the reader sees it, converted when it is UTF-8.
    const std::vector<std::string> names = modelNames(readAs(catalog));
    std::map<std::string, std::string> files = kMemberFiles;
    files["vtml.txt"] = readAs(catalog);
    files["vtwzk.txt"] = kLibrary;
    std::vector<ModelRecord> records = modelRecords(kLibrary);
    std::string overflowFile; // the file whose record would go past the table
    for (const std::string& name : names) {
        std::string shown;
        const auto member = modelMember(name, files, shown);
        if (!member)
            continue;
        for (const ModelRecord& record : modelRecords(*member)) {
            if (records.size() == LinkTable::kLastIndex) {
                overflowFile = shown;
                break;
            }
            records.push_back(record);
        }
        if (!overflowFile.empty())
            break;
    }

    LinkState& state = setup.state;
    constexpr std::int32_t kEarlier = 99999; // counters left from an earlier load
    state.CatalogCount = kEarlier;
    state.ListCount = kEarlier;
    state.ListShown = 0;
    try {
        LoadCatalog(state);
    } catch (const LoadError& error) {
        check(names.size() > LinkTable::kLastIndex, "the catalog raised an error");
        check(error.what() == std::string("Too many catalog names in vtml.txt (at most 100000)"),
              "wrong message for too many catalog names");
        check(state.CatalogCount == kEarlier, "a failed catalog changed CatalogCount");
        check(!setup.outsideTouched(), "a file outside the program's folder was opened");
        checkTables(state);
        return 0;
    }
    checkTables(state);
    check(state.CatalogCount == static_cast<std::int32_t>(names.size()),
          "CatalogCount is not the model's number of names");
    for (std::size_t i = 0; i < names.size(); ++i)
        check(state.CatalogTable[static_cast<int>(i) + 1].Title == names[i],
              "a catalog name differs from the model's");

    try {
        LoadLibrary(state);
        check(overflowFile.empty(), "a library past the table's end raised no error");
        check(state.ListCount == static_cast<std::int32_t>(records.size()),
              "ListCount is not the model's number of records");
        check(state.ListShown == (records.empty() ? 0 : 1) && state.RecordCursor == 1,
              "ListShown or RecordCursor wrong after a load");
    } catch (const LoadError& error) {
        check(!overflowFile.empty(), "the library load raised an error");
        check(error.what() == "Too many links in " + overflowFile + " (at most 100000)",
              "wrong message for a full table");
        check(state.ListCount == kEarlier && state.ListShown == 0,
              "a failed load changed ListCount or ListShown");
    }
    checkTables(state);
    checkStored(state.LibraryTable, 1, records, records.size());
    // The outside files' title stands in the library only as often as the
    // catalog itself (read as a member) brings it in.
    std::ptrdiff_t outsideTitles = 0; // the model's number less the library's
    for (std::size_t i = 0; i < records.size(); ++i) {
        outsideTitles += records[i].title == "OUTSIDE";
        outsideTitles -= state.LibraryTable[static_cast<int>(i) + 1].Title == "OUTSIDE";
    }
    check(outsideTitles == 0, "a file outside the program's folder was read");
    check(!setup.outsideTouched(), "a file outside the program's folder was opened");
    return 0;
}
