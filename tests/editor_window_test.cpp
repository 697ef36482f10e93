// The editor window on the stand-in: class, opening and closing, the timer,
// painting, the tick and resizing.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <cstring>
#include <ostream>

#include "editor_window_fixture.h"

namespace {

// True when the GDI bitmap still exists and each of its rows matches the top-left of the window's
// screen pixels, four bytes per pixel; a deleted handle or a bitmap larger than the window gives
// false.
bool showsBitmap(HWND window, HBITMAP handle) {
    const auto bitmap = win32_stand_in::bitmap(handle);
    const win32_stand_in::Surface screen = win32_stand_in::screenPixels(window);
    if (!bitmap || bitmap->width > screen.width || bitmap->height > screen.height) return false;
    for (int y = 0; y < bitmap->height; ++y) {
        // Screen rows are screen.width * 4 bytes apart, bitmap rows bitmap->width * 4, so the two
        // strides differ whenever the sizes do.
        const uint8_t* row = screen.pixels.data() + static_cast<size_t>(y) * screen.width * 4;
        if (std::memcmp(row, bitmap->bits.data() + static_cast<size_t>(y) * bitmap->width * 4, bitmap->width * 4)) {
            return false;
        }
    }
    return true;
}

TEST_F(EditorWindow, OpenRegistersTheClassAndShowsAChildAtTheSkinsSize) {
    HWND window = openEditor();
    ASSERT_NE(window, nullptr);

    WNDCLASSW registered = {};
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"VeloscaClass", &registered));
    // CS_DBLCLKS is the only style bit; no extra class or window bytes, no icon, the arrow cursor
    // and no background brush.
    EXPECT_EQ(registered.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(registered.lpfnWndProc, &Editor::windowProc);
    EXPECT_EQ(registered.cbClsExtra, 0);
    EXPECT_EQ(registered.cbWndExtra, 0);
    EXPECT_EQ(registered.hInstance, GetModuleHandleW(nullptr));  // registered without a module
    EXPECT_EQ(registered.hIcon, nullptr);
    EXPECT_EQ(registered.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(registered.hbrBackground, nullptr);

    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 400);
    // The child's screen origin equals the host's, 300 by 200.
    EXPECT_EQ(win32_stand_in::screenOrigin(window).x, kHostX);
    EXPECT_EQ(win32_stand_in::screenOrigin(window).y, kHostY);
    EXPECT_TRUE(win32_stand_in::isVisible(window));
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&editor()));
    const auto timers = win32_stand_in::timers(window);
    ASSERT_EQ(timers.size(), 1u);
    // One timer, id 1, firing every 34 ms.
    EXPECT_EQ(timers[0].id, 1u);
    EXPECT_EQ(timers[0].period, 34u);

    // The window is the editor's own: the base class never hears of it.
    EXPECT_FALSE(editor().isOpen());
    // Creation's own size message found no editor: nothing rendered, nothing asked.
    EXPECT_TRUE(hostCalls(audioMasterSizeWindow).empty());
    // The first paint shows the first rendering, made at construction.
    EXPECT_TRUE(showsBitmap(window, editor().bitmapHandle));
}

TEST_F(EditorWindow, FirstTickDrawsTheKnobsAtTheirDefaults) {
    HWND window = openEditor();
    const HBITMAP first = editor().bitmapHandle;
    ASSERT_TRUE(editor().needsRedraw);  // the defaults turned the knobs
    // 33 ms is one short of the period, so no tick yet and the bitmap is unchanged; one more
    // millisecond fires it.
    win32_stand_in::advanceClock(33);
    EXPECT_EQ(editor().bitmapHandle, first);
    win32_stand_in::advanceClock(1);

    EXPECT_NE(editor().bitmapHandle, first);
    // The tick's new bitmap replaces the old, which is deleted rather than kept.
    EXPECT_FALSE(win32_stand_in::bitmap(first).has_value());
    EXPECT_FALSE(editor().needsRedraw);
    EXPECT_EQ(editor().skinBitmap.width(), 400);
    EXPECT_TRUE(showsBitmap(window, editor().bitmapHandle));
    EXPECT_FALSE(win32_stand_in::updateRect(window).has_value());
    // No update-display call, since needsHostUpdate was never set.
    EXPECT_TRUE(hostCalls(audioMasterUpdateDisplay).empty());
}

