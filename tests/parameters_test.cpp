// Parameter names, labels, display texts and the getter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor.h"
#include "test_host.h"
#if !defined(_WIN32)
#include "win32_stand_in.h"
#endif

namespace {

// The plug-in member is constructed before SetUp runs, so here the host reset follows
// construction. The parameterised tests below reset first and then build their own plug-in.
class Parameters : public ::testing::Test {
protected:
    void SetUp() override { test_host::reset(); }
    VeloscaProbe plugin;
};

struct NameCase {
    VstInt32 index;
    const char* name;
};

class ParameterName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ParameterName, NameAndLabel) {
    test_host::reset();
    VeloscaProbe plugin;
    char buffer[32];
    // Every slot, including the tenth, must report the label "%".
    plugin.getParameterName(GetParam().index, buffer);
    EXPECT_EQ(std::string(buffer), GetParam().name);
    plugin.getParameterLabel(GetParam().index, buffer);
    EXPECT_EQ(std::string(buffer), "%");
}

INSTANTIATE_TEST_SUITE_P(AllSlots, ParameterName,
                         ::testing::Values(NameCase{0, "Mix"}, NameCase{1, "Diffusion Size"},
                                           NameCase{2, "Diffusion Amnt"}, NameCase{3, "Delay Size"},
                                           NameCase{4, "Recycle"}, NameCase{5, "LFO Amplitude"},
                                           NameCase{6, "LFO Base Speed"}, NameCase{7, "LFO Variation"},
                                           NameCase{8, "Diffusion Seed"}, NameCase{9, "None  "}));

TEST_F(Parameters, DisplayOfTheDefaults) {
    // Each text is the stored value times 100, truncated toward zero, so the defaults show whole
    // percentages. Slots 8 and 9 both read 0.
    const char* expected[] = {"43", "35", "70", "2", "70", "7", "83", "0", "0", "0"};
    for (VstInt32 i = 0; i < kNumParamSlots; ++i) {
        char buffer[16];
        plugin.getParameterDisplay(i, buffer);
        EXPECT_EQ(std::string(buffer), expected[i]) << "index " << i;
    }
}

TEST_F(Parameters, OutOfRangeIndicesLeaveTheBufferAndReadZero) {
    for (VstInt32 index : {-1, 10, 1000}) {
        char buffer[16];
        // Filled with '#' and terminated at 15, so any write at all, even an empty string, would
        // change the string read back.
        std::memset(buffer, '#', sizeof buffer);
        buffer[15] = 0;
        plugin.getParameterName(index, buffer);
        plugin.getParameterLabel(index, buffer);
        plugin.getParameterDisplay(index, buffer);
        EXPECT_EQ(std::string(buffer), std::string(15, '#'));
        EXPECT_EQ(plugin.getParameter(index), 0.0f);
    }
    // The seed slot is in range, and its stored value of 0 reads back as 0.
    EXPECT_EQ(plugin.getParameter(kDiffusionSeed), 0.0f);
}

struct DisplayCase {
    uint32_t bits;  // the stored float, exactly
    const char* text;
};

class DisplayText : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayText, ProductIsRoundedToFloatThenTruncated) {
    test_host::reset();
    VeloscaProbe plugin;
    // Writing the field directly bypasses setParameter, so any bit pattern can be displayed
    // through the spare slot.
    plugin.params[kNone] = floatFromBits(GetParam().bits);
    char buffer[16];
    plugin.getParameterDisplay(kNone, buffer);
    EXPECT_EQ(std::string(buffer), GetParam().text);
}

// 0.35f is 0.34999999..., and times 100 gives 34.9999994, which rounds to the float 35 and shows
// "35". One bit lower, the product is 34.999996, which stays below 35 and truncates to "34". For
// 0.53f, 52.9999971 rounds to the float 52.9999962 and shows "52". 3.0e7 times 100 exceeds the int
// range and shows the int limit. -21474836 times 100 rounds to the float -2147483648.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, DisplayText,
    ::testing::Values(DisplayCase{bitsOf(0.43f), "43"}, DisplayCase{bitsOf(0.35f), "35"},
                      DisplayCase{bitsOf(0.35f) - 1, "34"}, DisplayCase{bitsOf(0.53f), "52"},
                      DisplayCase{bitsOf(0.59f), "58"}, DisplayCase{bitsOf(0.02f), "2"},
                      DisplayCase{bitsOf(0.001f), "0"}, DisplayCase{bitsOf(0.0f), "0"},
                      DisplayCase{bitsOf(1.0f), "100"}, DisplayCase{bitsOf(1.5f), "150"},
                      DisplayCase{bitsOf(-0.25f), "-25"}, DisplayCase{bitsOf(-0.004f), "0"},
                      // Beyond what the host should send: still a defined text.
                      DisplayCase{0x7FC00000u, "0"}, DisplayCase{0xFFC00000u, "0"},
                      DisplayCase{0x7F800000u, "2147483647"}, DisplayCase{0xFF800000u, "-2147483648"},
                      DisplayCase{bitsOf(3.0e7f), "2147483647"}, DisplayCase{bitsOf(-3.0e7f), "-2147483648"},
                      DisplayCase{bitsOf(-21474836.0f), "-2147483648"}));

TEST(IntToText, FormatsLikePercentD) {
    char buffer[16];
    // The return value is the number of characters written, not counting the terminator.
    EXPECT_EQ(intToText(0, buffer), 1);
    EXPECT_STREQ(buffer, "0");
    EXPECT_EQ(intToText(-25, buffer), 3);
    EXPECT_STREQ(buffer, "-25");
    EXPECT_EQ(intToText(INT32_MIN, buffer), 11);
    EXPECT_STREQ(buffer, "-2147483648");
}

#if !defined(_WIN32)
TEST_F(Parameters, GetterPostsOnePaintPerCallWhileEditing) {
    // A made-up handle, used only for comparison against the posted messages.
    HWND window = reinterpret_cast<HWND>(0x1234);
    plugin.guiEditor->windowHandle = window;
    win32_stand_in::clearPostedMessages();
    plugin.getParameter(kMix);
    // While not editing, reading a parameter posts nothing.
    EXPECT_TRUE(win32_stand_in::postedMessages().empty());

    plugin.guiEditor->editing = true;
    EXPECT_EQ(plugin.getParameter(kMix), kParameterDefaults[kMix]);
    // While editing, each getParameter call posts one paint message, even for the out-of-range
    // index 10.
    plugin.getParameter(10);
    const auto posted = win32_stand_in::postedMessages();
    ASSERT_EQ(posted.size(), 2u);
    for (const auto& m : posted) {
        EXPECT_EQ(m.window, window);
        EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
        EXPECT_EQ(m.wParam, 0u);
        EXPECT_EQ(m.lParam, 0);
    }
    plugin.guiEditor->editing = false;
}
#endif

}  // namespace
