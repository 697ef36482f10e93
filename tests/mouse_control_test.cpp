// Mouse control on the stand-in: the corner, the hit test, drags, the wheel,
// releases, and the host notices.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <ostream>

#include "editor_fixture.h"
#include "editor_window_fixture.h"

namespace {

// Centres of controls in the 400-pixel built-in skin.
constexpr int kMixX = 61, kMixY = 125;          // control 0
constexpr int kRecycleX = 61, kRecycleY = 265;  // control 4
// Chosen off every control and, at 200 against a corner threshold of 380 in the 400-pixel skin,
// outside the resize corner, so presses and wheel turns here reach neither.
constexpr int kEmptyX = 200, kEmptyY = 380;     // on no control

class MouseControl : public EditorWindow {
protected:
    void SetUp() override {
        window = openEditor();
        // Must follow the open: any host calls made while opening would otherwise show up in the
        // emptiness and count checks below.
        test_host::reset();
    }

    // Through the platform's input: the user presses on the Mix knob at 0.5.
    // Answers where the editor's window lies on the screen.
    POINT userPressesOnMix() {
        plugin.setParameter(kMix, 0.5f);
        const POINT origin = win32_stand_in::screenOrigin(window);
        win32_stand_in::moveMouse(origin.x + kMixX, origin.y + kMixY);
        win32_stand_in::pressLeftButton();
        win32_stand_in::pumpMessages();
        return origin;
    }

    HWND window = nullptr;
};

struct CornerCase {
    int x, y;
    bool resizes;
};

void PrintTo(const CornerCase& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }

class ResizeCorner : public MouseControl, public ::testing::WithParamInterface<CornerCase> {};

// The corner needs both coordinates strictly beyond 95% of the width: with 400 pixels the
// threshold is 380, so 381 resizes and 380 does not, on either axis alone.
TEST_P(ResizeCorner, BothCoordinatesBeyond95Percent) {
    const CornerCase c = GetParam();
    // Starts from a visible arrow so the test can show a corner press keeps the pointer, unlike a
    // press on a control, which hides it.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    pressAt(c.x, c.y);
    EXPECT_EQ(editor().resizing, c.resizes);
    EXPECT_EQ(GetCapture(), c.resizes ? window : nullptr);
    EXPECT_FALSE(editor().dragging);
    EXPECT_NE(win32_stand_in::currentCursor(), nullptr);  // the pointer stays
    // A resize is no parameter edit, so the host hears nothing.
    EXPECT_TRUE(test_host::calls().empty());
}

INSTANTIATE_TEST_SUITE_P(At400, ResizeCorner,
                         ::testing::Values(CornerCase{381, 381, true}, CornerCase{380, 390, false},
                                           CornerCase{390, 380, false}, CornerCase{399, 399, true}));

// The window stays square, and its size is taken from the pointer's x only: x = 250 gives 250 by
// 250 whatever y is, while x = 60 gives 100 by 100.
TEST_F(MouseControl, CornerDragMakesASquareFollowingX) {
    pressAt(390, 390);
    moveTo(60, 300);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 100);
    EXPECT_EQ(editor().skinBitmap.width(), 100);
    moveTo(250, 10);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 250);
    EXPECT_EQ(client.bottom, 250);
    EXPECT_EQ(editor().skinBitmap.height(), 250);
    // One size request for each move, with the new width in index and the new height in value.
    const auto asked = hostCalls(audioMasterSizeWindow);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].index, 250);
    EXPECT_EQ(asked[1].value, 250);

    releaseAt(250, 10);
    EXPECT_FALSE(editor().resizing);
    EXPECT_EQ(GetCapture(), nullptr);
    // The corner scales with the window.
    pressAt(238, 238);
    EXPECT_TRUE(editor().resizing);
}

