/*
 * Rejects an image with no area or whose byte count is not width × height × 4, then has
 * stb_image_write store the rows, each width × 4 bytes long.
 */
#include "png_image.h"

#include <stb_image_write.h>

bool writePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}
