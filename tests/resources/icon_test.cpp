// The committed icon files: made by the generator, laid out as a 48 x 48
// 32-bit Windows icon, and read by Qt as the same picture as the PNG.
#include "iconart.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantorel::iconart {
namespace {

const std::string kResources = VANTOREL_RESOURCES_DIR;
const QString kIcoPath = QString::fromStdString(kResources + "vantorel.ico");
const QString kPngPath = QString::fromStdString(kResources + "vantorel.png");

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<unsigned>(b.at(at)) | static_cast<unsigned>(b.at(at + 1)) << 8;
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

TEST(IconFiles, AreTheGeneratorsOutput) {
    const Image image = RenderIcon(48);
    EXPECT_EQ(ReadBytes(kResources + "vantorel.ico"), EncodeIco(image))
        << "resources/vantorel.ico is stale: build the target vantorel_icon_files";
    EXPECT_EQ(ReadBytes(kResources + "vantorel.png"), EncodePng(image))
        << "resources/vantorel.png is stale: build the target vantorel_icon_files";
}

TEST(IconFiles, IcoHoldsOne48x48EntryWithBgraPixelsBottomUpAndAndMask) {
    const auto ico = ReadBytes(kResources + "vantorel.ico");
    ASSERT_EQ(ico.size(), 6u + 16 + 40 + 48 * 48 * 4 + 48 * 8);
    EXPECT_EQ(U16(ico, 0), 0u); // reserved
    EXPECT_EQ(U16(ico, 2), 1u); // icon
    EXPECT_EQ(U16(ico, 4), 1u); // one image
    EXPECT_EQ(ico[6], 48);
    EXPECT_EQ(ico[7], 48);
    EXPECT_EQ(U16(ico, 10), 1u);    // planes
    EXPECT_EQ(U16(ico, 12), 32u);   // bits per pixel
    EXPECT_EQ(U32(ico, 14), 9640u); // bytes of the image
    EXPECT_EQ(U32(ico, 18), 22u);   // where it starts
    EXPECT_EQ(U32(ico, 22), 40u);   // BITMAPINFOHEADER
    EXPECT_EQ(U32(ico, 26), 48u);   // width
    EXPECT_EQ(U32(ico, 30), 96u);   // colour rows and mask rows
    EXPECT_EQ(U16(ico, 36), 32u);   // bits per pixel
    EXPECT_EQ(U32(ico, 38), 0u);    // BI_RGB

    constexpr std::size_t kPixels = 62, kMask = kPixels + 48 * 48 * 4;
    // Rows are stored bottom row first.
    auto bgra = [&](std::size_t x, std::size_t y) {
        return &ico[kPixels + ((47 - y) * 48 + x) * 4];
    };
    auto masked = [&](std::size_t x, std::size_t y) {
        return (ico[kMask + (47 - y) * 8 + x / 8] >> (7 - x % 8) & 1) != 0;
    };
    // A corner lies outside the rounded square; the handle's end is white
    // while the same place mirrored upwards is link blue.
    EXPECT_EQ(bgra(0, 0)[3], 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bgra(35, 35), bgra(35, 35) + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(bgra(35, 12), bgra(35, 12) + 4),
              (std::vector<std::uint8_t>{kLinkBlue[2], kLinkBlue[1], kLinkBlue[0], 255}));
    for (std::size_t y = 0; y < 48; ++y) {
        for (std::size_t x = 0; x < 48; ++x)
            ASSERT_EQ(masked(x, y), bgra(x, y)[3] == 0) << x << "," << y;
        for (std::size_t pad = 6; pad < 8; ++pad)
            ASSERT_EQ(ico[kMask + y * 8 + pad], 0) << "mask row padding, row " << y;
    }
}

TEST(IconFiles, QtReadsIcoAsThePng) {
    QImageReader reader(kIcoPath);
    EXPECT_EQ(reader.format(), "ico");
    QImage ico = reader.read();
    ASSERT_FALSE(ico.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(ico.size(), QSize(48, 48));
    EXPECT_TRUE(ico.hasAlphaChannel());

    QImage png(kPngPath);
    ASSERT_EQ(png.size(), QSize(48, 48));
    // Qt may premultiply on reading: edge pixels can then differ by a
    // rounding step, so colours are compared premultiplied, to within 1.
    ico = ico.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    png = png.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const QRgb a = ico.pixel(x, y), b = png.pixel(x, y);
            ASSERT_EQ(qAlpha(a), qAlpha(b)) << x << "," << y;
            ASSERT_LE(std::abs(qRed(a) - qRed(b)), 1) << x << "," << y;
            ASSERT_LE(std::abs(qGreen(a) - qGreen(b)), 1) << x << "," << y;
            ASSERT_LE(std::abs(qBlue(a) - qBlue(b)), 1) << x << "," << y;
        }
    }
    EXPECT_EQ(qAlpha(ico.pixel(0, 0)), 0);
    EXPECT_EQ(ico.pixel(35, 12), qRgba(kLinkBlue[0], kLinkBlue[1], kLinkBlue[2], 255));
    EXPECT_EQ(ico.pixel(35, 35), qRgba(255, 255, 255, 255));
}

TEST(IconFiles, QIconOffersThe48PixelImage) {
    const QIcon icon(kIcoPath);
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).toImage().size(), QSize(48, 48));
}

} // namespace
} // namespace vantorel::iconart

int main(int argc, char** argv) {
    // Only images are drawn: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