TEST_F(MouseControl, PressOnAControlHidesThePointerCapturesAndAnnouncesBeforeAnyChange) {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // A value other than the default, so the check on dragValue shows the drag starts from the
    // parameter as it stands.
    plugin.setParameter(kRecycle, 0.25f);
    pressAt(kRecycleX, kRecycleY);
    EXPECT_EQ(win32_stand_in::currentCursor(), nullptr);
    EXPECT_EQ(editor().activeControl, kRecycle);
    EXPECT_TRUE(editor().dragging);
    EXPECT_FALSE(editor().resizing);
    EXPECT_EQ(GetCapture(), window);
    // dragStartY is kept in client coordinates, while savedCursor below is kept in screen
    // coordinates, the host's offset plus the client point.
    EXPECT_EQ(editor().dragStartY, kRecycleY);
    EXPECT_EQ(editor().dragValue, 0.25);
    EXPECT_EQ(editor().savedCursor.x, kHostX + kRecycleX);
    EXPECT_EQ(editor().savedCursor.y, kHostY + kRecycleY);
    const auto begun = hostCalls(audioMasterBeginEdit);
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0].index, kRecycle);
    // The begin-edit notice goes out at the press, but the value and the editing flag stay
    // unchanged until the pointer actually moves.
    EXPECT_EQ(plugin.getParameter(kRecycle), 0.25f);
    EXPECT_FALSE(editor().editing);

    // The release sends the matching end-edit for the same parameter and gives up the capture.
    releaseAt(kRecycleX, kRecycleY);
    const auto ended = hostCalls(audioMasterEndEdit);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].index, kRecycle);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(editor().dragging);
}

TEST_F(MouseControl, PressOnNothingOnlyStoresThePointer) {
    pressAt(kEmptyX, kEmptyY);
    EXPECT_EQ(editor().savedCursor.x, kHostX + kEmptyX);
    EXPECT_FALSE(editor().dragging);
    EXPECT_FALSE(editor().resizing);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(test_host::calls().empty());
}

// Strict edges on a skin whose area has whole-pixel edges: p1 from (10, 20) to (40, 60).
struct EdgeCase {
    int x, y;
    bool hits;
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }

// The fixture skin is shown before MouseControl::SetUp opens the editor and clears the host's
// record; its area p1 spans x 10 to 40 and y 20 to 60.
class StrictEdges : public MouseControl, public ::testing::WithParamInterface<EdgeCase> {
protected:
    void SetUp() override {
        showSkin(plugin, fixtureSkin(fixtureRect("p1_knob") + fixtureRect("p1", 10, 20, 30, 40), 200, 100));
        MouseControl::SetUp();
    }
};

// Only points strictly inside the area hit: each edge value misses and the pixel one step inward
// hits.
TEST_P(StrictEdges, APointOnAnEdgeHitsNothing) {
    const EdgeCase c = GetParam();
    pressAt(c.x, c.y);
    EXPECT_EQ(editor().dragging, c.hits) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Area, StrictEdges,
                         ::testing::Values(EdgeCase{10, 30, false}, EdgeCase{11, 30, true}, EdgeCase{20, 20, false},
                                           EdgeCase{20, 21, true}, EdgeCase{40, 30, false}, EdgeCase{39, 30, true},
                                           EdgeCase{20, 60, false}, EdgeCase{20, 59, true}));

struct DragCase {
    bool ctrl, shift;
    // 0.5 is 180/360; ten pixels then add 10/2, 10/8, 10/32 or 10/64 three-hundred-sixtieths, so
    // the pixel divisor is 2 plain, 8 with Shift, 32 with Ctrl and 64 with both.
    double expected;  // after 10 pixels up from 0.5
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << (c.ctrl ? "Ctrl " : "") << (c.shift ? "Shift " : "") << "drag";
}

class DragKeys : public MouseControl, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragKeys, TenPixelsUpFromAHalf) {
    const DragCase c = GetParam();
    plugin.setParameter(kMix, 0.5f);
    pressAt(kMixX, kMixY);
    // Keys are set after the press, so the divisor is read when the move is handled.
    win32_stand_in::setKeyDown(VK_CONTROL, c.ctrl);
    win32_stand_in::setKeyDown(VK_SHIFT, c.shift);
    moveTo(kMixX, kMixY - 10);

