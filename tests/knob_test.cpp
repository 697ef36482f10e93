// Knob pointers: the rotation texts written into the skin and the redraw mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pugixml.hpp>

#include "editor_fixture.h"

namespace {

std::string transformOf(Editor& editor, const char* pointer) {
    return editor.document().getElementById(pointer).getAttribute("transform");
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
    const std::string text = editor.document().text();
    EXPECT_EQ(count(text, "rotate("), 6u);
    EXPECT_EQ(count(text, "rotate(54."), 0u);
}

TEST_F(Knobs, AnUnchangedValueTouchesNothing) {
    plugin.setParameter(kMix, 0.5f);
    editor.needsRedraw = false;
    const std::string before = editor.document().text();
    plugin.setParameter(kMix, 0.5f);
    EXPECT_EQ(editor.document().text(), before);
    EXPECT_FALSE(editor.needsRedraw);
}

TEST_F(Knobs, ParametersWithoutAKnobTouchNothing) {
    const std::string before = editor.document().text();
    for (VstInt32 index : {kDelaySize, kLfoVariation, kNone}) plugin.setParameter(index, 0.9f);
    plugin.setParameter(kDiffusionSeed, 0.9f);
    EXPECT_EQ(editor.document().text(), before);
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
    const std::string before = fixture.document().text();
    plugin.setParameter(kMix, 0.9f);
    EXPECT_EQ(fixture.document().text(), before);
    EXPECT_FALSE(fixture.needsRedraw);
    EXPECT_EQ(plugin.params[kMix], 0.9f);
}

// A turn only posts: the GUI thread writes it when it next renders or reads the
// document, so that the setter may run on the audio thread.
TEST_F(Knobs, ATurnWaitsForTheGuiThread) {
    plugin.setParameter(kMix, 0.5f);
    EXPECT_TRUE(editor.knobMailbox.pending());
    EXPECT_TRUE(editor.needsRedraw);

    // The render writes and draws it.
    const SvgBitmap image = editor.renderSkin(400, 400);
    EXPECT_FALSE(editor.knobMailbox.pending());
    const Pixel up = pixelAt(image, 61, 107);
    EXPECT_TRUE(isColour(up, 0, 119, 176)) << up;
    EXPECT_EQ(transformOf(editor, "knob_mix"), "rotate(135.000000,60.999500,124.999496)");

    // Reading the document writes what waits, the latest turn of each knob.
    plugin.setParameter(kMix, 0.2f);
    plugin.setParameter(kRecycle, 0.25f);
    plugin.setParameter(kMix, 1.0f);
    EXPECT_EQ(transformOf(editor, "knob_mix"), "rotate(270.000000,60.999500,124.999496)");
    EXPECT_EQ(transformOf(editor, "knob_recycle"), "rotate(67.500000,60.999500,264.999496)");
    EXPECT_FALSE(editor.knobMailbox.pending());
}

// pugixml's allocator, refusing while armed, as when memory runs out: pugixml
// then reports the failure instead of throwing.
class RefusingAllocator {
public:
    RefusingAllocator()
        : allocate_(pugi::get_memory_allocation_function()), deallocate_(pugi::get_memory_deallocation_function()) {
        original = allocate_;
        pugi::set_memory_management_functions(refuse, deallocate_);
    }
    ~RefusingAllocator() { pugi::set_memory_management_functions(allocate_, deallocate_); }
    // Arming counts the attempts anew.
    void arm(bool on) {
        armed = on;
        if (on) attempts = 0;
    }
    static int attempts;

private:
    static void* refuse(size_t size) {
        if (!armed) return original(size);
        ++attempts;
        return nullptr;
    }
    static bool armed;
    static pugi::allocation_function original;
    pugi::allocation_function allocate_;
    pugi::deallocation_function deallocate_;
};
int RefusingAllocator::attempts = 0;
bool RefusingAllocator::armed = false;
pugi::allocation_function RefusingAllocator::original = nullptr;

TEST(SvgElementWrite, AFailedWriteLeavesTheElementAsItWas) {
    SvgDocument document;
    ASSERT_TRUE(document.loadFromData(fixtureSkin("<path id=\"a\"/><path id=\"b\" transform=\"rotate(1,2,3)\"/>")));
    RefusingAllocator allocator;
    // More than any page of the document holds: the text needs memory of its own.
    const std::string huge(1 << 17, '1');
    allocator.arm(true);
    const bool wroteA = document.getElementById("a").setAttribute("transform", huge.c_str());
    const bool wroteB = document.getElementById("b").setAttribute("transform", huge.c_str());
    allocator.arm(false);
    EXPECT_FALSE(wroteA);
    EXPECT_FALSE(wroteB);
    EXPECT_EQ(document.text().find("transform=\"\""), std::string::npos) << "an empty transform was left";
    EXPECT_EQ(document.getElementById("b").getAttribute("transform"), "rotate(1,2,3)");
}

// A knob write that the document can't take keeps the pointer where it was,
// draws nothing, and waits for the next writing with the editor marked for
// redrawing, so that the tick which finds memory again draws the turn.
TEST_F(Knobs, AFailedWriteKeepsThePointerAndTheTurn) {
    plugin.setParameter(kMix, 0.0f);
    const SvgBitmap before = editor.renderSkin(100, 100);
    const std::string atZero = transformOf(editor, "knob_mix");
    RefusingAllocator allocator;
    // Each turn to the longer text takes new memory from the document's page
    // until the page is used up; the turn that then needs a page fails.
    bool failed = false;
    for (int tries = 0; tries < 100000 && !failed; ++tries) {
        plugin.setParameter(kMix, 1.0f);
        editor.needsRedraw = false;
        allocator.arm(true);
        const std::string shown = transformOf(editor, "knob_mix");
        allocator.arm(false);
        failed = RefusingAllocator::attempts > 0;
        if (!failed) {
            plugin.setParameter(kMix, 0.0f);
            ASSERT_EQ(transformOf(editor, "knob_mix"), atZero);
            continue;
        }
        EXPECT_EQ(shown, atZero);
        EXPECT_TRUE(editor.needsRedraw);
        EXPECT_TRUE(editor.knobMailbox.pending());
    }
    ASSERT_TRUE(failed) << "no write ever needed new memory";

    // A tick clears the mark and renders: the write fails again, nothing new is
    // drawn, and the mark is back for the next tick.
    ASSERT_TRUE(editor.needsRedraw.exchange(false));
    allocator.arm(true);
    const SvgBitmap image = editor.renderSkin(100, 100);
    allocator.arm(false);
    EXPECT_GT(RefusingAllocator::attempts, 0);
    EXPECT_EQ(image.data(), before.data());
    EXPECT_TRUE(editor.needsRedraw);

    // The next tick, with memory again, writes the waiting turn and draws it.
    ASSERT_TRUE(editor.needsRedraw.exchange(false));
    const SvgBitmap drawn = editor.renderSkin(100, 100);
    const size_t bytes = static_cast<size_t>(drawn.width()) * drawn.height() * 4;
    EXPECT_FALSE(std::equal(drawn.data(), drawn.data() + bytes, before.data())) << "the turn is not drawn";
    EXPECT_FALSE(editor.needsRedraw);
    EXPECT_EQ(transformOf(editor, "knob_mix"), "rotate(270.000000,60.999500,124.999496)");
    EXPECT_FALSE(editor.knobMailbox.pending());
}

// The C library set to a locale whose decimal point is a comma, as a host may
// set it before it loads the plug-in, while this lives: msvcrt's "German" on
// Windows, natively the German locale that the build compiles for the tests.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
#if defined(_WIN32)
        std::setlocale(LC_ALL, "German");
#else
        setenv("LOCPATH", VELOSCA_TEST_LOCALES, 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
#endif
    }
    ~CommaDecimalLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
#if !defined(_WIN32)
        unsetenv("LOCPATH");
#endif
    }

private:
    std::string saved_;
};

TEST(KnobInAnotherLocale, TheTransformIsWrittenAsInTheCLocale) {
    CommaDecimalLocale comma;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale has no decimal comma";
    test_host::reset();
    VeloscaProbe plugin;
    plugin.setParameter(kMix, 0.2f);
    plugin.setParameter(kMix, 0.43f);
    EXPECT_EQ(transformOf(*plugin.guiEditor, "knob_mix"), "rotate(116.100002,60.999500,124.999496)");
    EXPECT_EQ(transformOf(*plugin.guiEditor, "knob_recycle"), "rotate(188.999997,60.999500,264.999496)");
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