// Every WM_TIMER is a tick, whatever its id.
class TickIds : public EditorWindow, public ::testing::WithParamInterface<WPARAM> {};

TEST_P(TickIds, RendersPaintsAndTellsTheHostOnce) {
    HWND window = openEditor();
    const HBITMAP before = editor().bitmapHandle;
    // Set by hand so that one tick must clear both marks and send exactly one update-display
    // request.
    editor().needsHostUpdate = true;
    // Only blits made by the tick itself are counted.
    win32_stand_in::clearBlits();

    EXPECT_EQ(send(WM_TIMER, GetParam()), 0);
    EXPECT_NE(editor().bitmapHandle, before);
    EXPECT_FALSE(editor().needsRedraw);
    EXPECT_FALSE(editor().needsHostUpdate);
    EXPECT_EQ(hostCalls(audioMasterUpdateDisplay).size(), 1u);
    const auto blits = win32_stand_in::blits();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].source, editor().bitmapHandle);
    EXPECT_TRUE(showsBitmap(window, editor().bitmapHandle));
    // The tick's own paint cycle leaves nothing to repaint.
    EXPECT_FALSE(win32_stand_in::updateRect(window).has_value());
}

// Id 1 is the editor's own timer; 0, 2 and an arbitrary value show the id is never checked.
INSTANTIATE_TEST_SUITE_P(Ids, TickIds, ::testing::Values(1u, 0u, 2u, 0xBEEFu));

TEST_F(EditorWindow, TickWithTheMarkClearDoesNothingEvenWithAHostUpdateWaiting) {
    openEditor();
    // After this first tick needsRedraw is clear, so the next tick finds nothing to draw.
    send(WM_TIMER, 1);  // consumes the defaults' mark
    test_host::reset();
    win32_stand_in::clearBlits();
    const HBITMAP before = editor().bitmapHandle;
    editor().needsHostUpdate = true;

    // With needsRedraw clear the tick renders nothing, blits nothing and sends nothing, so the
    // waiting host update stays set.
    EXPECT_EQ(send(WM_TIMER, 1), 0);
    EXPECT_EQ(editor().bitmapHandle, before);
    EXPECT_TRUE(win32_stand_in::blits().empty());
    EXPECT_TRUE(test_host::calls().empty());
    EXPECT_TRUE(editor().needsHostUpdate);

    // The next knob turn brings it out.
    plugin.setParameter(kMix, 0.9f);
    // The parameter change set needsRedraw, so this tick renders and also sends the host update
    // that was waiting.
    send(WM_TIMER, 1);
    EXPECT_EQ(hostCalls(audioMasterUpdateDisplay).size(), 1u);
}

TEST_F(EditorWindow, EraseReturnsOneWithOrWithoutAnEditor) {
    openEditor();
    EXPECT_EQ(send(WM_ERASEBKGND), 1);
    // A window of the class created outside effEditOpen carries no editor; erase still answers 1.
    HWND bare = CreateWindowExW(0, L"VeloscaClass", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, host, nullptr,
                                nullptr, nullptr);
    EXPECT_EQ(SendMessageA(bare, WM_ERASEBKGND, 0, 0), 1);
}

struct SizeCase {
    // width and height go into the size message; expected is the side of the square skin that must
    // result.
    int width, height, expected;
};

// Lets gtest name a failing case by its size instead of its bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.width << " x " << c.height; }

class SizeMessages : public EditorWindow, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeMessages, SquareAtLeast100FollowingTheWidth) {
    HWND window = openEditor();
    win32_stand_in::clearBlits();
    const SizeCase c = GetParam();

