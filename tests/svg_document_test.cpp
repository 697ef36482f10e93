// The SVG document behind the skin: load, size, lookup, attributes, removal and rendering.
#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "svg_document.h"

namespace {

// Two elements have id "b": one is nested two groups deep inside "outer" (x=2) and one sits later
// at top level (x=3). "a" is also a prefix of "a2". Together these let the lookups test document
// order and exact matching.
const char kTree[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"root\" width=\"40px\" height=\"30px\">"
    "<g id=\"outer\"><rect id=\"a\" x=\"1\"/><g><rect id=\"b\" x=\"2\"/></g></g>"
    "<rect id=\"b\" x=\"3\"/><rect id=\"a2\" x=\"4\"/>"
    "</svg>";

// Sizes come out in pixels at the dots per inch given. For example, 40px at 96 gives 40, 1in at 96
// gives 96, and 0.5in at 192 gives 96.
TEST(SvgDocument, SizeAtAResolution) {
    SvgDocument pixels;
    ASSERT_TRUE(pixels.loadFromData(kTree));
    EXPECT_EQ(pixels.width(96.0), 40.0);
    EXPECT_EQ(pixels.height(96.0), 30.0);

    SvgDocument inches;
    ASSERT_TRUE(inches.loadFromData("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1in\" height=\"0.5in\"/>"));
    EXPECT_EQ(inches.width(96.0), 96.0);
    EXPECT_EQ(inches.height(192.0), 96.0);
}

// The search goes in document order, so the nested "b" (x=2) wins over the later top-level one.
// Ids must match exactly, so "A" and the empty id find nothing.
TEST(SvgDocument, FindsTheFirstElementInDocumentOrderByExactId) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData(kTree));
    EXPECT_EQ(document.getElementById("b").getAttribute("x"), "2");  // nested in an earlier group
    EXPECT_EQ(document.getElementById("a").getAttribute("x"), "1");
    EXPECT_EQ(document.getElementById("a2").getAttribute("x"), "4");
    // An element converts to bool, and the root element itself can be found by its id.
    EXPECT_TRUE(document.getElementById("root"));
    EXPECT_FALSE(document.getElementById("A"));
    EXPECT_FALSE(document.getElementById(""));
    EXPECT_FALSE(document.getElementById("missing"));
}

// Setting the same attribute twice replaces the value. The serialized text keeps only one
// "transform" (its first and last positions are the same) and no trace of the first value.
TEST(SvgDocument, SetAddsOrReplacesAnAttribute) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData(kTree));
    SvgElement a = document.getElementById("a");
    EXPECT_EQ(a.getAttribute("transform"), "");
    EXPECT_TRUE(a.setAttribute("transform", "rotate(1,2,3)"));
    EXPECT_TRUE(a.setAttribute("transform", "rotate(4,5,6)"));
    EXPECT_EQ(document.getElementById("a").getAttribute("transform"), "rotate(4,5,6)");
    const std::string text = document.text();
    EXPECT_EQ(text.find("rotate(1"), std::string::npos);
    EXPECT_EQ(text.find("transform"), text.rfind("transform"));
}

// Removing "outer" drops its whole subtree, nested "b" included. That leaves the top-level "b"
// with x=3 as the first match.
TEST(SvgDocument, RemoveTakesTheSubtree) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData(kTree));
    document.getElementById("outer").remove();
    EXPECT_FALSE(document.getElementById("outer"));
    EXPECT_FALSE(document.getElementById("a"));
    EXPECT_EQ(document.getElementById("b").getAttribute("x"), "3");  // the later one is first now
}

// The unclosed g element makes loading fail.
TEST(SvgDocument, MalformedTextIsReported) {
    SvgDocument document;
    EXPECT_FALSE(document.loadFromData("<svg><g></svg>"));
}

// A requested size of 0 by 0 means the document's own size, rounded up, so 10.2 by 5.5 px gives 11
// by 6. Any other size is used as given.
TEST(SvgRender, ZeroByZeroIsTheOwnSizeRoundedUp) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10.2px\" height=\"5.5px\"/>"));
    const SvgBitmap own = document.render(0, 0, 96.0, 0);
    EXPECT_EQ(own.width(), 11);
    EXPECT_EQ(own.height(), 6);
    const SvgBitmap asked = document.render(20, 12, 96.0, 0);
    EXPECT_EQ(asked.width(), 20);
    EXPECT_EQ(asked.height(), 12);
}

