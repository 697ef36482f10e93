// What the fuzzers (tests/fuzz) found mishandled: each case keeps its fault
// from coming back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <new>
#include <string>

#include "aeffeditor.h"
#include "audioeffect.h"
#include "editor.h"
#include "svg_document.h"
#include "test_host.h"

namespace {

// An editor that keeps the modifiers of the last key it was given.
struct KeyEditor : AEffEditor {
    using AEffEditor::AEffEditor;
    bool onKeyDown(VstInt32, VstInt32, VstInt32 modifiers) override { return keep(modifiers); }
    bool onKeyUp(VstInt32, VstInt32, VstInt32 modifiers) override { return keep(modifiers); }
    bool keep(VstInt32 modifiers) {
        lastModifiers = modifiers;
        return true;
    }
    VstInt32 lastModifiers = -1;
};

struct KeyEffect : AudioEffectX {
    KeyEffect() : AudioEffectX(test_host::callback, 1, 1) { setEditor(new KeyEditor(this)); }
    KeyEditor& keys() { return *static_cast<KeyEditor*>(editor); }
};

struct ModifierCase {
    float opt;
    VstInt32 modifiers;
};

class KeyModifiers : public ::testing::TestWithParam<ModifierCase> {};

// The modifiers arrive as a float: one that is no 32-bit integer must not be
// converted as if it were (undefined behaviour), and reads as none.
TEST_P(KeyModifiers, ReachTheEditorAsIntegersOrNone) {
    const ModifierCase c = GetParam();
    for (VstInt32 opcode : {effEditKeyDown, effEditKeyUp}) {
        KeyEffect effect;
        AEffect* record = effect.getAeffect();
        EXPECT_EQ(record->dispatcher(record, opcode, 'a', 0, nullptr, c.opt), 1);
        EXPECT_EQ(effect.keys().lastModifiers, c.modifiers) << "opcode " << opcode << ", opt " << c.opt;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Floats, KeyModifiers,
    ::testing::Values(ModifierCase{0.0f, 0}, ModifierCase{5.0f, 5}, ModifierCase{-2147483648.0f, -2147483647 - 1},
                      ModifierCase{2147483520.0f, 2147483520}, ModifierCase{2147483648.0f, 0},
                      ModifierCase{-2147483904.0f, 0}, ModifierCase{2.86023e34f, 0},
                      ModifierCase{std::numeric_limits<float>::infinity(), 0},
                      ModifierCase{-std::numeric_limits<float>::infinity(), 0},
                      ModifierCase{std::numeric_limits<float>::quiet_NaN(), 0}));

SvgBitmap renderAt(const std::string& svg, int width, int height) {
    SvgDocument document;
    document.loadFromData(svg);
    return document.render(width, height, 96.0, 0);
}

// A document whose own size is past what an int holds (3e110 pixels) or not a
// number: its rendering at its own size is a lack of memory or no image, never
// a conversion of that size to int (undefined behaviour).
TEST(OwnSize, TooLargeForAnIntIsALackOfMemory) {
    for (const char* size : {"3e110", "2147483648", "1e38"}) {
        const std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + size +
                                "\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>";
        EXPECT_THROW(renderAt(svg, 0, 0), std::bad_alloc) << size;
        EXPECT_EQ(renderAt(svg, 8, 8).width(), 8) << size;
    }
}

TEST(OwnSize, NegativeOrZeroGivesNoImage) {
    for (const char* size : {"-5", "0"}) {
        const std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + size +
                                "\" height=\"10\"/>";
        EXPECT_TRUE(renderAt(svg, 0, 0).isNull()) << size;
    }
}

// The editor's first rendering, at the skin's own size, goes the same way: an
// editor on such a skin is not made.
TEST(OwnSize, AnEditorOnASkinTooLargeIsNotMade) {
    test_host::reset();
    VeloscaProbe plugin;
    const std::string skin = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3e110\" height=\"10\">"
                             "<rect id=\"p1\" width=\"5\" height=\"5\"/></svg>";
    EXPECT_THROW(Editor(&plugin, skin.c_str()), std::bad_alloc);
    EXPECT_EQ(plugin.getEditor(), plugin.guiEditor);
}

}  // namespace
