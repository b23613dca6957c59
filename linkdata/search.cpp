#include "search.h"

#include "cp936.h"
#include "library.h"

#include <string>

namespace vantorel {

bool Occurs(std::string_view keyword, std::string_view text) {
    return !keyword.empty() && text.find(keyword) != std::string_view::npos;
}

void SelectByKeywords(LinkState& state, std::string_view first, std::string_view second) {
    const std::string firstLower = cp936::lowerCase(first);
    const std::string secondLower = cp936::lowerCase(second);
    std::string titleLower; // reused for every title
    state.LabelCursor = 1;
    const std::int32_t libraryCount = state.ListCount;
    for (state.RecordCursor = 1; state.RecordCursor <= libraryCount; ++state.RecordCursor) {
        const LinkRecord& record = state.LibraryTable[state.RecordCursor];
        cp936::lowerCaseInto(record.Title, titleLower);
        if (!Occurs(firstLower, titleLower))
            continue;
        if (!secondLower.empty() && !Occurs(secondLower, titleLower))
            continue;
        LinkRecord& selected = state.ResultTable.at(state.LabelCursor);
        selected.Title = record.Title;
        selected.Address = record.Address;
        ++state.LabelCursor;
    }
    state.RecordCursor = 1;
    state.ListCount = state.LabelCursor - 1;
}

void SearchLibrary(LinkState& state, std::string_view first, std::string_view second) {
    LoadCatalog(state);
    LoadLibrary(state);
    SelectByKeywords(state, first, second);
}

} // namespace vantorel