    // The parameter holds the float of the double dragValue that the drag accumulates.
    EXPECT_EQ(plugin.getParameter(kMix), static_cast<float>(c.expected));
    EXPECT_EQ(editor().dragValue, c.expected);
    POINT pointer;
    GetCursorPos(&pointer);
    // After each move the pointer is put back where the press happened, so the next move measures
    // a fresh displacement.
    EXPECT_EQ(pointer.x, editor().savedCursor.x);
    EXPECT_EQ(pointer.y, editor().savedCursor.y);
    EXPECT_TRUE(editor().needsHostUpdate);
    EXPECT_TRUE(editor().needsRedraw);
    EXPECT_TRUE(editor().editing);
}

INSTANTIATE_TEST_SUITE_P(Divisors, DragKeys,
                         ::testing::Values(DragCase{false, false, 185.0 / 360.0},
                                           DragCase{false, true, 181.25 / 360.0},
                                           DragCase{true, false, 180.3125 / 360.0},
                                           DragCase{true, true, 180.15625 / 360.0}));

// 185/360 is about 0.514, which the display gives as 51.
TEST_F(MouseControl, DragDisplaysAsTheHostSeesIt) {
    plugin.setParameter(kMix, 0.5f);
    pressAt(kMixX, kMixY);
    moveTo(kMixX, kMixY - 10);
    char text[32];
    plugin.getParameterDisplay(kMix, text);
    EXPECT_STREQ(text, "51");
}

// 0.99 plus 5/360 passes 1, and dragValue is clamped rather than kept above 1, so moving 10 pixels
// down lands at once on 1 − 5/360 = 355/360.
TEST_F(MouseControl, DragClampsAtOneAndComesBackAtOnce) {
    plugin.setParameter(kMix, 0.99f);
    pressAt(kMixX, kMixY);
    moveTo(kMixX, kMixY - 10);
    EXPECT_EQ(plugin.getParameter(kMix), 1.0f);
    moveTo(kMixX, kMixY - 10);
    EXPECT_EQ(plugin.getParameter(kMix), 1.0f);
    moveTo(kMixX, kMixY + 10);
    EXPECT_EQ(plugin.getParameter(kMix), static_cast<float>(355.0 / 360.0));
}

// Automation moved the value to 0.7 mid-drag; even a move of zero pixels writes the drag's own
// value back, so 0.5 wins.
TEST_F(MouseControl, AMoveWithoutDisplacementStillSetsTheDragsValue) {
    plugin.setParameter(kMix, 0.5f);
    pressAt(kMixX, kMixY);
    plugin.setParameter(kMix, 0.7f);  // automation during the drag
    moveTo(kMixX, kMixY);
    EXPECT_EQ(plugin.getParameter(kMix), 0.5f);
}

// Each release counts one more display of the pointer, whether it ends nothing, a control drag or
// a resize; only the control drag sends an end-edit notice.
TEST_F(MouseControl, EveryReleaseShowsThePointerOnce) {
    const int start = win32_stand_in::cursorDisplayCount();
    releaseAt(kEmptyX, kEmptyY);
    EXPECT_EQ(win32_stand_in::cursorDisplayCount(), start + 1);
    pressAt(kMixX, kMixY);
    releaseAt(kMixX, kMixY);
    EXPECT_EQ(win32_stand_in::cursorDisplayCount(), start + 2);
    pressAt(390, 390);
    releaseAt(390, 390);
    EXPECT_EQ(win32_stand_in::cursorDisplayCount(), start + 3);
    EXPECT_EQ(hostCalls(audioMasterEndEdit).size(), 1u);
}

struct WheelCase {
    WORD keys;
    // A notch of 120 moves by 120/divisor three-hundred-sixtieths of the range.
    double divisor;
};

