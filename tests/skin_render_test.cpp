// What the built-in skin looks like when the editor renders it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "editor_fixture.h"
#include "knob.h"
#include "skin_renderer.h"

namespace {

const double kDiagonal = 0.70710678118654752;  // cos 45°

const int kKnobCentres[6][2] = {{61, 125}, {187, 125}, {324, 125}, {61, 265}, {187, 265}, {324, 265}};

class SkinRender : public ::testing::Test {
protected:
    void SetUp() override { test_host::reset(); }
    VeloscaProbe plugin;
    Editor& editor = *plugin.guiEditor;
};

TEST_F(SkinRender, BackgroundIsTheBlueGradient) {
    const SvgBitmap image = editor.renderSkin(400, 400);
    // rgb(0,178,255) at the top edge, rgb(0,141,207) from y 217.5 down.
    EXPECT_TRUE(isColour(pixelAt(image, 5, 0), 0, 178, 255, 4)) << pixelAt(image, 5, 0);
    EXPECT_TRUE(isColour(pixelAt(image, 5, 300), 0, 141, 207, 4)) << pixelAt(image, 5, 300);
    EXPECT_TRUE(isColour(pixelAt(image, 200, 399), 0, 141, 207, 4)) << pixelAt(image, 200, 399);
    for (int y = 0; y < 400; y += 7) {
        const Pixel p = pixelAt(image, 2, y);
        EXPECT_EQ(p.a, 255) << "y " << y;
        EXPECT_GT(p.b, 150) << "y " << y;
    }
}

TEST_F(SkinRender, EachKnobHasItsShadow) {
    const SvgBitmap image = editor.renderSkin(400, 400);
    for (const auto& centre : kKnobCentres) {
        // Inside the shadow's ellipse, outside the disc; the reference is plain
        // background on the same row, between two knobs' shadows.
        const Pixel shadow = pixelAt(image, centre[0] + 36, centre[1] + 20);
        const Pixel background = pixelAt(image, 128, centre[1] + 20);
        EXPECT_LT(shadow.g, background.g - 15) << "knob at " << centre[0] << "," << centre[1] << ": " << shadow;
        EXPECT_LT(shadow.b, background.b - 15) << shadow;
    }
}

TEST_F(SkinRender, AtHalfSizeTheMixKnobIsCentredOn30_5And62_5) {
    const SvgBitmap image = editor.renderSkin(200, 200);
    ASSERT_EQ(image.width(), 200);
    EXPECT_TRUE(isColour(pixelAt(image, 30, 62), 255, 255, 255)) << pixelAt(image, 30, 62);
    // The blue rim, 14.5 to 16.5 pixels out at this size, on all four sides.
    for (const auto& rim : {std::pair<int, int>{46, 62}, {15, 62}, {30, 47}, {30, 78}}) {
        EXPECT_TRUE(isColour(pixelAt(image, rim.first, rim.second), 0, 119, 176))
            << rim.first << "," << rim.second << ": " << pixelAt(image, rim.first, rim.second);
    }
}

struct PointerCase {
    float value;
    double dx, dy;  // where the pointer points, on screen
};

class MixPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(MixPointer, PointsWhereTheValueSays) {
    test_host::reset();
    VeloscaProbe plugin;
    plugin.setParameter(kMix, GetParam().value);
    const SvgBitmap image = plugin.guiEditor->renderSkin(400, 400);
    const double directions[3][2] = {{-kDiagonal, kDiagonal}, {0.0, -1.0}, {kDiagonal, kDiagonal}};
    for (const auto& d : directions) {
        // 18 units out: on the bar if it points this way, on the white face if not.
        const int x = static_cast<int>(std::floor(61.0 + 18.0 * d[0]));
        const int y = static_cast<int>(std::floor(125.0 + 18.0 * d[1]));
        const bool pointsHere = d[0] == GetParam().dx && d[1] == GetParam().dy;
        const Pixel p = pixelAt(image, x, y);
        if (pointsHere) {
            EXPECT_TRUE(isColour(p, 0, 119, 176)) << x << "," << y << ": " << p;
        } else {
            EXPECT_TRUE(isColour(p, 255, 255, 255)) << x << "," << y << ": " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LowerLeftUpLowerRight, MixPointer,
                         ::testing::Values(PointerCase{0.0f, -kDiagonal, kDiagonal}, PointerCase{0.5f, 0.0, -1.0},
                                           PointerCase{1.0f, kDiagonal, kDiagonal}));

}  // namespace

// A render after knob turns draws only the changed tiles over a copy of the last
// rendering; its pixels must be exactly those of the whole document drawn anew.
namespace incremental {

struct Size {
    int width, height;
};

void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }

const VstInt32 kKnobs[] = {kMix, kDiffusionSize, kDiffusionAmnt, kRecycle, kLfoAmplitude, kLfoBaseSpeed};

// The editor's document drawn whole, with the tiles the editor's renderer uses.
SvgBitmap wholeRendering(Editor& editor, const Size& size) {
    SkinRenderer renderer(kSkinDpi, 0);
    for (VstInt32 index : kKnobs) {
        renderer.addTurningPart(editor.document(), knobPointerId(index), editor.centerX[index], editor.centerY[index]);
    }
    return renderer.render(editor.document(), size.width, size.height);
}

::testing::AssertionResult samePixels(const SvgBitmap& a, const SvgBitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return ::testing::AssertionFailure() << "sizes differ";
    const size_t bytes = static_cast<size_t>(a.width()) * a.height() * 4;
    for (size_t i = 0; i < bytes; ++i) {
        if (a.data()[i] != b.data()[i]) {
            const size_t pixel = i / 4;
            return ::testing::AssertionFailure() << "first difference at pixel " << pixel % a.width() << ","
                                                 << pixel / a.width();
        }
    }
    return ::testing::AssertionSuccess();
}

class TurnedKnobs : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override { test_host::reset(); }
    VeloscaProbe plugin;
    Editor& editor = *plugin.guiEditor;
};

TEST_P(TurnedKnobs, RedrawExactlyWhatAWholeRenderingDraws) {
    const Size size = GetParam();
    SvgBitmap last = editor.renderSkin(size.width, size.height);
    ASSERT_TRUE(samePixels(last, wholeRendering(editor, size)));
    // Small and large turns, a turn back, and the default again.
    const float values[] = {0.45f, 1.0f, 0.0f, 0.9f, 0.1f, 0.9f};
    for (VstInt32 index : kKnobs) {
        const float start = plugin.getParameter(index);
        for (float value : values) {
            plugin.setParameter(index, value);
            const SvgBitmap turned = editor.renderSkin(size.width, size.height);
            EXPECT_NE(turned.data(), last.data()) << "knob " << index << " at " << value << " drew nothing";
            ASSERT_TRUE(samePixels(turned, wholeRendering(editor, size))) << "knob " << index << " at " << value;
            last = turned;
        }
        plugin.setParameter(index, start);
        last = editor.renderSkin(size.width, size.height);
        ASSERT_TRUE(samePixels(last, wholeRendering(editor, size))) << "knob " << index << " back at " << start;
    }
    // Several knobs between two renders, and a render with nothing new.
    for (VstInt32 index : kKnobs) plugin.setParameter(index, 0.5f);
    last = editor.renderSkin(size.width, size.height);
    EXPECT_TRUE(samePixels(last, wholeRendering(editor, size)));
    EXPECT_EQ(editor.renderSkin(size.width, size.height).data(), last.data());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TurnedKnobs,
                         ::testing::Values(Size{100, 100}, Size{137, 137}, Size{250, 250}, Size{400, 400},
                                           Size{401, 401}, Size{1000, 1000}, Size{300, 200}));

// The editor as a whole: what a turned editor shows is what a new one with the
// same values shows.
TEST(TurnedEditor, ShowsWhatANewEditorWithTheSameValuesShows) {
    test_host::reset();
    VeloscaProbe turned;
    turned.guiEditor->renderSkin(250, 250);
    turned.setParameter(kMix, 0.8f);
    turned.guiEditor->renderSkin(250, 250);
    turned.setParameter(kLfoBaseSpeed, 0.2f);
    const SvgBitmap shown = turned.guiEditor->renderSkin(250, 250);

    VeloscaProbe fresh;
    fresh.setParameter(kMix, 0.8f);
    fresh.setParameter(kLfoBaseSpeed, 0.2f);
    EXPECT_TRUE(samePixels(shown, fresh.guiEditor->renderSkin(250, 250)));
}

}  // namespace incremental
