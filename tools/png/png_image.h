// Writes pictures as PNG files (8-bit RGBA) through stb_image_write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Straight (not premultiplied) R, G, B, A bytes, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// False when the file can't be written.
bool writePng(const std::string& path, const RgbaImage& image);
