/*
 * Renders the skin document into a bitmap and keeps the last rendering, so that a later render
 * redraws only what changed. The picture is cut into tiles: each turning part registered by
 * addTurningPart gets rectangles of its own, and the rest of the picture falls into wide bands.
 * render compares the new parse with the last one shape by shape through the same… helpers. When
 * the two pair up at the same size, it copies the old pixels and redraws only the tiles that a
 * changed shape's old or new reach touches; otherwise it draws every tile afresh.
 */
#include "skin_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <utility>

#include "nanosvg.h"
#include "svg_raster.h"

namespace {

// Rounding of the rotated points and of the centre as written: a little room.
constexpr double kTurningSlack = 0.5;

// Compares bytes, not values: two NaNs with equal bits count as the same, while 0.0 and -0.0 count
// as different.
bool sameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

template <typename T>
bool sameBits(const T& a, const T& b) {
    return sameBits(&a, &b, sizeof(T));
}

bool sameGradient(const NSVGgradient& a, const NSVGgradient& b, bool radial) {
    // A linear gradient's focus is never set: it holds whatever the memory held.
    const bool sameFocus = !radial || (sameBits(a.fx, b.fx) && sameBits(a.fy, b.fy));
    // The stops are compared only once the counts match, by short-circuit; a negative count
    // compares no bytes at all.
    return sameBits(a.xform, b.xform) && a.spread == b.spread && sameFocus && a.nstops == b.nstops &&
           sameBits(a.stops, b.stops, sizeof(NSVGgradientStop) * std::max(a.nstops, 0));
}

bool samePaint(const NSVGpaint& a, const NSVGpaint& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case NSVG_PAINT_COLOR: return a.color == b.color;
        case NSVG_PAINT_LINEAR_GRADIENT: return sameGradient(*a.gradient, *b.gradient, false);
        case NSVG_PAINT_RADIAL_GRADIENT: return sameGradient(*a.gradient, *b.gradient, true);
        default: return true;
    }
}

bool samePaths(const NSVGpath* a, const NSVGpath* b) {
    for (; a && b; a = a->next, b = b->next) {
        if (a->npts != b->npts || a->closed != b->closed || !sameBits(a->bounds, b->bounds) ||
            !sameBits(a->pts, b->pts, sizeof(float) * 2 * std::max(a->npts, 0))) {
            return false;
        }
    }
    // Both lists must end together, so a path that was added or dropped makes the shapes differ.
    return !a && !b;
}

// Everything of a shape that the rasteriser reads.
bool sameShape(const NSVGshape& a, const NSVGshape& b) {
    // The dash array is compared for at most eight entries; the entries beyond the count are left
    // out.
    return samePaint(a.fill, b.fill) && samePaint(a.stroke, b.stroke) && sameBits(a.opacity, b.opacity) &&
           sameBits(a.strokeWidth, b.strokeWidth) && sameBits(a.strokeDashOffset, b.strokeDashOffset) &&
           a.strokeDashCount == b.strokeDashCount &&
           sameBits(a.strokeDashArray, b.strokeDashArray,
                    sizeof(float) * std::min<size_t>(std::max<int>(a.strokeDashCount, 0), 8)) &&
           a.strokeLineJoin == b.strokeLineJoin && a.strokeLineCap == b.strokeLineCap &&
           sameBits(a.miterLimit, b.miterLimit) && a.fillRule == b.fillRule && a.flags == b.flags &&
           sameBits(a.bounds, b.bounds) && samePaths(a.paths, b.paths);
}

// Where the two pictures differ, shape by shape: the reach of each changed shape
// before and after. False when they don't pair up shape by shape.
bool changedAreas(const NSVGimage& before, const NSVGimage& after, float scaleX, float scaleY,
                  std::vector<PixelRect>& changed) {
    // A different page size scales every pixel differently, so nothing of the old rendering can be
    // kept.
    if (!sameBits(before.width, after.width) || !sameBits(before.height, after.height)) return false;
    const NSVGshape* a = before.shapes;
    const NSVGshape* b = after.shapes;
    for (; a && b; a = a->next, b = b->next) {
        if (sameShape(*a, *b)) continue;
        // Both reaches are kept: the pixels the old shape covered need repainting as well as those
        // the new one covers.
        changed.push_back(shapeReach(*a, scaleX, scaleY));
        changed.push_back(shapeReach(*b, scaleX, scaleY));
    }
    // A shape added or removed makes the lists end apart; the caller then draws everything.
    return !a && !b;
}

