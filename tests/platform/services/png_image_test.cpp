// The PNG writer: what it writes decodes to the very pixels it was given, and smaller than raw.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "platform/services/png_image.h"

namespace vt {
namespace {

// Checks the PNG writer by decoding its output and comparing the pixels with the originals. The
// decoder walks the chunks, joins the compressed data, inflates it with zlib and undoes the row
// filters, with read32 supplying the big-endian lengths, checksums and dimensions. Data it finds
// faulty gives an empty image, which then fails the size comparison in the test.
uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A decoder for what the writer makes (8-bit RGBA, no interlace), checking each chunk's CRC.
RgbaImage decode(const std::vector<uint8_t>& png) {
    RgbaImage out;
    std::vector<uint8_t> packed;
    // Starts behind the 8-byte signature. A chunk takes 12 bytes besides its data: length, type
    // and checksum, 4 each.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = read32(&png[at]);
        const uint8_t* type = &png[at + 4];
        if (at + 12 + length > png.size()) return {};
        // The checksum covers the type as well as the data, hence length + 4 bytes from type.
        if (read32(&png[at + 8 + length]) != uint32_t(::crc32(0, type, uInt(length + 4)))) return {};
        if (std::memcmp(type, "IHDR", 4) == 0) out.width = int(read32(type + 4)), out.height = int(read32(type + 8));
        // The compressed stream may be split over several IDAT chunks, so the parts are joined
        // before inflating.
        if (std::memcmp(type, "IDAT", 4) == 0) packed.insert(packed.end(), type + 4, type + 4 + length);
        at += 12 + length;
    }
    const std::size_t stride = std::size_t(out.width) * 4;
    // A filter byte precedes each row: the 300 by 200 gradient has a stride of 1200, so 1201 * 200
    // = 240200 bytes.
    std::vector<uint8_t> raw((stride + 1) * std::size_t(out.height));
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK || rawSize != raw.size()) return {};
    out.pixels.resize(stride * std::size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        const uint8_t type = raw[std::size_t(y) * (stride + 1)];
        const uint8_t* in = &raw[std::size_t(y) * (stride + 1) + 1];
        uint8_t* row = &out.pixels[std::size_t(y) * stride];
        const uint8_t* above = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours are bytes already restored, 4 back for the same channel, so rows must run
            // top down and bytes left to right. Outside the image they count as 0.
            const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0, c = above && i >= 4 ? above[i - 4] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // One prediction for each filter type, 0 to 4. The last takes the neighbour nearest to
            // a + b - c, ties going to a, then b: a = 10, b = 20, c = 10 gives p = 20 and picks b.
            const int predicted[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            // Has to come before type indexes predicted.
            if (type > 4) return {};
            // The sum wraps at 256: 250 + 10 restores 4.
            row[i] = uint8_t(in[i] + predicted[type]);
        }
    }
    return out;
}

TEST(PngImage, WhatItWritesDecodesToTheSamePixelsAndPacksAScreenshotSmall) {
    struct Case {
        const char* name;
        int w, h;
        uint8_t (*at)(int x, int y, int channel);
    };
    const Case cases[] = {
        {"one pixel", 1, 1, [](int, int, int c) { return uint8_t(40 * c + 7); }},
        {"gradient", 300, 200, [](int x, int y, int c) { return uint8_t(c == 3 ? 255 : (x * (c + 1) + y * 2) & 0xff); }},
        {"noise", 64, 33, [](int x, int y, int c) { return uint8_t((x * 2654435761u ^ y * 40503u ^ c * 977u) >> 7); }},
        {"flat screenshot", 540, 960, [](int, int y, int c) { return uint8_t(c == 3 ? 255 : y < 480 ? 30 : 200); }},
    };
    for (const Case& c : cases) {
        RgbaImage image{c.w, c.h, std::vector<uint8_t>(std::size_t(c.w) * std::size_t(c.h) * 4)};
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int ch = 0; ch < 4; ++ch) image.pixels[(std::size_t(y) * std::size_t(c.w) + std::size_t(x)) * 4 + std::size_t(ch)] = c.at(x, y, ch);
        const std::vector<uint8_t> png = encodePng(image);
        ASSERT_TRUE(looksLikePng(png)) << c.name;
        const RgbaImage back = decode(png);
        EXPECT_EQ(back.width, c.w) << c.name;
        EXPECT_EQ(back.height, c.h) << c.name;
        EXPECT_TRUE(back.pixels == image.pixels) << c.name;
        if (std::string(c.name) == "flat screenshot") {
            // 540 * 960 * 4 is 2073600 bytes, so the file must stay below 20736.
            EXPECT_LT(png.size(), image.pixels.size() / 100) << "a plain picture packs to a fraction of its pixels";
        }
    }
    // A 2 by 2 image needs 16 bytes; with 15 the writer must return nothing.
    EXPECT_TRUE(encodePng({2, 2, std::vector<uint8_t>(15)}).empty()) << "pixels short of the size";
}

}  // namespace
}  // namespace vt
