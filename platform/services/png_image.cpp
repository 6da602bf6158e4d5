/*
 * Turns an RGBA image into PNG bytes and puts bytes on disk by way of a temporary file.
 * encodePng() filters the rows one by one into a single buffer, deflates it whole, and wraps the
 * result in chunks behind the signature. writePngFile() passes those bytes to
 * writeFileReplacing(), which works for any data.
 */
#include "platform/services/png_image.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace vt {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores integers with the high byte first: 300 is written as 0, 0, 1, 44.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so it starts after the length
    // field.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, uint32_t(::crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. Decoders break ties in
// the same order, so it must not change. For a = 10, b = 20, c = 15 the estimate is 15, the
// distances are 5, 5 and 0, and c wins.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row filtered the way that leaves the smallest bytes (read as signed), the usual rule of
// thumb for what deflate packs best; `out` receives the filter type and the row.
void filterRow(const uint8_t* row, const uint8_t* above, std::size_t stride, std::vector<uint8_t>& out,
               std::vector<uint8_t>& trial) {
    constexpr std::size_t kPixel = 4;
    long best = -1;
    std::size_t bestStart = 0;
    // Room for all five candidates, each a type byte plus the row. The caller passes the same
    // vector for every row, so its memory is reused.
    trial.assign((stride + 1) * 5, 0);
    for (uint8_t type = 0; type < 5; ++type) {
        uint8_t* t = trial.data() + type * (stride + 1);
        t[0] = type;
        long cost = 0;
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours outside the image count as 0, as the decoder also assumes.
            const int left = i >= kPixel ? row[i - kPixel] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= kPixel ? above[i - kPixel] : 0;
            int predicted = 0;
            switch (type) {
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) / 2; break;
            case 4: predicted = paeth(left, up, upLeft); break;
            default: break;
            }
            // The difference wraps modulo 256 and the decoder's addition wraps it back. A byte of
            // 5 predicted as 10 is stored as 251, which costs 256 - 251 = 5.
            const uint8_t v = uint8_t(row[i] - predicted);
            t[i + 1] = v;
            cost += v < 128 ? v : 256 - v;
        }
        // The strict comparison lets the lowest filter type win a tie.
        if (best < 0 || cost < best) best = cost, bestStart = type * (stride + 1);
    }
    out.insert(out.end(), trial.begin() + std::ptrdiff_t(bestStart), trial.begin() + std::ptrdiff_t(bestStart + stride + 1));
}

}  // namespace

std::vector<uint8_t> encodePng(const RgbaImage& image) {
    const int w = image.width, h = image.height;
    // The cap also bounds the buffers: at most 65537 * 16384 = 1,073,758,208 filtered bytes, which
    // fits a 32-bit length.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || image.pixels.size() != std::size_t(w) * std::size_t(h) * 4)
        return {};
    const std::size_t stride = std::size_t(w) * 4;
    std::vector<uint8_t> raw, trial;
    raw.reserve((stride + 1) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.pixels.data() + stride * std::size_t(y);
        // Predictions use the original pixels of the row above, not its filtered bytes, since a
        // decoder has already restored that row when it reaches this one.
        filterRow(row, y > 0 ? row - stride : nullptr, stride, raw, trial);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    // packedSize goes in as the worst-case capacity and comes out as the length actually used,
    // hence the resize below.
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};
    packed.resize(packedSize);
    std::vector<uint8_t> header;
    put32(header, uint32_t(w));
    put32(header, uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace

    std::vector<uint8_t> png(kSignature, kSignature + 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

bool writeFileReplacing(const std::filesystem::path& target, const void* data, std::size_t size, std::string* why) {
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        // The enclosing block closes the stream before the rename, which Windows may refuse for a
        // file still open.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        out.flush();
        // The flush above brings out late write errors. A failed open ends up here too, because
        // the stream is then already in a failed state.
        if (!out) {
            if (why) *why = "cannot write " + partial.string();
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        // The text is taken first because the remove below overwrites ec.
        if (why) *why = ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

bool writePngFile(const std::filesystem::path& target, const RgbaImage& image, std::string* why) {
    const std::vector<uint8_t> png = encodePng(image);
    if (png.empty()) {
        if (why) *why = "the picture's size does not match its pixels";
        return false;
    }
    return writeFileReplacing(target, png.data(), png.size(), why);
}

bool looksLikePng(std::span<const uint8_t> bytes) {
    // The minimum is 33 bytes: signature 8, chunk length and type 8, header data 13, checksum 4.
    // The type sits at offset 12, after the signature and the length. Neither the checksum nor the
    // dimensions are examined.
    return bytes.size() >= 8 + 8 + 13 + 4 && std::memcmp(bytes.data(), kSignature, 8) == 0 &&
           std::memcmp(bytes.data() + 12, "IHDR", 4) == 0;
}

}  // namespace vt
