// The editor object: the control table read from the skin, the first image, getRect.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "skin.h"
#if !defined(_WIN32)
#include "win32_stand_in.h"
#endif

namespace {

class BuiltInEditor : public ::testing::Test {
protected:
    void SetUp() override { test_host::reset(); }
    VeloscaProbe plugin;
    // editor is bound from plugin.guiEditor while the fixture is built. That works only because
    // plugin is declared first and so is constructed first.
    Editor& editor = *plugin.guiEditor;
};

// The built-in skin yields seven knob entries in p-number order. Every later entry up to
// kMaxControls stays none with all geometry zero, and the document is 400 by 400.
TEST_F(BuiltInEditor, SevenKnobsInAreaOrderThenNothing) {
    for (int k = 0; k < 7; ++k) EXPECT_EQ(editor.controlType[k], kControlKnob) << "entry " << k;
    for (int k = 7; k < kMaxControls; ++k) {
        EXPECT_EQ(editor.controlType[k], kControlNone) << "entry " << k;
        EXPECT_EQ(editor.hitLeft[k] + editor.hitTop[k] + editor.hitRight[k] + editor.hitBottom[k], 0.0);
        EXPECT_EQ(editor.centerX[k] + editor.centerY[k], 0.0);
    }
    EXPECT_EQ(editor.documentWidth, 400.0);
    EXPECT_EQ(editor.documentHeight, 400.0);
}

TEST_F(BuiltInEditor, AreaNumbersAreReadAsFloats) {
    // p1 is 28.006, 92.006, 65.987 × 65.987 in the skin.
    EXPECT_EQ(editor.centerX[0], 60.9995002746582);
    EXPECT_EQ(editor.centerY[0], 124.99949645996094);
    // p4, the small area over the background.
    EXPECT_NEAR(editor.centerX[3], 389.6974883, 5e-8);
    EXPECT_NEAR(editor.centerY[3], 9.6930001, 5e-8);
    // p4's edges are fractions of the 400-unit document: the left edge 0.9664 × 400 ≈ 386.56, the
    // top about 6.24 units down.
    EXPECT_NEAR(editor.hitLeft[3], 0.96640747, 5e-9);
    EXPECT_NEAR(editor.hitTop[3], 0.01560250, 5e-9);
    EXPECT_NEAR(editor.hitRight[3], 0.98207997, 5e-9);
    EXPECT_NEAR(editor.hitBottom[3], 0.03286250, 5e-9);
}

// After the scan, the area rectangles p1 to p8 and their markers are gone from the document. The
// knob_ pointer elements stay.
TEST_F(BuiltInEditor, AreasAndMarkersLeaveTheDocument) {
    for (int i = 1; i <= 8; ++i) {
        const std::string area = "p" + std::to_string(i);
        EXPECT_FALSE(editor.document().getElementById(area.c_str())) << area;
        for (const char* suffix : {"_knob", "_slider", "_button"}) {
            EXPECT_FALSE(editor.document().getElementById((area + suffix).c_str())) << area << suffix;
        }
    }
    for (const char* pointer : {"knob_mix", "knob_diffsize", "knob_diffamnt", "knob_recycle", "knob_lfoamp",
                                "knob_lfospeed"}) {
        EXPECT_TRUE(editor.document().getElementById(pointer)) << pointer;
    }
}

// The first image is rendered before the areas are removed, so their outlines show in it. A later
// renderSkin draws without them.
TEST_F(BuiltInEditor, FirstImageShowsTheOutlinesAndLaterOnesDoNot) {
    ASSERT_EQ(editor.skinBitmap.width(), 400);
    ASSERT_EQ(editor.skinBitmap.height(), 400);
    const SvgBitmap later = editor.renderSkin(400, 400);
    // The left edge of p4 at x 386.563, drawn 0.27 wide in black, over plain background.
    const Pixel first = pixelAt(editor.skinBitmap, 386, 9);
    const Pixel now = pixelAt(later, 386, 9);
    const Pixel beside = pixelAt(later, 384, 9);
    // Green at p4's edge in the first image must be well darker than in the later image. The later
    // image must match the background pixel two columns to the left.
    EXPECT_LT(first.g, now.g - 20) << first << " " << now;
    EXPECT_NEAR(now.g, beside.g, 2);
    EXPECT_NEAR(now.b, beside.b, 2);
}

// getRect hands out the address of one ERect held by the editor. Each call refreshes its size from
// the current image.
TEST_F(BuiltInEditor, GetRectGivesTheCurrentImageAtOneAddress) {
    ERect* first = nullptr;
    ASSERT_TRUE(editor.getRect(&first));
    EXPECT_EQ(first->top, 0);
    EXPECT_EQ(first->left, 0);
    EXPECT_EQ(first->bottom, 400);
    EXPECT_EQ(first->right, 400);

    // Swapping in a 300 × 200 rendering changes the fields behind the same pointer.
    editor.skinBitmap = editor.renderSkin(300, 200);
    ERect* second = nullptr;
    ASSERT_TRUE(editor.getRect(&second));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->bottom, 200);
    EXPECT_EQ(second->right, 300);