void PrintTo(const WheelCase& c, std::ostream* out) { *out << "key-state word " << c.keys; }

class WheelKeys : public MouseControl, public ::testing::WithParamInterface<WheelCase> {};

// From 180/360, divisor 8 gives 195/360. Key-state words 4, 8 and 12 alone give 32, 128 and 256;
// every other listed word, including 4 or 8 combined with another bit, falls back to 8.
TEST_P(WheelKeys, OneNotchFromAHalf) {
    const WheelCase c = GetParam();
    plugin.setParameter(kRecycle, 0.5f);
    // The wheel message carries screen coordinates, hence the host offset added to the client
    // point.
    send(WM_MOUSEWHEEL, MAKEWPARAM(c.keys, 120), MAKELPARAM(kHostX + kRecycleX, kHostY + kRecycleY));
    EXPECT_EQ(plugin.getParameter(kRecycle), static_cast<float>((120.0 / c.divisor + 180.0) / 360.0));
    EXPECT_EQ(editor().activeControl, kRecycle);
    EXPECT_TRUE(editor().editing);
    EXPECT_TRUE(editor().needsRedraw);
    EXPECT_TRUE(editor().needsHostUpdate);
    // No edit notices for the wheel; the tick tells the host.
    EXPECT_TRUE(test_host::calls().empty());
    // A timer tick with id 1 is what passes needsHostUpdate on as the single display update.
    send(WM_TIMER, 1);
    EXPECT_EQ(hostCalls(audioMasterUpdateDisplay).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    KeyStateWords, WheelKeys,
    ::testing::Values(WheelCase{0, 8}, WheelCase{1, 8}, WheelCase{3, 8}, WheelCase{4, 32}, WheelCase{5, 8},
                      WheelCase{6, 8}, WheelCase{7, 8}, WheelCase{8, 128}, WheelCase{9, 8}, WheelCase{10, 8},
                      WheelCase{11, 8}, WheelCase{12, 256}, WheelCase{13, 8}, WheelCase{0x20, 8}));

TEST_F(MouseControl, WheelValuesAsShownAndAtTheEnds) {
    const LPARAM overMix = MAKELPARAM(kHostX + kMixX, kHostY + kMixY);
    plugin.setParameter(kMix, 0.5f);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overMix);
    // 0.5416667 is 195/360, one plain notch. From 0.02, about 7.2/360, a notch down of 15/360
    // clamps at 0; from 0.98 a notch up clamps at 1.
    EXPECT_EQ(plugin.getParameter(kMix), 0.5416667f);
    plugin.setParameter(kMix, 0.02f);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), overMix);
    EXPECT_EQ(plugin.getParameter(kMix), 0.0f);
    plugin.setParameter(kMix, 0.98f);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overMix);
    EXPECT_EQ(plugin.getParameter(kMix), 1.0f);
    // Part of a notch gives part of a step.
    plugin.setParameter(kMix, 0.5f);
    // Half a notch, 60, gives half of 15/360: 187.5/360.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), overMix);
    EXPECT_EQ(plugin.getParameter(kMix), static_cast<float>(187.5 / 360.0));
}

TEST_F(MouseControl, WheelOverNothingTurnsTheControlLastUsed) {
    const LPARAM overNothing = MAKELPARAM(kHostX + kEmptyX, kHostY + kEmptyY);
    plugin.setParameter(kMix, 0.5f);
    // Before any control has been used, the fallback is Mix.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overNothing);  // before any use: Mix
    EXPECT_EQ(plugin.getParameter(kMix), 0.5416667f);

    plugin.setParameter(kRecycle, 0.5f);
    pressAt(kRecycleX, kRecycleY);
    releaseAt(kRecycleX, kRecycleY);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), overNothing);
    // After the press and release on Recycle, the wheel over nothing turns Recycle: 180/360 −
    // 15/360 = 165/360.
    EXPECT_EQ(plugin.getParameter(kRecycle), static_cast<float>(165.0 / 360.0));
    EXPECT_EQ(editor().activeControl, kRecycle);
}