// A pixel edge limited to 0 .. side.
int withinSide(double edge, int side) {
    // A NaN also fails edge > 0 and gives 0. With side 400: -3.0 gives 0, 412.0 gives 400 and 17.9
    // gives 17.
    if (!(edge > 0.0)) return 0;
    return edge < side ? static_cast<int>(edge) : side;
}

void addUnique(std::vector<int>& edges, int edge) {
    if (std::find(edges.begin(), edges.end(), edge) == edges.end()) edges.push_back(edge);
}

}  // namespace

void SkinRenderer::addTurningPart(const SvgDocument& document, const char* id, double centreX, double centreY) {
    const SvgImage image = document.image(dpi_);
    double radius = -1.0;
    // Every shape with this id counts, so the radius covers all of them together.
    for (const NSVGshape* shape = image->shapes; shape; shape = shape->next) {
        if (std::strcmp(shape->id, id) != 0) continue;
        // A curve stays within its control points, and they turn on a circle.
        double widen = 0.0;
        // Half the stroke width, widened for miter joins with a factor of at least 1.5. Width 4
        // with miterLimit 4 widens by 8; with miterLimit 1 it widens by 3.
        if (shape->stroke.type != NSVG_PAINT_NONE) widen = 0.5 * shape->strokeWidth * std::max(shape->miterLimit, 1.5f);
        for (const NSVGpath* path = shape->paths; path; path = path->next) {
            for (int i = 0; i < path->npts; ++i) {
                const double distance = std::hypot(path->pts[2 * i] - centreX, path->pts[2 * i + 1] - centreY);
                radius = std::max(radius, distance + widen);
            }
        }
    }
    // When no shape carries the id, radius stays at -1 and nothing is registered; a non-finite
    // point skips the part too.
    if (!(radius >= 0.0) || !std::isfinite(radius)) return;
    radius += kTurningSlack;
    turningAreas_.push_back({centreX - radius, centreY - radius, centreX + radius, centreY + radius});
    // The tiles change: the next rendering is a whole one.
    lastImage_.reset();
    lastBitmap_ = SvgBitmap();
}

bool SkinRenderer::sizeFor(const NSVGimage& image, int width, int height, Size& size) const {
    // A 0 asks for the document's own size, through ownSize.
    if (width == 0) width = ownSize(image.width);
    if (height == 0) height = ownSize(image.height);
    if (width <= 0 || height <= 0 || !(image.width > 0.0f) || !(image.height > 0.0f)) return false;
    size.width = width;
    size.height = height;
    size.scaleX = static_cast<float>(width) / image.width;
    // A 200-unit-wide image drawn 400 pixels wide gives scaleX 2.
    size.scaleY = static_cast<float>(height) / image.height;
    return true;
}

