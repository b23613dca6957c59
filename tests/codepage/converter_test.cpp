#include "codepage/converter.h"

#include <gtest/gtest.h>

namespace vantorel::cp936 {
namespace {

TEST(Converter, OneKeptConverterServesManyTexts) {
    // The same converter, reused after a text that stopped it at a broken
    // byte or a lead byte cut off at the end, converts the next text whole.
    Converter decoder("UTF-8", "CP936");
    ASSERT_TRUE(decoder.isOpen());
    EXPECT_EQ(decodeWith(decoder, "\xD6\xD0\xFF"), "中\xEF\xBF\xBD");
    EXPECT_EQ(decodeWith(decoder, "a\xD6"), "a\xEF\xBF\xBD");
    EXPECT_EQ(decodeWith(decoder, "\xCE\xC4"), "文");

    Converter encoder("CP936", "UTF-8");
    ASSERT_TRUE(encoder.isOpen());
    EXPECT_EQ(encodeWith(encoder, "中\xE4"), "\xD6\xD0?");
    EXPECT_EQ(encodeWith(encoder, "文"), "\xCE\xC4");
}

TEST(Converter, ConverterTheSystemLacksSaysSoOnceAndKeepsAscii) {
    testing::internal::CaptureStderr();
    Converter decoder("UTF-8", "NO-SUCH-CODE-PAGE");
    Converter encoder("NO-SUCH-CODE-PAGE", "UTF-8");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(decoder.isOpen());
    EXPECT_FALSE(encoder.isOpen());
    EXPECT_NE(said.find("from NO-SUCH-CODE-PAGE to UTF-8"), std::string::npos) << said;
    EXPECT_NE(said.find("from UTF-8 to NO-SUCH-CODE-PAGE"), std::string::npos) << said;

    // Using them says nothing more; ASCII passes, the rest is replaced.
    testing::internal::CaptureStderr();
    EXPECT_EQ(decodeWith(decoder, "ab\xD6\xD0."), "ab\xEF\xBF\xBD\xEF\xBF\xBD.");
    EXPECT_EQ(encodeWith(encoder, "a中b😀\xC3"), "a?b??");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace vantorel::cp936
