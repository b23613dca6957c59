#pragma once

#include "linkdata/vectorscan.h"

#include <gtest/gtest.h>

namespace vantorel::test {

/// Runs `body` with the 32-byte vector steps (where the processor has AVX2)
/// and again with the 16-byte ones, then leaves the default on.
template <typename Body> void forEachScanKind(Body&& body) {
    for (const bool avx2 : {true, false}) {
        vectorscan::setAvx2(avx2);
        SCOPED_TRACE(vectorscan::width() == 32 ? "32-byte steps" : "16-byte steps");
        body();
    }
    vectorscan::setAvx2(true);
}

} // namespace vantorel::test
