#include "svg_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "nanosvg.h"
#include "nanosvgrast.h"

namespace {

// The rasteriser's smoothing spreads an edge over the pixel it crosses; two
// pixels of margin keep every smoothed edge inside the reach.
constexpr double kSmoothingMargin = 2.0;
// A square cap reaches √2 half widths from the end of a line.
constexpr double kSquareCapReach = 1.5;

int clampedFloor(double value) {
    constexpr double kLimit = 1e9;  // far beyond any rendering, and an int
    if (!(value > -kLimit)) return -static_cast<int>(kLimit);
    if (value > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(std::floor(value));
}

int clampedCeil(double value) { return -clampedFloor(-value); }

uint8_t scaleByAlpha(unsigned channel, unsigned alpha) { return static_cast<uint8_t>((channel * alpha + 127) / 255); }

// nanosvg hands out straight-alpha R, G, B, A; GDI wants premultiplied B, G, R, A.
void toPremultipliedBgra(uint8_t* row, int width, int height, int stride, uint32_t background) {
    const unsigned backA = background & 0xFF;
    const uint8_t backR = scaleByAlpha((background >> 24) & 0xFF, backA);
    const uint8_t backG = scaleByAlpha((background >> 16) & 0xFF, backA);
    const uint8_t backB = scaleByAlpha((background >> 8) & 0xFF, backA);
    for (int y = 0; y < height; ++y, row += stride) {
        for (uint8_t* p = row; p != row + 4 * width; p += 4) {
            const unsigned a = p[3];
            if (a == 255) {  // most of a skin: only the byte order changes
                std::swap(p[0], p[2]);
                continue;
            }
            const uint8_t r = scaleByAlpha(p[0], a);
            const uint8_t g = scaleByAlpha(p[1], a);
            const uint8_t b = scaleByAlpha(p[2], a);
            const unsigned rest = 255 - a;
            p[0] = static_cast<uint8_t>(b + scaleByAlpha(backB, rest));
            p[1] = static_cast<uint8_t>(g + scaleByAlpha(backG, rest));
            p[2] = static_cast<uint8_t>(r + scaleByAlpha(backR, rest));
            p[3] = static_cast<uint8_t>(a + scaleByAlpha(backA, rest));
        }
    }
}

// Whether a linear gradient fill lies wholly beyond its end over the tile, where
// the rasteriser, which pads every gradient, paints the last stop's colour at
// every pixel. It then draws it as that plain colour, which is the same
// arithmetic without working the gradient out pixel by pixel.
bool fillIsPastItsEnd(const NSVGshape& shape, float scaleX, float scaleY, const PixelRect& tile) {
    if (shape.fill.type != NSVG_PAINT_LINEAR_GRADIENT || shape.fill.gradient->nstops < 1) return false;
    // The gradient's position at a point is affine in it: its least value over
    // the tile, one pixel beyond on each side, is at a corner. The margin covers
    // the rasteriser's stepping from pixel to pixel.
    constexpr double kMargin = 0.01;
    const float* t = shape.fill.gradient->xform;
    double least = HUGE_VAL;
    for (int x : {tile.left - 1, tile.right}) {
        for (int y : {tile.top - 1, tile.bottom}) {
            const double documentX = x / static_cast<double>(scaleX);
            const double documentY = y / static_cast<double>(scaleY);
            least = std::min(least, documentX * t[1] + documentY * t[3] + t[5]);
        }
    }
    return least >= 1.0 + kMargin;
}

}  // namespace

PixelRect shapeReach(const NSVGshape& shape, float scaleX, float scaleY) {
    double widen = 0.0;
    if (shape.stroke.type != NSVG_PAINT_NONE) {
        widen = 0.5 * shape.strokeWidth * std::max<double>(shape.miterLimit, kSquareCapReach);
    }
    PixelRect reach;
    reach.left = clampedFloor((shape.bounds[0] - widen) * scaleX - kSmoothingMargin);
    reach.top = clampedFloor((shape.bounds[1] - widen) * scaleY - kSmoothingMargin);
    reach.right = clampedCeil((shape.bounds[2] + widen) * scaleX + kSmoothingMargin);
    reach.bottom = clampedCeil((shape.bounds[3] + widen) * scaleY + kSmoothingMargin);
    if (reach.empty()) {  // bounds that are not numbers: assume it reaches everywhere
        reach = {clampedFloor(-HUGE_VAL), clampedFloor(-HUGE_VAL), clampedCeil(HUGE_VAL), clampedCeil(HUGE_VAL)};
    }
    return reach;
}

int ownSize(float documentSize) {
    if (!(documentSize > 0.0f)) return 0;
    if (documentSize >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(std::ceil(documentSize));
}

std::shared_ptr<uint8_t[]> newPixels(int width, int height) {
    // Sizes come from window messages. An image past what nanosvg can index (int
    // offsets) is a lack of memory, not a wrapped-around small buffer.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (bytes > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw std::bad_alloc();
    // Left uninitialised: every tile is cleared by the rasteriser first.
    return std::shared_ptr<uint8_t[]>(new uint8_t[static_cast<size_t>(bytes)]);
}

// A fill drawn as a plain colour for one tile, and what it was.
struct SvgRaster::SavedFill {
    NSVGshape* shape;
    NSVGpaint fill;
};

SvgRaster::SvgRaster() : rasterizer_(nsvgCreateRasterizer()) {
    if (!rasterizer_) throw std::bad_alloc();
}

SvgRaster::~SvgRaster() { nsvgDeleteRasterizer(rasterizer_); }

void SvgRaster::drawTile(NSVGimage& image, float scaleX, float scaleY, const PixelRect& tile, uint8_t* pixels,
                         int stride, uint32_t background) {
    if (tile.empty()) return;
    // Shapes that can't reach the tile stay out of it for the time of the call;
    // nanosvg would otherwise walk every row of the tile for each of them.
    savedFlags_.clear();
    savedFills_.clear();
    for (NSVGshape* shape = image.shapes; shape; shape = shape->next) {
        savedFlags_.push_back(shape->flags);
        if (!shapeReach(*shape, scaleX, scaleY).intersects(tile)) {
            shape->flags &= ~NSVG_FLAGS_VISIBLE;
        } else if (fillIsPastItsEnd(*shape, scaleX, scaleY, tile)) {
            savedFills_.push_back({shape, shape->fill});
            const NSVGgradient& gradient = *shape->fill.gradient;
            shape->fill.type = NSVG_PAINT_COLOR;
            shape->fill.color = gradient.stops[gradient.nstops - 1].color;
        }
    }
    uint8_t* origin = pixels + static_cast<size_t>(tile.top) * stride + static_cast<size_t>(tile.left) * 4;
    const int width = tile.right - tile.left;
    const int height = tile.bottom - tile.top;
    nsvgRasterizeXY(rasterizer_, &image, -static_cast<float>(tile.left), -static_cast<float>(tile.top), scaleX,
                    scaleY, origin, width, height, stride);
    size_t i = 0;
    for (NSVGshape* shape = image.shapes; shape; shape = shape->next) shape->flags = savedFlags_[i++];
    for (const SavedFill& saved : savedFills_) saved.shape->fill = saved.fill;
    toPremultipliedBgra(origin, width, height, stride, background);
}
