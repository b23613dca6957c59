#pragma once

#include "linkdata/linkstate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantorel::test {

/// Whether the rules of `table`'s memory hold (LinkTable::checkInvariants),
/// with the broken rule as the failure message.
inline ::testing::AssertionResult sound(const LinkTable& table) {
    try {
        table.checkInvariants();
        return ::testing::AssertionSuccess();
    } catch (const std::logic_error& error) {
        return ::testing::AssertionFailure() << error.what();
    }
}

/// Whether the rules hold for all four tables of `state`.
inline ::testing::AssertionResult sound(const LinkState& state) {
    for (const LinkTable* table :
         {&state.HomeTable, &state.CatalogTable, &state.LibraryTable, &state.ResultTable})
        if (::testing::AssertionResult result = sound(*table); !result)
            return result;
    return ::testing::AssertionSuccess();
}

} // namespace vantorel::test
