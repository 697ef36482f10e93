// Writes an image as a PNG file: 8-bit RGBA, no interlacing.
#pragma once

#include <string>

#include "svg_document.h"

// The image holds premultiplied B, G, R, A bytes; the file gets straight R, G, B, A.
// False when the file can't be written.
bool writePng(const std::string& path, const SvgBitmap& image);
