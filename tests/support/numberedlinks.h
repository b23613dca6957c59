#pragma once

#include <string>

namespace vantorel::test {

/// Link list file text of `count` records: title "<prefix> i", address
/// "http://<prefix>/i", for i from 1, each line ended by a line feed.
inline std::string numberedLinks(const std::string& prefix, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        text += prefix + " " + number + "\nhttp://" + prefix + "/" + number + "\n";
    }
    return text;
}

} // namespace vantorel::test
