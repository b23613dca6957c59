/*
 * Draws a magnifying glass on a rounded square and turns the picture into ICO or PNG bytes without
 * an image library. The shapes are signed distance functions on a fixed 48-unit grid, so
 * RenderIcon can sample them for an output of another size. The resulting RGBA image, with its top
 * row first, feeds both encoders, which build the whole file in memory. ICO fields go out low byte
 * first and PNG fields high byte first, hence the separate Put helpers. WriteFile then stores the
 * finished bytes.
 */
#include "iconart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vantorel::iconart {
namespace {

struct Point {
    double x;
    double y;
};

double Length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// Signed distances in units of the 48-pixel design grid: negative inside.

double RoundedSquare(Point p) {
    // Shrinking the square by the radius leaves a core of half-width 13, and subtracting the
    // radius again rounds the corners. At x = 46, y = 24, qx is 9 and the result 0, on the edge;
    // the corner (46, 46) gives about 12.7 - 9 = 3.7, outside.
    constexpr double kCentre = 24, kHalf = 22, kRadius = 9;
    const double qx = std::abs(p.x - kCentre) - (kHalf - kRadius);
    const double qy = std::abs(p.y - kCentre) - (kHalf - kRadius);
    return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - kRadius;
}

constexpr Point kLensCentre{20.5, 20.5};
constexpr double kLensMidRadius = 9.25; // middle of the rim
constexpr double kRimHalfWidth = 1.75;

// Measured to the middle of the rim, not its inner edge, so glass and rim overlap and leave no gap
// between them.
double LensGlass(Point p) {
    return Length(p.x - kLensCentre.x, p.y - kLensCentre.y) - kLensMidRadius;
}

// Taking the absolute value turns the circle into a ring, here from radius 7.5 to 11.
double LensRim(Point p) {
    return std::abs(LensGlass(p)) - kRimHalfWidth;
}

// A line segment with round ends. Its start lies about 10.6 from the lens centre, inside the rim's
// outer radius of 11, so the two join.
double Handle(Point p) {
    constexpr Point kFrom{28.0, 28.0}, kTo{36.0, 36.0};
    constexpr double kRadius = 3.0;
    const double dx = kTo.x - kFrom.x, dy = kTo.y - kFrom.y;
    // The nearest point on the segment, as a fraction of its length; the clamp makes points beyond
    // an end measure to that end.
    const double t =
        std::clamp(((p.x - kFrom.x) * dx + (p.y - kFrom.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return Length(p.x - kFrom.x - t * dx, p.y - kFrom.y - t * dy) - kRadius;
}

constexpr std::uint8_t kGlass[3] = {178, 178, 255};
constexpr std::uint8_t kWhite[3] = {255, 255, 255};

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Put32BigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept: the remainder for each byte value, so the loop below takes
    // a whole byte per step.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[5],
              const std::vector<std::uint8_t>& data) {
    Put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length field, because the checksum covers the type and data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32BigEndian(out, Crc32(out.data() + start, out.size() - start));
}

} // namespace

Image RenderIcon(int size) {
    constexpr int kSamples = 8; // per pixel and axis
    Image image;
    image.width = image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size * size * 4));
    // Maps output pixels to the design grid, so size must be above zero.
    const double scale = 48.0 / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            int sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{(x + (sx + 0.5) / kSamples) * scale,
                                  (y + (sy + 0.5) / kSamples) * scale};
                    if (RoundedSquare(p) >= 0)
                        continue;
                    // Later tests paint over earlier ones: glass over the background, then rim and
                    // handle over the glass.
                    const std::uint8_t* colour = kLinkBlue;
                    if (LensGlass(p) < 0)
                        colour = kGlass;
                    if (LensRim(p) < 0 || Handle(p) < 0)
                        colour = kWhite;
                    ++covered;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += colour[c];
                }
            }
            std::uint8_t* out = &image.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            // Colour is averaged over the covered samples only, so edge pixels keep their full
            // colour and alpha alone carries the coverage. A pixel with no covered sample stays
            // zero, which also avoids dividing by zero.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(covered ? (sum[c] + covered / 2) / covered : 0);
            // Rounded to nearest: 32 of 64 samples give (8160 + 32) / 64 = 128.
            out[3] = static_cast<std::uint8_t>((covered * 255 + kSamples * kSamples / 2) /
                                               (kSamples * kSamples));
        }
    }
    return image;
}