    // The host asks through the dispatcher, with a pointer to its pointer.
    ERect* viaHost = nullptr;
    // effEditGetRect returns 1 and writes that same pointer through its pointer argument.
    EXPECT_EQ(plugin.getAeffect()->dispatcher(plugin.getAeffect(), effEditGetRect, 0, 0, &viaHost, 0.0f), 1);
    EXPECT_EQ(viaHost, first);
}

// The editor is linked both ways with the plug-in and starts closed and idle. The plug-in
// advertises it through effFlagsHasEditor.
TEST_F(BuiltInEditor, RegisteredWithThePlugin) {
    EXPECT_EQ(plugin.getEditor(), &editor);
    EXPECT_EQ(editor.getEffect(), &plugin);
    EXPECT_EQ(editor.plugin, &plugin);
    EXPECT_EQ(editor.hostEffect, &plugin);
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(editor.needsHostUpdate);
    EXPECT_FALSE(editor.editing);
    EXPECT_FALSE(editor.dragging);
    EXPECT_EQ(editor.windowHandle, nullptr);
    EXPECT_TRUE(plugin.getAeffect()->flags & effFlagsHasEditor);
}

#if !defined(_WIN32)
// The GDI bitmap made at construction is a 400 × 400, one-plane, 32-bit copy of the first image,
// equal byte for byte. Leaving the scope destroys the plug-in, and the live bitmap count drops
// back.
TEST(EditorBitmap, TheGdiBitmapIsTheFirstImageAndGoesWithTheEditor) {
    test_host::reset();
    const size_t before = win32_stand_in::liveBitmapCount();
    HBITMAP handle = nullptr;
    {
        VeloscaProbe plugin;
        Editor& editor = *plugin.guiEditor;
        handle = editor.bitmapHandle;
        const auto bitmap = win32_stand_in::bitmap(handle);
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_EQ(bitmap->width, 400);
        EXPECT_EQ(bitmap->height, 400);
        EXPECT_EQ(bitmap->planes, 1u);
        EXPECT_EQ(bitmap->bitsPerPixel, 32u);
        ASSERT_EQ(bitmap->bits.size(), 400u * 400u * 4u);
        EXPECT_EQ(std::memcmp(bitmap->bits.data(), editor.skinBitmap.data(), bitmap->bits.size()), 0);
        EXPECT_EQ(win32_stand_in::liveBitmapCount(), before + 1);
    }
    EXPECT_FALSE(win32_stand_in::bitmap(handle).has_value());
    EXPECT_EQ(win32_stand_in::liveBitmapCount(), before);
}
#endif

// Scan rules on small skins: which entries are read, their kinds, what leaves the document.
struct ScanCase {
    const char* name;
    std::string body;
    std::vector<ControlType> kinds;  // entries read, in order
    std::vector<std::string> kept;   // ids still in the document
    std::vector<std::string> gone;   // ids removed
};

// Lets googletest print a case by its name instead of dumping its bytes.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class ScanRules : public ::testing::TestWithParam<ScanCase> {
protected:
    void SetUp() override { test_host::reset(); }
};