    // The skin's side is the width, raised to at least 100: 60 x 60 gives 100, 99 x 500 gives 100
    // whatever the height, 300 x 200 gives 300.
    EXPECT_EQ(send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height)), 0);
    EXPECT_EQ(editor().skinBitmap.width(), c.expected);
    EXPECT_EQ(editor().skinBitmap.height(), c.expected);
    const auto gdi = win32_stand_in::bitmap(editor().bitmapHandle);
    ASSERT_TRUE(gdi.has_value());
    EXPECT_EQ(gdi->width, c.expected);
    EXPECT_EQ(gdi->height, c.expected);
    // On screen at once, without a paint message.
    const auto blits = win32_stand_in::blits();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].window, window);
    EXPECT_EQ(blits[0].width, c.expected);
    EXPECT_EQ(blits[0].height, c.expected);
    const auto asked = hostCalls(audioMasterSizeWindow);
    ASSERT_EQ(asked.size(), 1u);
    // The host is asked for the new side in both index and value.
    EXPECT_EQ(asked[0].index, c.expected);
    EXPECT_EQ(asked[0].value, c.expected);
    ERect* rect = nullptr;
    // effEditGetRect fills the pointer with the editor's rectangle and returns 1; it reports the
    // new side.
    ASSERT_EQ(dispatch(effEditGetRect, &rect), 1);
    EXPECT_EQ(rect->right, c.expected);
    EXPECT_EQ(rect->bottom, c.expected);
    // Every device context taken for the blit has been released.
    EXPECT_EQ(win32_stand_in::liveDcCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeMessages,
                         ::testing::Values(SizeCase{60, 60, 100}, SizeCase{100, 100, 100}, SizeCase{99, 500, 100},
                                           SizeCase{300, 200, 300}, SizeCase{250, 250, 250}));

TEST_F(EditorWindow, EqualSizesRenderAndAskTwice) {
    openEditor();
    // The second, equal size is not compared with the first: it renders a new bitmap and asks the
    // host again, while the old bitmap is freed, leaving one live.
    send(WM_SIZE, 0, MAKELPARAM(300, 300));
    const HBITMAP first = editor().bitmapHandle;
    send(WM_SIZE, 0, MAKELPARAM(300, 300));
    EXPECT_NE(editor().bitmapHandle, first);
    EXPECT_EQ(hostCalls(audioMasterSizeWindow).size(), 2u);
    EXPECT_EQ(win32_stand_in::liveBitmapCount(), 1u);
}

TEST_F(EditorWindow, PaintCopiesTheLastRenderingWithoutRendering) {
    HWND window = openEditor();
    send(WM_TIMER, 1);
    const HBITMAP shown = editor().bitmapHandle;
    // A knob turns, but the timer hasn't drawn it yet.
    plugin.setParameter(kMix, 1.0f);
    // The paint this invalidation causes copies the bitmap of the last tick unchanged; the new
    // knob value waits for the next tick.
    InvalidateRect(window, nullptr, FALSE);
    win32_stand_in::pumpMessages();
    EXPECT_EQ(editor().bitmapHandle, shown);
    EXPECT_TRUE(showsBitmap(window, shown));
    EXPECT_FALSE(win32_stand_in::updateRect(window).has_value());

    // A posted paint with nothing marked copies nothing new and renders nothing.
    win32_stand_in::clearBlits();
    // A paint with nothing invalid renders nothing and leaves no device context open.
    EXPECT_EQ(send(WM_PAINT), 0);
    EXPECT_EQ(editor().bitmapHandle, shown);
    EXPECT_EQ(win32_stand_in::liveDcCount(), 0u);
}

