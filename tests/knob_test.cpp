// Knob pointers: the rotation texts written into the skin and the redraw mark.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor_fixture.h"

namespace {

std::string transformOf(Editor& editor, const char* pointer) {
    return editor.skinDocument.getElementById(pointer).getAttribute("transform");
}

size_t count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

struct KnobCase {
    VstInt32 index;
    float value;
    const char* pointer;
    const char* transform;
};

void PrintTo(const KnobCase& c, std::ostream* out) { *out << c.pointer << " " << c.value; }

// The constructor's defaults turn all six knobs.
class KnobDefaults : public ::testing::TestWithParam<KnobCase> {};

TEST_P(KnobDefaults, TurnedByConstruction) {
    test_host::reset();
    VeloscaProbe plugin;
    EXPECT_EQ(transformOf(*plugin.guiEditor, GetParam().pointer), GetParam().transform);
    EXPECT_TRUE(plugin.guiEditor->needsRedraw);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltInSkin, KnobDefaults,
    ::testing::Values(KnobCase{kMix, 0.43f, "knob_mix", "rotate(116.100002,60.999500,124.999496)"},
                      KnobCase{kDiffusionSize, 0.35f, "knob_diffsize", "rotate(94.499998,187.261505,124.999496)"},
                      KnobCase{kDiffusionAmnt, 0.7f, "knob_diffamnt", "rotate(188.999997,324.261505,124.999496)"},
                      KnobCase{kRecycle, 0.7f, "knob_recycle", "rotate(188.999997,60.999500,264.999496)"},
                      KnobCase{kLfoAmplitude, 0.07f, "knob_lfoamp", "rotate(18.900000,187.261505,264.999496)"},
                      KnobCase{kLfoBaseSpeed, 0.83f, "knob_lfospeed", "rotate(224.099995,324.261505,264.999496)"}));

class KnobTurn : public ::testing::TestWithParam<KnobCase> {};

TEST_P(KnobTurn, SetterWritesTheRotationThenMarks) {
    test_host::reset();
    VeloscaProbe plugin;
    Editor& editor = *plugin.guiEditor;
    editor.needsRedraw = false;
    plugin.setParameter(GetParam().index, GetParam().value);
    EXPECT_EQ(transformOf(editor, GetParam().pointer), GetParam().transform);
    EXPECT_TRUE(editor.needsRedraw);
    EXPECT_EQ(plugin.params[GetParam().index], GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltInSkin, KnobTurn,
    ::testing::Values(KnobCase{kMix, 0.0f, "knob_mix", "rotate(0.000000,60.999500,124.999496)"},
                      KnobCase{kRecycle, 0.5f, "knob_recycle", "rotate(135.000000,60.999500,264.999496)"},
                      KnobCase{kLfoBaseSpeed, 1.0f, "knob_lfospeed", "rotate(270.000000,324.261505,264.999496)"},
                      // 3/256 × 270 = 3.1640625 exactly: the tie goes to the even digit.
                      KnobCase{kMix, 3.0f / 256.0f, "knob_mix", "rotate(3.164062,60.999500,124.999496)"},
                      // One step above the stored default is a change.
                      KnobCase{kMix, 0.43000003f, "knob_mix", "rotate(116.100010,60.999500,124.999496)"}));

// A host may send anything: the knob shows what the engine hears, the value
// 0..1 the engine works from, while the slot keeps what was sent.
class KnobOutOfRange : public ::testing::TestWithParam<KnobCase> {};

TEST_P(KnobOutOfRange, TurnsToTheLimitedValue) {
    test_host::reset();
    VeloscaProbe plugin;
    plugin.setParameter(GetParam().index, GetParam().value);
    EXPECT_EQ(transformOf(*plugin.guiEditor, GetParam().pointer), GetParam().transform);
    EXPECT_EQ(bitsOf(plugin.params[GetParam().index]), bitsOf(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    HostValues, KnobOutOfRange,
    ::testing::Values(KnobCase{kMix, 1.5f, "knob_mix", "rotate(270.000000,60.999500,124.999496)"},
                      KnobCase{kMix, -0.25f, "knob_mix", "rotate(0.000000,60.999500,124.999496)"},
                      KnobCase{kRecycle, floatFromBits(0x7FC00000u), "knob_recycle",
                               "rotate(0.000000,60.999500,264.999496)"},
                      KnobCase{kLfoAmplitude, floatFromBits(0xFF800000u), "knob_lfoamp",
                               "rotate(0.000000,187.261505,264.999496)"}));

class Knobs : public ::testing::Test {
protected:
    void SetUp() override {
        test_host::reset();
        editor.needsRedraw = false;
    }
    VeloscaProbe plugin;
    Editor& editor = *plugin.guiEditor;
};

TEST_F(Knobs, ALaterTurnReplacesTheRotation) {
    plugin.setParameter(kMix, 0.2f);
    plugin.setParameter(kMix, 0.6f);
    EXPECT_EQ(transformOf(editor, "knob_mix"), "rotate(162.000006,60.999500,124.999496)");
    const std::string text = editor.skinDocument.text();
    EXPECT_EQ(count(text, "rotate("), 6u);
    EXPECT_EQ(count(text, "rotate(54."), 0u);
}

TEST_F(Knobs, AnUnchangedValueTouchesNothing) {
    plugin.setParameter(kMix, 0.5f);
    editor.needsRedraw = false;
    const std::string before = editor.skinDocument.text();
    plugin.setParameter(kMix, 0.5f);
    EXPECT_EQ(editor.skinDocument.text(), before);
    EXPECT_FALSE(editor.needsRedraw);
}

TEST_F(Knobs, ParametersWithoutAKnobTouchNothing) {
    const std::string before = editor.skinDocument.text();
    for (VstInt32 index : {kDelaySize, kLfoVariation, kNone}) plugin.setParameter(index, 0.9f);
    plugin.setParameter(kDiffusionSeed, 0.9f);
    EXPECT_EQ(editor.skinDocument.text(), before);
    EXPECT_FALSE(editor.needsRedraw);
    EXPECT_EQ(plugin.params[kDelaySize], 0.9f);
    EXPECT_EQ(plugin.params[kLfoVariation], 0.9f);
}

TEST_F(Knobs, AMissingPointerLeavesTheDocumentAndTheMark) {
    std::string body;
    for (int i = 1; i <= 7; ++i) body += fixtureRect("p" + std::to_string(i) + "_knob") + fixtureRect("p" + std::to_string(i));
    body += "<path id=\"knob_recycle\" d=\"M0,0L1,1\"/>";
    Editor& fixture = *showSkin(plugin, fixtureSkin(body));
    plugin.setParameter(kRecycle, 0.25f);
    EXPECT_TRUE(fixture.needsRedraw);
    fixture.needsRedraw = false;
    const std::string before = fixture.skinDocument.text();
    plugin.setParameter(kMix, 0.9f);
    EXPECT_EQ(fixture.skinDocument.text(), before);
    EXPECT_FALSE(fixture.needsRedraw);
    EXPECT_EQ(plugin.params[kMix], 0.9f);
}

// A turn that finds the document held by a render waits in the mailbox.
TEST_F(Knobs, ABusyDocumentDefersTheTurnToItsHolder) {
    const std::string before = transformOf(editor, "knob_mix");
    editor.skinLock.lock();
    plugin.setParameter(kMix, 0.5f);
    EXPECT_EQ(transformOf(editor, "knob_mix"), before);
    EXPECT_FALSE(editor.needsRedraw);
    EXPECT_TRUE(editor.knobMailbox.pending());
    editor.skinLock.unlock();

    // The render writes and draws it, so it needs no further redraw.
    const SvgBitmap image = editor.renderSkin(400, 400);
    EXPECT_EQ(transformOf(editor, "knob_mix"), "rotate(135.000000,60.999500,124.999496)");
    EXPECT_FALSE(editor.knobMailbox.pending());
    EXPECT_FALSE(editor.needsRedraw);
    const Pixel up = pixelAt(image, 61, 107);
    EXPECT_TRUE(isColour(up, 0, 119, 176)) << up;

    // Released without a render: the next flush writes it and marks the editor.
    editor.skinLock.lock();
    plugin.setParameter(kMix, 1.0f);
    editor.skinLock.unlock();
    editor.flushKnobTurns();
    EXPECT_EQ(transformOf(editor, "knob_mix"), "rotate(270.000000,60.999500,124.999496)");
    EXPECT_TRUE(editor.needsRedraw);
}

TEST(KnobWithoutEditor, TheSetterStillStores) {
    test_host::reset();
    VeloscaProbe plugin;
    Editor* editor = plugin.guiEditor;
    plugin.guiEditor = nullptr;
    plugin.setParameter(kMix, 0.75f);
    EXPECT_EQ(plugin.params[kMix], 0.75f);
    plugin.guiEditor = editor;
}

}  // namespace