TEST_P(ScanRules, KindsAndRemovals) {
    const ScanCase& c = GetParam();
    VeloscaProbe plugin;
    // showSkin replaces the built-in editor with one scanned from the case's skin.
    Editor& editor = *showSkin(plugin, fixtureSkin(c.body));
    for (size_t k = 0; k < c.kinds.size(); ++k) EXPECT_EQ(editor.controlType[k], c.kinds[k]) << "entry " << k;
    // Every entry after the listed ones must be none with a zero centre.
    for (size_t k = c.kinds.size(); k < kMaxControls; ++k) {
        EXPECT_EQ(editor.controlType[k], kControlNone) << "entry " << k;
        EXPECT_EQ(editor.centerX[k], 0.0) << "entry " << k;
    }
    for (const std::string& id : c.kept) EXPECT_TRUE(editor.document().getElementById(id.c_str())) << id;
    for (const std::string& id : c.gone) EXPECT_FALSE(editor.document().getElementById(id.c_str())) << id;
}

std::string rect(const std::string& id) { return fixtureRect(id); }

// Areas are read from p1 upward and stop at the first missing number. An area with no marker gives
// a none entry but is still removed. A button marker outranks a slider, and a slider a knob,
// whatever the document order. Removing a marker also removes any area nested in it. When an id
// repeats, only its first element is read and removed.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ScanRules,
    ::testing::Values(
        ScanCase{"NoAreas", "<rect id=\"q1\"/>", {}, {"q1"}, {}},
        ScanCase{"MissingMarkerGivesNone",
                 rect("p1_knob") + rect("p1") + rect("p2") + rect("p3_knob") + rect("p3"),
                 {kControlKnob, kControlNone, kControlKnob},
                 {},
                 {"p1", "p2", "p3", "p1_knob", "p3_knob"}},
        ScanCase{"GapEndsTheList",
                 rect("p1_knob") + rect("p1") + rect("p2_knob") + rect("p2") + rect("p4_knob") + rect("p4"),
                 {kControlKnob, kControlKnob},
                 {"p4", "p4_knob"},
                 {"p1", "p2", "p1_knob", "p2_knob"}},
        ScanCase{"KnobAndButtonMakeAButton",
                 rect("p1_knob") + rect("p1_button") + rect("p1"),
                 {kControlButton},
                 {},
                 {"p1", "p1_knob", "p1_button"}},
        ScanCase{"SuffixOrderNotDocumentOrderDecides",
                 rect("p1_button") + rect("p1_slider") + rect("p1") + rect("p2_slider") + rect("p2"),
                 {kControlButton, kControlSlider},
                 {},
                 {"p1_button", "p1_slider", "p2_slider"}},
        ScanCase{"AMarkerMayBeAnyElement",
                 "<g id=\"p1_knob\"><path d=\"M0,0L1,1\"/></g>" + rect("p1"),
                 {kControlKnob},
                 {},
                 {"p1_knob", "p1"}},
        ScanCase{"AMarkerHoldingItsAreaTakesItAlong",
                 "<g id=\"p1_knob\">" + rect("p1") + "</g>" + rect("p2_knob") + rect("p2"),
                 {kControlKnob, kControlKnob},
                 {},
                 {"p1_knob", "p1", "p2_knob", "p2"}},
        ScanCase{"OnlyTheFirstOfTwoEqualIdsIsRead",
                 rect("p1_knob") + rect("p1_knob") + rect("p1") + rect("p1"),
                 {kControlKnob},
                 {"p1", "p1_knob"},
                 {}}));