std::vector<PixelRect> SkinRenderer::tilesFor(const Size& size) const {
    // The turning parts' areas in pixels, with the smoothing margin that a shape's
    // reach has, within the rendering; areas that overlap become one.
    std::vector<PixelRect> areas;
    for (const Area& area : turningAreas_) {
        PixelRect pixels;
        // The area is rounded outward and given two pixels of margin. With left 10.3 and scale 2:
        // floor(20.6) = 20, minus 2 gives 18.
        pixels.left = withinSide(std::floor(area.left * size.scaleX) - 2.0, size.width);
        pixels.top = withinSide(std::floor(area.top * size.scaleY) - 2.0, size.height);
        pixels.right = withinSide(std::ceil(area.right * size.scaleX) + 2.0, size.width);
        pixels.bottom = withinSide(std::ceil(area.bottom * size.scaleY) + 2.0, size.height);
        if (!pixels.empty()) areas.push_back(pixels);
    }
    // Every merge restarts the scan, since the grown rectangle may now meet one that was already
    // checked; the loop ends on the first pass that merges nothing.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i) {
            for (size_t j = i + 1; j < areas.size() && !merged; ++j) {
                if (!areas[i].intersects(areas[j])) continue;
                areas[i] = {std::min(areas[i].left, areas[j].left), std::min(areas[i].top, areas[j].top),
                            std::max(areas[i].right, areas[j].right), std::max(areas[i].bottom, areas[j].bottom)};
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }

    // Bands of rows between the areas' edges; a band that no area crosses is one
    // tile, the others are cut at the areas' sides.
    std::vector<int> rows = {0, size.height};
    for (const PixelRect& area : areas) {
        addUnique(rows, area.top);
        addUnique(rows, area.bottom);
    }
    // Example: at 100 × 100 with one area of columns 20..40 and rows 30..50, rows become {0, 30,
    // 50, 100}.
    std::sort(rows.begin(), rows.end());
    std::vector<PixelRect> tiles;
    for (size_t band = 0; band + 1 < rows.size(); ++band) {
        const int top = rows[band];
        const int bottom = rows[band + 1];
        std::vector<int> columns = {0, size.width};
        for (const PixelRect& area : areas) {
            // Only areas that span the whole band cut it. In the example, band 30..50 is cut at 20
            // and 40 into three tiles, and bands 0..30 and 50..100 stay one tile each, five tiles
            // in all.
            if (area.top > top || area.bottom < bottom) continue;
            addUnique(columns, area.left);
            addUnique(columns, area.right);
        }
        std::sort(columns.begin(), columns.end());
        for (size_t c = 0; c + 1 < columns.size(); ++c) tiles.push_back({columns[c], top, columns[c + 1], bottom});
    }
    return tiles;
}

SvgBitmap SkinRenderer::render(const SvgDocument& document, int width, int height) {
    const SvgImage image = document.image(dpi_);
    Size size;
    if (!sizeFor(*image, width, height, size)) return SvgBitmap();

    const bool sameSize = lastImage_ && !lastBitmap_.isNull() && lastBitmap_.width() == size.width &&
                          lastBitmap_.height() == size.height;
    // The same image as last time, at the same size: the cached bitmap is returned as it is.
    if (sameSize && image == lastImage_) return lastBitmap_;
    std::vector<PixelRect> changed;
    const bool onlyChanges = sameSize && changedAreas(*lastImage_, *image, size.scaleX, size.scaleY, changed);
    // No shape changed: the new image becomes the basis of the next comparison, and the pixels
    // stand.
    if (onlyChanges && changed.empty()) {
        lastImage_ = image;
        return lastBitmap_;
    }

    // The tiles depend only on the size and the turning areas. The size matches, and
    // addTurningPart clears the cache whenever the areas change, so the last tiles still fit.
    std::vector<PixelRect> tiles = onlyChanges ? lastTiles_ : tilesFor(size);
    std::shared_ptr<uint8_t[]> pixels = newPixels(size.width, size.height);
    const int stride = size.width * 4;
    // The untouched tiles keep the old pixels; only the tiles that are reached get drawn over
    // them.
    if (onlyChanges) std::memcpy(pixels.get(), lastBitmap_.data(), static_cast<size_t>(stride) * size.height);
    for (const PixelRect& tile : tiles) {
        const bool reached = std::any_of(changed.begin(), changed.end(),
                                         [&tile](const PixelRect& area) { return area.intersects(tile); });
        // In a partial redraw, a tile is drawn only when some changed reach meets it; an all-new
        // rendering draws every tile.
        if (!onlyChanges || reached) {
            raster_.drawTile(*image, size.scaleX, size.scaleY, tile, pixels.get(), stride, background_);
        }
    }
    lastBitmap_ = SvgBitmap(size.width, size.height, std::move(pixels));
    lastImage_ = image;
    // The cache is updated after a successful draw, so the next render compares against this one.
    lastTiles_ = std::move(tiles);
    return lastBitmap_;
}
