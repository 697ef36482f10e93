// Drawing a parsed SVG picture into premultiplied B, G, R, A pixels, one tile at
// a time, with nanosvg's rasteriser.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct NSVGimage;
struct NSVGpaint;
struct NSVGshape;
struct NSVGrasterizer;

// Columns left .. right - 1 and rows top .. bottom - 1.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    bool intersects(const PixelRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where a shape may put paint at this scale: its bounds, widened by its stroke
// and by the rasteriser's edge smoothing.
PixelRect shapeReach(const NSVGshape& shape, float scaleX, float scaleY);

// A document side in whole pixels, rounded up: a size too large for an int is
// more than any rendering could take (the int's largest value); one that is not
// a positive number gives no image (0).
int ownSize(float documentSize);

// A pixel buffer for a rendering of width × height; throws std::bad_alloc when
// it can't be had or nanosvg could not index it.
std::shared_ptr<uint8_t[]> newPixels(int width, int height);

class SvgRaster {
public:
    SvgRaster();
    ~SvgRaster();
    SvgRaster(const SvgRaster&) = delete;
    SvgRaster& operator=(const SvgRaster&) = delete;

    // Draws the tile of a rendering scaled by scaleX, scaleY into pixels (rows of
    // stride bytes, the rendering's top left first) over the background
    // (0xRRGGBBAA). The tile is drawn as a picture of its own from the shapes
    // that reach into it, so its pixels depend on the image, the scale and the
    // tile alone: a tile drawn again gives the same bytes whatever was drawn
    // around it before.
    void drawTile(NSVGimage& image, float scaleX, float scaleY, const PixelRect& tile, uint8_t* pixels, int stride,
                  uint32_t background);

private:
    struct SavedFill;

    NSVGrasterizer* rasterizer_;
    std::vector<unsigned char> savedFlags_;
    std::vector<SavedFill> savedFills_;
};