std::vector<std::uint8_t> EncodeIco(const Image& image) {
    if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256)
        throw std::invalid_argument("icon images are 1 to 256 pixels wide and high");
    const std::uint32_t w = static_cast<std::uint32_t>(image.width);
    const std::uint32_t h = static_cast<std::uint32_t>(image.height);
    // Mask rows hold one bit per pixel, padded to a multiple of four bytes: 48 pixels need 6 bytes
    // and take 8.
    const std::uint32_t maskRowBytes = (w + 31) / 32 * 4;
    const std::uint32_t pixelBytes = w * h * 4;
    const std::uint32_t maskBytes = maskRowBytes * h;
    constexpr std::uint32_t kHeaderBytes = 6, kEntryBytes = 16, kInfoBytes = 40;

    std::vector<std::uint8_t> out;
    // ICONDIR: reserved, type 1 (icon), one image.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    // ICONDIRENTRY: 256 is written as 0.
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));
    out.push_back(static_cast<std::uint8_t>(h & 0xFF));
    out.push_back(0); // no palette
    out.push_back(0); // reserved
    Put16(out, 1);    // planes
    Put16(out, 32);   // bits per pixel
    // Size of everything after the directory entry; for 48 x 48 it is 40 + 9216 + 384 = 9640.
    Put32(out, kInfoBytes + pixelBytes + maskBytes);
    Put32(out, kHeaderBytes + kEntryBytes);
    // BITMAPINFOHEADER: the height counts the colour rows and the mask rows.
    Put32(out, kInfoBytes);
    Put32(out, w);
    Put32(out, h * 2);
    Put16(out, 1);  // planes
    Put16(out, 32); // bits per pixel
    Put32(out, 0);  // BI_RGB
    Put32(out, pixelBytes + maskBytes);
    Put32(out, 0); // horizontal resolution
    Put32(out, 0); // vertical resolution
    Put32(out, 0); // colours used
    Put32(out, 0); // important colours
    // Bitmap rows run from the bottom up, and each pixel is stored as blue, green, red, alpha.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            // A set bit marks a fully transparent pixel, the leftmost in the highest bit: x = 10
            // sets 0x20 in byte 1.
            if (image.pixel(x, y)[3] == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    Put32BigEndian(header, static_cast<std::uint32_t>(image.width));
    Put32BigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);

    // Each row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = image.pixel(0, y);
        raw.insert(raw.end(), row, row + rowBytes);
    }

    // zlib stream of stored blocks, then the Adler-32 of the raw bytes.
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    // A stored block gives its length in 16 bits, so longer data is split.
    constexpr std::size_t kMaxStored = 65535;
    std::size_t pos = 0;
    do {
        const std::size_t len = std::min(kMaxStored, raw.size() - pos);
        // The lowest bit marks the last block. A 48 x 48 image has 48 * 193 = 9264 raw bytes and
        // fits in one.
        zlib.push_back(pos + len == raw.size() ? 1 : 0);
        Put16(zlib, static_cast<unsigned>(len));
        // The format repeats the length with its bits inverted: 0x2430 is followed by 0xDBCF.
        Put16(zlib, static_cast<unsigned>(~len & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                    raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        // Reducing at each step keeps both sums below 65521, so they fit the two 16-bit halves
        // joined below.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32BigEndian(zlib, (b << 16) | a);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // buffered data that could not be flushed. A failure can leave a partial file behind.
    return std::fclose(file) == 0 && written;
}

} // namespace vantorel::iconart