TEST_F(MouseControl, WheelDuringADragOnlyReachesTheHostWindow) {
    plugin.setParameter(kRecycle, 0.5f);
    pressAt(kMixX, kMixY);
    const float mix = plugin.getParameter(kMix);
    // Cleared after the press so that only the wheel's own forwarding is counted.
    hostMessages().clear();
    // While a drag holds the capture, the wheel changes neither parameter nor the active control;
    // it is only passed on to the host's window.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(kHostX + kRecycleX, kHostY + kRecycleY));
    EXPECT_EQ(plugin.getParameter(kRecycle), 0.5f);
    EXPECT_EQ(plugin.getParameter(kMix), mix);
    EXPECT_EQ(editor().activeControl, kMix);
    ASSERT_EQ(hostMessages().size(), 1u);
    EXPECT_EQ(hostMessages()[0].message, static_cast<UINT>(WM_MOUSEWHEEL));
}

TEST_F(MouseControl, WheelFindsTheControlOnAMonitorLeftOfAndAboveThePrimary) {
    // The host's window on a screen at negative coordinates.
    HWND farHost = CreateWindowExW(0, L"TestHostFrame", L"", WS_OVERLAPPED | WS_VISIBLE, -1500, -900, 600, 600,
                                   nullptr, nullptr, nullptr, nullptr);
    test_host::reset();
    ASSERT_EQ(dispatch(effEditOpen, farHost), 1);
    plugin.setParameter(kRecycle, 0.5f);
    // MAKELPARAM keeps each coordinate as a 16-bit word, so the editor has to read them back as
    // signed to place the point at −1439, −635 over Recycle.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(-1500 + kRecycleX, -900 + kRecycleY));
    EXPECT_EQ(editor().activeControl, kRecycle);
    EXPECT_EQ(plugin.getParameter(kRecycle), 0.5416667f);
}

// The same through the platform's input: what a user's mouse makes of it.
TEST_F(MouseControl, UsersDragPutsThePointerBackAndEndsWithTheNotices) {
    const POINT origin = userPressesOnMix();
    win32_stand_in::moveMouse(origin.x + kMixX, origin.y + kMixY - 10);
    win32_stand_in::pumpMessages();
    // Ten pixels up with no keys: 185/360.
    EXPECT_EQ(plugin.getParameter(kMix), static_cast<float>(185.0 / 360.0));
    POINT pointer;
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer.y, origin.y + kMixY);
    // The pointer leaves the window while the capture holds it.
    win32_stand_in::moveMouse(origin.x + kMixX, origin.y + kMixY - 200);
    win32_stand_in::pumpMessages();
    EXPECT_EQ(plugin.getParameter(kMix), static_cast<float>(285.0 / 360.0));
    win32_stand_in::releaseLeftButton();
    win32_stand_in::pumpMessages();

    ASSERT_EQ(hostCalls(audioMasterBeginEdit).size(), 1u);
    ASSERT_EQ(hostCalls(audioMasterEndEdit).size(), 1u);
    EXPECT_EQ(hostCalls(audioMasterEndEdit)[0].index, kMix);
    EXPECT_EQ(GetCapture(), nullptr);
    // Hidden during the drag; the class's arrow is back at the next move.
    EXPECT_EQ(win32_stand_in::currentCursor(), nullptr);
    win32_stand_in::moveMouse(origin.x + kMixX + 1, origin.y + kMixY);
    win32_stand_in::pumpMessages();
    EXPECT_EQ(win32_stand_in::currentCursor(), LoadCursorA(nullptr, IDC_ARROW));

    // The next tick draws the turned knob.
    const auto before = win32_stand_in::screenPixels(window);
    win32_stand_in::advanceClock(34);
    const auto after = win32_stand_in::screenPixels(window);
    int changed = 0;
    for (int y = 92; y < 158; ++y) {
        for (int x = 28; x < 94; ++x) {
            const size_t at = (static_cast<size_t>(y) * after.width + x) * 4;
            changed += before.pixels[at + 1] != after.pixels[at + 1];
        }
    }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(hostCalls(audioMasterUpdateDisplay).size(), 1u);
}

