#pragma once

#include "linktext.h"

namespace vantorel {

/// One link: a title line and an address line, kept as the bytes read from
/// the file (code page 936, nothing trimmed or converted).
struct LinkRecord {
    LinkText Title;
    LinkText Address;
    LinkText Spare; ///< never written or read; the record keeps its three texts
};

} // namespace vantorel