// For p1 in a 200 × 100 skin, the centre is (10 + 30/2, 20 + 40/2) = (25, 40). The edges are
// 10/200 = 0.05, 20/100 = 0.2, 40/200 = 0.2 and 60/100 = 0.6.
TEST(ScanGeometry, EdgesAreFractionsAndCentresSkinUnits) {
    test_host::reset();
    VeloscaProbe plugin;
    const std::string body = "<rect id=\"p1_knob\"/><rect id=\"p1\" x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>"
                             "<rect id=\"p1\" x=\"99\" y=\"99\" width=\"1\" height=\"1\"/>"
                             "<rect id=\"p2_knob\"/><rect id=\"p2\" x=\" 12.5px\" y=\"+5\" width=\"7e1\" height=\"mm\"/>";
    Editor& editor = *showSkin(plugin, fixtureSkin(body, 200, 100));
    EXPECT_EQ(editor.centerX[0], 25.0);
    EXPECT_EQ(editor.centerY[0], 40.0);
    EXPECT_EQ(editor.hitLeft[0], 0.05);
    EXPECT_EQ(editor.hitTop[0], 0.2);
    EXPECT_EQ(editor.hitRight[0], 0.2);
    EXPECT_EQ(editor.hitBottom[0], 0.6);
    // The second p1 stays, with its own geometry.
    EXPECT_EQ(editor.document().getElementById("p1").getAttribute("x"), "99");
    // Leading numbers only; no number reads as 0.
    EXPECT_EQ(editor.centerX[1], 12.5 + 35.0);
    EXPECT_EQ(editor.centerY[1], 5.0);
    EXPECT_EQ(editor.hitRight[1], 82.5 / 200.0);
}

// The marker's removal frees an area inside it: the scan must not read or
// remove that area again (AddressSanitizer sees it if it does).
TEST(ScanGeometry, AnAreaInsideItsMarkerIsPassedOver) {
    test_host::reset();
    VeloscaProbe plugin;
    const std::string body = "<g id=\"p1_slider\"><rect id=\"p1\" x=\"10\" y=\"20\" width=\"30\" height=\"40\"/></g>"
                             "<rect id=\"p2_knob\"/><rect id=\"p2\" x=\"50\" y=\"10\" width=\"20\" height=\"20\"/>";
    Editor& editor = *showSkin(plugin, fixtureSkin(body, 200, 100));
    // The slider entry is still read from its marker, but its area went with it, so its geometry
    // stays zero. p2 is then read as usual: centre 50 + 20/2 = 60, bottom (10 + 20)/100 = 0.3.
    EXPECT_EQ(editor.controlType[0], kControlSlider);
    EXPECT_EQ(editor.centerX[0], 0.0);
    EXPECT_EQ(editor.hitRight[0], 0.0);
    EXPECT_EQ(editor.controlType[1], kControlKnob);
    EXPECT_EQ(editor.centerX[1], 60.0);
    EXPECT_EQ(editor.hitBottom[1], 0.3);
}

// 130 numbered pairs meet kMaxControls entries. The first 128 are read and removed, and p129
// onward stay in the document untouched.
TEST(ScanLimit, NoMoreThan128Areas) {
    test_host::reset();
    VeloscaProbe plugin;
    std::string body;
    for (int i = 1; i <= 130; ++i) body += rect("p" + std::to_string(i) + "_knob") + rect("p" + std::to_string(i));
    Editor& editor = *showSkin(plugin, fixtureSkin(body));
    for (int k = 0; k < kMaxControls; ++k) ASSERT_EQ(editor.controlType[k], kControlKnob) << "entry " << k;
    EXPECT_FALSE(editor.document().getElementById("p128"));
    EXPECT_TRUE(editor.document().getElementById("p129"));
    EXPECT_TRUE(editor.document().getElementById("p129_knob"));
    EXPECT_TRUE(editor.document().getElementById("p130"));
}

// Loaded straight from skinSvg with no editor scan: the stored size is 400 × 400 at kSkinDpi,
// there is no p8, and each knob pointer's transform reads as empty.
TEST(BuiltInSkin, SizeAndIdsAsStored) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData(skinSvg));
    EXPECT_EQ(document.width(kSkinDpi), 400.0);
    EXPECT_EQ(document.height(kSkinDpi), 400.0);
    EXPECT_FALSE(document.getElementById("p8"));
    for (const char* pointer : {"knob_mix", "knob_diffsize", "knob_diffamnt", "knob_recycle", "knob_lfoamp",
                                "knob_lfospeed"}) {
        EXPECT_EQ(document.getElementById(pointer).getAttribute("transform"), "") << pointer;
    }
}

}  // namespace
