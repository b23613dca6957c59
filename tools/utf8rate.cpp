// vantorel-utf8rate: the false positives of the UTF-8 data file rule
// (codepage/utf8file.h): how often it takes code page 936 text for UTF-8.
//
// Texts of n random double-byte characters, n = 1..8, drawn from the common
// Chinese characters (GB2312 level 1), from all Chinese characters of GB2312
// and from every code of the code page; then each line
// and each whole file of generated libraries (vantorel-genlib's titles mix
// Chinese characters and Latin words). Besides the rule as built it counts
// two narrower readings, for comparison: a text taken only when one of its
// characters is a CJK ideograph, and one taken only when it also holds no
// two-byte character.
//
//   vantorel-utf8rate [--trials N] [--libraries N]

#include "librarygen.h"
#include "random.h"

#include "codepage/cp936.h"
#include "codepage/utf8file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace vantorel;

using bench::Random;

/// What the rule and the narrower readings made of a set of texts.
struct Tally {
    std::uint64_t texts = 0;
    std::uint64_t taken = 0;      ///< by the rule as built
    std::uint64_t takenCjk = 0;   ///< and holding a CJK ideograph
    std::uint64_t takenNoTwo = 0; ///< and holding no two-byte character

    void count(std::string_view text) {
        ++texts;
        if (!cp936::isUtf8File(text))
            return;
        ++taken;
        bool cjk = false;
        bool twoBytes = false;
        // Valid UTF-8 here: the lead byte gives the length.
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
            for (std::size_t k = 1; k < length; ++k)
                cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            cjk = cjk || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                  (cp >= 0x20000 && cp <= 0x3FFFF);
            twoBytes = twoBytes || length == 2;
            i += length;
        }
        takenCjk += cjk;
        takenNoTwo += !twoBytes;
    }

    void print(const std::string& what) const {
        const auto rate = [&](std::uint64_t n) {
            char text[64];
            if (n == 0)
                std::snprintf(text, sizeof text, "0");
            else
                std::snprintf(text, sizeof text, "%llu (1 in %.0f)",
                              static_cast<unsigned long long>(n),
                              static_cast<double>(texts) / static_cast<double>(n));
            return std::string(text);
        };
        std::printf("| %s | %llu | %s | %s | %s |\n", what.c_str(),
                    static_cast<unsigned long long>(texts), rate(taken).c_str(),
                    rate(takenCjk).c_str(), rate(takenNoTwo).c_str());
    }
};

/// Every double-byte code the code page assigns a character, and those of
/// the Chinese characters of GB2312 (rows 0xB0 to 0xF7).
struct Codes {
    std::vector<std::string> all;
    std::vector<std::string> gb2312Chinese;
    std::vector<std::string> gb2312Level1; ///< the common characters, rows 0xB0 to 0xD7
    Codes() {
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
                if (trail == 0x7F || cp936::toUtf8(code).find("\xEF\xBF\xBD") != std::string::npos)
                    continue;
                all.push_back(code);
                if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1)
                    gb2312Chinese.push_back(code);
                if (lead >= 0xB0 && lead <= 0xD7 && trail >= 0xA1)
                    gb2312Level1.push_back(code);
            }
    }
};

void randomTexts(const std::vector<std::string>& codes, const char* name, std::uint64_t trials) {
    Random random(1);
    for (int n = 1; n <= 8; ++n) {
        Tally tally;
        std::string text;
        for (std::uint64_t trial = 0; trial < trials; ++trial) {
            text.clear();
            for (int k = 0; k < n; ++k)
                text += codes[random.below(codes.size())];
            tally.count(text);
        }
        tally.print(std::string(name) + ", " + std::to_string(n) + " characters");
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void generatedLibraries(int libraries) {
    Tally lines;
    Tally files;
    std::uint64_t asciiLines = 0;
    for (int seed = 1; seed <= libraries; ++seed) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("vantorel-utf8rate-" + std::to_string(seed));
        std::filesystem::create_directories(dir);
        bench::WriteLibrary(dir.string() + "/", {.seed = static_cast<std::uint64_t>(seed)});
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string bytes = readFile(entry.path());
            files.count(bytes);
            for (std::size_t start = 0; start < bytes.size();) {
                const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
                const std::string_view line(bytes.data() + start, end - start);
                if (std::all_of(line.begin(), line.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                    ++asciiLines;
                else
                    lines.count(line);
                start = end + 1;
            }
        }
        std::filesystem::remove_all(dir);
    }
    lines.print("generated library lines with a double-byte character");
    files.print("generated library files");
    std::printf("(%llu lines of ASCII alone, which the rule never takes, not counted)\n",
                static_cast<unsigned long long>(asciiLines));
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t trials = 1000000;
    int libraries = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const unsigned long long value = std::strtoull(argv[i + 1], nullptr, 10);
        if (option == "--trials" && value > 0)
            trials = value;
        else if (option == "--libraries" && value > 0 && value < 1000)
            libraries = static_cast<int>(value);
        else {
            std::fprintf(stderr, "usage: %s [--trials N] [--libraries N]\n", argv[0]);
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s [--trials N] [--libraries N]\n", argv[0]);
        return 2;
    }
    const Codes codes;
    std::printf("| texts | tried | taken as UTF-8 | and holding a CJK ideograph | and holding "
                "no two-byte character |\n|---|---|---|---|---|\n");
    randomTexts(codes.gb2312Level1, "GB2312 level 1 Chinese", trials);
    randomTexts(codes.gb2312Chinese, "GB2312 Chinese", trials);
    randomTexts(codes.all, "any double-byte code", trials);
    generatedLibraries(libraries);
    return 0;
}
