// Where the system's converters differ: glibc's iconv on Linux and Windows's
// code page 936 (here as Wine gives it). Each case says what each build
// gives; converter.h writes the differences down.

#include "codepage/cp936.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

struct SystemCase {
    const char* name;
    std::string text;
    std::string onLinux;
    std::string onWindows;
};

TEST(SystemConverter, DecodesAsTheSystemDoes) {
    const SystemCase cases[] = {
        {"EuroSign", "\x80", "€", "€"},
        {"LoneFF", "\xFF", "\uFFFD", "\uFFFD"},
        {"UserDefinedAreaAAA1", "\xAA\xA1", "\uFFFD\uFFFD", "\uE000"},
        {"UserDefinedAreaF8A1", "\xF8\xA1", "\uFFFD\uFFFD", "\uE234"},
        {"UserDefinedAreaA140", "\xA1\x40", "\uFFFD@", "\uE4C6"},
        {"UnassignedA2AB", "\xA2\xAB", "\uFFFD\uFFFD", "\uE766"},
        {"LeadByteBeforeLineEnd", "\x81\n", "\uFFFD\n", "\uFFFD\n"},
        {"LeadByteBeforeDel", "\x81\x7F", "\uFFFD\x7F", "\uFFFD\x7F"},
        {"LeadByteAtTheEnd", "a\xD6", "a\uFFFD", "a\uFFFD"},
        {"RomanNumeralOne", "\xA2\xF1", "Ⅰ", "Ⅰ"},
    };
    for (const auto& [name, text, onLinux, onWindows] : cases)
        EXPECT_EQ(cp936::toUtf8(text), kWindows ? onWindows : onLinux) << name;
}

TEST(SystemConverter, EncodesAsTheSystemDoes) {
    const SystemCase cases[] = {
        {"EuroSign", "€", "\x80", "\x80"},
        {"PrivateUseE000", "\uE000", "?", "\xAA\xA1"},
        {"PrivateUseE4C6", "\uE4C6", "?", "\xA1\x40"},
        {"PrivateUseF8F5", "\uF8F5", "?", "?"}, // Wine writes 0xFF but cannot read it back
        {"LatinMWithAcute", "\u1E3F", "?", "?"},
        {"YenSign", "¥", "?", "?"},
        {"HorizontalBar", "―", "\xA8\x44", "\xA8\x44"},
    };
    for (const auto& [name, text, onLinux, onWindows] : cases)
        EXPECT_EQ(cp936::fromUtf8(text), kWindows ? onWindows : onLinux) << name;
}

} // namespace
} // namespace vantorel
