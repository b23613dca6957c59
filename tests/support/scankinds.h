#pragma once

#include "linkdata/vectorscan.h"

#include <gtest/gtest.h>

namespace vantorel::test {

/// Runs `body` with the AVX2 byte scans (where the processor has them) and
/// again with the SSE2 ones, then leaves the default on.
template <typename Body> void forEachScanKind(Body&& body) {
    for (const bool avx2 : {true, false}) {
        vectorscan::setAvx2(avx2);
        SCOPED_TRACE(vectorscan::useAvx2() ? "AVX2 scans" : "SSE2 scans");
        body();
    }
    vectorscan::setAvx2(true);
}

} // namespace vantorel::test