TEST_F(EditorWindow, MessagesBeforeTheEditorIsStoredFindNone) {
    openEditor();
    // A window of the class that carries no editor, as during creation.
    HWND bare = CreateWindowExW(0, L"VeloscaClass", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, host, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    test_host::reset();
    const HBITMAP before = editor().bitmapHandle;
    win32_stand_in::clearBlits();

    EXPECT_EQ(SendMessageA(bare, WM_SIZE, 0, MAKELPARAM(300, 300)), 0);
    EXPECT_EQ(SendMessageA(bare, WM_TIMER, 1, 0), 0);
    InvalidateRect(bare, nullptr, FALSE);
    EXPECT_EQ(SendMessageA(bare, WM_PAINT, 0, 0), 0);  // the default procedure validates
    EXPECT_FALSE(win32_stand_in::updateRect(bare).has_value());
    SendMessageA(bare, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    SendMessageA(bare, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 10));
    SendMessageA(bare, WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
    // Wheel positions come in screen coordinates, so this one lies inside the bare window.
    SendMessageA(bare, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(kHostX + 30, kHostY + 30));

    EXPECT_EQ(editor().bitmapHandle, before);
    EXPECT_TRUE(win32_stand_in::blits().empty());
    EXPECT_TRUE(test_host::calls().empty());
    // A count of 0 means the cursor was never hidden, and no capture was taken: the press and drag
    // reached no knob.
    EXPECT_EQ(win32_stand_in::cursorDisplayCount(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(plugin.getParameter(kMix), kParameterDefaults[kMix]);
}

TEST_F(EditorWindow, TimerFailureShowsTheBoxAndTheWindowStillOpens) {
    // Every SetTimer call fails from here on, so the editor's open must report it and carry on.
    win32_stand_in::setTimerFails(true);
    HWND window = openEditor();
    ASSERT_NE(window, nullptr);
    const auto boxes = win32_stand_in::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, window);
    EXPECT_EQ(boxes[0].text, "Could not SetTimer()!");
    EXPECT_EQ(boxes[0].caption, "Error");
    // 0x30 is MB_ICONEXCLAMATION with the OK button, the value 0.
    EXPECT_EQ(boxes[0].type, 0x30u);
    EXPECT_TRUE(win32_stand_in::isVisible(window));
    EXPECT_TRUE(win32_stand_in::timers(window).empty());

    // The marks wait; size messages still render.
    win32_stand_in::advanceClock(200);
    EXPECT_TRUE(editor().needsRedraw);
    send(WM_SIZE, 0, MAKELPARAM(200, 200));
    EXPECT_EQ(editor().skinBitmap.width(), 200);
}

TEST_F(EditorWindow, AfterCloseTheWindowLivesOnUntilTheHostDestroysIt) {
    HWND window = openEditor();
    // Closing while the window exists leaves the class registered, the handle kept and the timer
    // running: the next 34 ms still render and show a new bitmap.
    dispatch(effEditClose);
    WNDCLASSW registered;
    // Its removal is refused while the window exists.
    EXPECT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"VeloscaClass", &registered));
    EXPECT_EQ(editor().windowHandle, window);

    const HBITMAP before = editor().bitmapHandle;
    win32_stand_in::advanceClock(34);
    EXPECT_NE(editor().bitmapHandle, before);
    EXPECT_TRUE(showsBitmap(window, editor().bitmapHandle));

    // The host's destruction takes the child; only then does a second close remove the class.
    DestroyWindow(host);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(win32_stand_in::liveWindowCount(), 0u);
    dispatch(effEditClose);
    EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), L"VeloscaClass", &registered));
}

TEST_F(EditorWindow, ReopensAtTheLastSize) {
    openEditor();
    send(WM_SIZE, 0, MAKELPARAM(250, 250));
    // The editor outlives both the close and the host window, and keeps the 250 side.
    dispatch(effEditClose);
    DestroyWindow(host);

    host = CreateWindowExW(0, L"TestHostFrame", L"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 600, nullptr, nullptr,
                           nullptr, nullptr);
    // A new host at another origin; the reopened child takes the last side, 250, gets its single
    // timer again and is painted at once.
    HWND window = openEditor();
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 250);
    EXPECT_EQ(client.bottom, 250);
    EXPECT_EQ(win32_stand_in::timers(window).size(), 1u);
    EXPECT_TRUE(showsBitmap(window, editor().bitmapHandle));
}

TEST_F(EditorWindow, AHostAnsweringTheSizeRequestResizesWithoutALoop) {
    HWND window = openEditor();
    // The host sets the child's size; the size message asks it for that size again.
    SetWindowPos(window, nullptr, 0, 0, 320, 320, SWP_NOMOVE);
    EXPECT_EQ(editor().skinBitmap.width(), 320);
    // The host's answer repeats the same size, which brings no size message, so the request is
    // made once and no loop starts.
    SetWindowPos(window, nullptr, 0, 0, 320, 320, SWP_NOMOVE);  // no change, no size message
    EXPECT_EQ(hostCalls(audioMasterSizeWindow).size(), 1u);
    EXPECT_TRUE(showsBitmap(window, editor().bitmapHandle));
}

}  // namespace
#endif