// A global, because the counting procedure below is a plain function installed in the window.
int movesSeen = 0;

LRESULT CALLBACK countingMoves(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) ++movesSeen;
    // Counts, then hands every message to the editor's own procedure, so the editor behaves
    // exactly as before.
    return Editor::windowProc(window, message, wParam, lParam);
}

// The stand-in, as Wine, reports every SetCursorPos as a move, also to where
// the pointer already is: a drag held still must let the queue run dry.
TEST_F(MouseControl, UsersDragHeldStillGetsNoMoreMoves) {
    const POINT origin = userPressesOnMix();
    // Installed after the press, so only moves during the held drag are counted.
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(countingMoves));
    movesSeen = 0;
    win32_stand_in::moveMouse(origin.x + kMixX, origin.y + kMixY - 5);
    ASSERT_NO_THROW(win32_stand_in::pumpMessages());
    // The user's move, then the one that putting the pointer back reports.
    EXPECT_EQ(movesSeen, 2);
    // Five pixels up: 182.5/360.
    EXPECT_EQ(plugin.getParameter(kMix), static_cast<float>(182.5 / 360.0));
    // Half a second of clock brings no more moves, so putting the pointer back where it already is
    // must not produce another move.
    win32_stand_in::advanceClock(500);
    EXPECT_EQ(movesSeen, 2);
    win32_stand_in::releaseLeftButton();
    win32_stand_in::pumpMessages();
    EXPECT_EQ(hostCalls(audioMasterEndEdit).size(), 1u);
}

TEST_F(MouseControl, UsersDoubleClickStartsOneDrag) {
    const POINT origin = win32_stand_in::screenOrigin(window);
    win32_stand_in::moveMouse(origin.x + kMixX, origin.y + kMixY);
    win32_stand_in::pumpMessages();
    const int shown = win32_stand_in::cursorDisplayCount();
    for (int click = 0; click < 2; ++click) {
        win32_stand_in::pressLeftButton();
        win32_stand_in::pumpMessages();
        // Only the first click starts a drag; the second, 50 ms later, starts none, so there is
        // one begin and one end notice.
        EXPECT_EQ(editor().dragging, click == 0) << "click " << click;
        win32_stand_in::releaseLeftButton();
        win32_stand_in::pumpMessages();
        win32_stand_in::advanceClock(50);
    }
    EXPECT_EQ(hostCalls(audioMasterBeginEdit).size(), 1u);
    EXPECT_EQ(hostCalls(audioMasterEndEdit).size(), 1u);
    // Two releases, two displays of the pointer.
    EXPECT_EQ(win32_stand_in::cursorDisplayCount(), shown + 2);
}

TEST_F(MouseControl, UsersWheelOverTheEditorAlsoReachesTheHost) {
    const POINT origin = win32_stand_in::screenOrigin(window);
    plugin.setParameter(kRecycle, 0.5f);
    win32_stand_in::moveMouse(origin.x + kRecycleX, origin.y + kRecycleY);
    win32_stand_in::setKeyDown(VK_SHIFT, true);
    hostMessages().clear();
    win32_stand_in::turnWheel(120);
    win32_stand_in::pumpMessages();
    // Shift makes the divisor 32, so one notch adds 3.75/360 to 180/360, and the wheel is still
    // passed once to the host.
    EXPECT_EQ(plugin.getParameter(kRecycle), static_cast<float>((120.0 / 32.0 + 180.0) / 360.0));
    int wheels = 0;
    for (const HostMessage& m : hostMessages()) wheels += m.message == WM_MOUSEWHEEL;
    EXPECT_EQ(wheels, 1);
}

}  // namespace
#endif