TEST(SvgRender, NothingToDrawGivesAnEmptyImage) {
    SvgDocument document;
    // Loading fails here, yet render still returns: a null bitmap with no data and zero size.
    document.loadFromData("not svg at all");
    const SvgBitmap image = document.render(0, 0, 96.0, 0);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_EQ(image.data(), nullptr);
    EXPECT_TRUE(image.isNull());
}

// The layout CreateBitmap takes: B, G, R, A premultiplied, rows of width × 4 bytes.
TEST(SvgRender, PremultipliedBgraRows) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData(fixtureSkin(
        "<rect x=\"0\" y=\"0\" width=\"2\" height=\"1\" style=\"fill:rgb(255,128,0);fill-opacity:0.5\"/>"
        "<rect x=\"2\" y=\"1\" width=\"1\" height=\"1\" style=\"fill:rgb(10,20,30)\"/>",
        3, 2)));
    // The rectangles are drawn at the 3 by 2 size handed to fixtureSkin, on a background of 0, so
    // uncovered pixels stay all zero.
    const SvgBitmap image = document.render(0, 0, 96.0, 0);
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    // Orange (255,128,0) at opacity 0.5 premultiplies to roughly b 0, g 64, r 128, a 128.
    const Pixel half = pixelAt(image, 1, 0);
    EXPECT_NEAR(half.b, 0, 1);
    EXPECT_NEAR(half.g, 64, 1);
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_NEAR(half.a, 128, 1);
    const Pixel none = pixelAt(image, 2, 0);
    EXPECT_EQ(none.r + none.g + none.b + none.a, 0);
    const Pixel solid = pixelAt(image, 2, 1);  // byte 20 of the second row
    // A row is 3 pixels of 4 bytes, 12 bytes in all, so pixel (2,1) starts at byte 12 + 2×4 = 20,
    // where blue (30) comes first.
    EXPECT_EQ(image.data()[12 + 8], 30);
    EXPECT_EQ(solid.g, 20);
    EXPECT_EQ(solid.r, 10);
    EXPECT_EQ(solid.a, 255);
}

TEST(SvgRender, OverABackground) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData(fixtureSkin(
        "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" style=\"fill:rgb(255,255,255);fill-opacity:0.5\"/>", 2, 1)));
    // The background 0x336699FF is read as R 0x33, G 0x66, B 0x99, A 0xFF. An uncovered pixel
    // shows it exactly, and half-opaque white over it gives red near (0x33+255)/2 while staying
    // opaque.
    const SvgBitmap image = document.render(0, 0, 96.0, 0x336699FF);
    const Pixel bare = pixelAt(image, 1, 0);
    EXPECT_EQ(bare.r, 0x33);
    EXPECT_EQ(bare.g, 0x66);
    EXPECT_EQ(bare.b, 0x99);
    EXPECT_EQ(bare.a, 0xFF);
    const Pixel mixed = pixelAt(image, 0, 0);
    EXPECT_NEAR(mixed.r, (0x33 + 255) / 2, 1);
    EXPECT_NEAR(mixed.b, (0x99 + 255) / 2, 1);
    EXPECT_EQ(mixed.a, 255);
}

TEST(SvgRender, ScalesTheDocumentOntoTheRequestedSize) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData(
        fixtureSkin("<rect x=\"0\" y=\"0\" width=\"5\" height=\"10\" style=\"fill:black\"/>", 10, 10)));
    // The 10 by 10 document is stretched on each axis separately. At 40 by 20, x scales by 4, so
    // the 5-wide rectangle fills columns 0 to 19. At 20 by 20, x scales by 2, so it ends before
    // column 10.
    const SvgBitmap wide = document.render(40, 20, 96.0, 0);
    EXPECT_EQ(pixelAt(wide, 19, 10).a, 255);
    EXPECT_EQ(pixelAt(wide, 20, 10).a, 0);
    const SvgBitmap square = document.render(20, 20, 96.0, 0);
    EXPECT_EQ(pixelAt(square, 9, 19).a, 255);
    EXPECT_EQ(pixelAt(square, 10, 19).a, 0);
}

}  // namespace
