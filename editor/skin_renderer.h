// Renders the skin document at the window's size, redrawing only what changed
// since the last rendering at that size.
#pragma once

#include <cstdint>
#include <vector>

#include "svg_document.h"
#include "svg_raster.h"

// A rendering is drawn as a set of tiles, each a picture of its own (see
// SvgRaster::drawTile). The tiles depend on the size and on the parts that are
// known to move, which get tiles of their own; the tiles of a size never change,
// so a tile drawn again over a copy of the last rendering gives exactly the
// pixels that a whole rendering of the changed document would.
class SkinRenderer {
public:
    SkinRenderer(double dpi, uint32_t background) : dpi_(dpi), background_(background) {}

    // A part that turns about (centreX, centreY), in document units: the shapes of
    // the element with this id, at any angle, get tiles of their own. Shapes the
    // document doesn't have add nothing.
    void addTurningPart(const SvgDocument& document, const char* id, double centreX, double centreY);

    // A rendering of the document at width × height (a side of 0: the document's
    // own size, rounded up). At the size of the last rendering, only the tiles
    // that a changed shape reaches are drawn, over a copy of it; with no change,
    // it is the last rendering itself.
    SvgBitmap render(const SvgDocument& document, int width, int height);

private:
    struct Area {
        double left, top, right, bottom;
    };
    struct Size {
        int width = 0, height = 0;
        float scaleX = 0.0f, scaleY = 0.0f;
    };

    // False for a size that gives nothing to draw.
    bool sizeFor(const NSVGimage& image, int width, int height, Size& size) const;
    std::vector<PixelRect> tilesFor(const Size& size) const;

    double dpi_;
    uint32_t background_;
    std::vector<Area> turningAreas_;
    SvgRaster raster_;
    // The last rendering, the picture it shows and its tiles.
    SvgImage lastImage_;
    SvgBitmap lastBitmap_;
    std::vector<PixelRect> lastTiles_;
};
