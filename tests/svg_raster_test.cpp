// Drawing a parsed picture tile by tile.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor_fixture.h"
#include "svg_raster.h"

namespace {

const char kGradient[] =
    "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"40\" gradientUnits=\"userSpaceOnUse\">"
    "<stop offset=\"0\" style=\"stop-color:rgb(0,178,255)\"/>"
    "<stop offset=\"1\" style=\"stop-color:rgb(0,141,207);stop-opacity:0.8\"/></linearGradient></defs>";

// A gradient past its end is drawn as its last colour, and gives the bytes the
// gradient gives there.
TEST(SvgRaster, AGradientPastItsEndDrawsItsLastColour) {
    SvgDocument shaded;
    ASSERT_TRUE(shaded.loadFromData(fixtureSkin(std::string(kGradient) +
                                                    "<rect x=\"5\" y=\"0\" width=\"90\" height=\"100\" "
                                                    "style=\"fill:url(#g);opacity:0.9\"/>",
                                                100, 100)));
    SvgDocument plain;
    ASSERT_TRUE(plain.loadFromData(fixtureSkin("<rect x=\"5\" y=\"0\" width=\"90\" height=\"100\" "
                                               "style=\"fill:rgb(0,141,207);fill-opacity:0.8;opacity:0.9\"/>",
                                               100, 100)));

    // Whole, the gradient is worked out pixel by pixel; the lower tile lies past
    // its end.
    const SvgBitmap whole = shaded.render(100, 100, 96.0, 0);
    const SvgBitmap wholePlain = plain.render(100, 100, 96.0, 0);
    std::unique_ptr<uint8_t[]> tiled(new uint8_t[100 * 100 * 4]);
    SvgRaster raster;
    const PixelRect lower{0, 60, 100, 100};
    raster.drawTile(*shaded.image(96.0), 1.0f, 1.0f, lower, tiled.get(), 400, 0);

    const size_t start = 60 * 400;
    EXPECT_EQ(std::memcmp(tiled.get() + start, whole.data() + start, 40 * 400), 0);
    EXPECT_EQ(std::memcmp(wholePlain.data() + start, whole.data() + start, 40 * 400), 0);
    // The tile leaves the picture's gradient as it was.
    const SvgBitmap again = shaded.render(100, 100, 96.0, 0);
    EXPECT_EQ(std::memcmp(again.data(), whole.data(), 100 * 400), 0);
    EXPECT_NE(pixelAt(whole, 50, 2).g, pixelAt(whole, 50, 80).g);
}

}  // namespace
