#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::iconart {

/// An image as rows of straight (not premultiplied) RGBA bytes, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; ///< width * height * 4 bytes

    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    }
};

/// Link blue of the program's addresses, the icon's ground colour.
inline constexpr std::uint8_t kLinkBlue[3] = {106, 106, 255};

/// Draws the program icon, a white magnifier on a rounded square in link
/// blue, into a `size` x `size` image. Edges are smoothed by 8 x 8 samples per
/// pixel; outside the rounded square the image is fully transparent.
Image RenderIcon(int size);

/// The bytes of a Windows icon file holding `image` as its one 32-bit entry:
/// header, directory entry, BITMAPINFOHEADER (height doubled for the mask),
/// bottom-up BGRA pixels, then the 1-bit AND mask (set where alpha is 0),
/// each row padded to 4 bytes. The image may be at most 256 x 256.
std::vector<std::uint8_t> EncodeIco(const Image& image);

/// The bytes of a PNG file holding `image` as 8-bit RGBA, the pixel data in
/// stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> EncodePng(const Image& image);

/// Writes `bytes` to `path`; false when it could not be written completely.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace vantorel::iconart
