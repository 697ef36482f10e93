/*
 * Builds a whole PNG file in memory, then writes it in one go. Premultiplied B, G, R, A pixels
 * become straight R, G, B, A rows with filter 0. zlib packs these rows into a single IDAT chunk
 * between IHDR and IEND. putChunk frames each chunk with its length, type, data and CRC, and
 * putBigEndian writes the four-byte big-endian numbers those need.
 */
#include "png_file.h"

#include <zlib.h>

#include <cstdio>
#include <cstdint>
#include <vector>

namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so the position is taken after the length
    // and before the type.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

uint8_t unpremultiply(uint8_t channel, uint8_t alpha) {
    return alpha == 0 ? 0 : static_cast<uint8_t>((channel * 255u + alpha / 2u) / alpha);
}

}  // namespace

bool writePng(const std::string& path, const SvgBitmap& image) {
    const int width = image.width();
    const int height = image.height();
    const uint8_t* pixels = image.data();

    // Each row starts with filter type 0 (none).
    std::vector<uint8_t> raw;
    // Each row is one filter byte plus width × 4 bytes, e.g. a 100 × 2 image gives 2 × 401 = 802
    // bytes.
    raw.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 4));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = pixels + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + x * 4;
            raw.push_back(unpremultiply(p[2], p[3]));
            raw.push_back(unpremultiply(p[1], p[3]));
            raw.push_back(unpremultiply(p[0], p[3]));
            raw.push_back(p[3]);
        }
    }
    // compressBound gives the worst-case packed size, so compress2 cannot run out of room; it then
    // sets packedSize to the real length, which the resize keeps.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    // The IHDR data is 13 bytes: width and height as big-endian numbers, then the five one-byte
    // fields below.
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtering 0, no interlace

    // The fixed eight-byte PNG signature that every PNG file starts with.
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose runs even after a short write, so the file is always closed; success needs both the
    // full write and a clean close.
    return std::fclose(out) == 0 && written;
}
