// What outlives what: an editor window after its editor, the window class
// after the library's code, and a rendering that can't be made.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <cstddef>
#include <memory>

#include "editor_window_fixture.h"
#include "window_class.h"

// The array-allocation hook of the test program (sample_rate_test.cpp).
namespace allocation {
// The hook's counters. This file sets them so that one large array allocation fails.
extern int failAfter;
extern std::size_t failFrom;
}  // namespace allocation

namespace {

// Each test starts from a cleared window system, with a host frame class registered and a visible
// 900 × 700 host window to parent the editors.
class Lifetime : public ::testing::Test {
protected:
    Lifetime() {
        win32_stand_in::reset();
        WNDCLASSW hostClass = {};
        hostClass.lpfnWndProc = hostWindowProc;
        hostClass.lpszClassName = L"TestHostFrame";
        RegisterClassW(&hostClass);
        host = CreateWindowExW(0, L"TestHostFrame", L"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                               nullptr, nullptr, nullptr);
    }
    ~Lifetime() override { win32_stand_in::reset(); }

    // Opens the editor through the dispatcher, as a host would, and returns the window it made.
    static HWND open(VeloscaProbe& plugin, HWND parent) {
        plugin.getAeffect()->dispatcher(plugin.getAeffect(), effEditOpen, 0, 0, parent, 0.0f);
        return plugin.guiEditor->windowHandle;
    }

    HWND host = nullptr;
};

TEST_F(Lifetime, AWindowOutlivingItsEditorCarriesNoneAndKeepsQuiet) {
    auto plugin = std::make_unique<VeloscaProbe>();
    HWND first = open(*plugin, host);
    HWND second = open(*plugin, host);  // a host that opens twice without closing
    win32_stand_in::pumpMessages();
    // Destroying the plug-in frees its editor while both of its windows live on.
    plugin.reset();

    // A zero user-data slot is how a window shows it has no editor. Both windows must be cleared,
    // not just the latest one.
    EXPECT_EQ(GetWindowLongA(first, GWL_USERDATA), 0);
    EXPECT_EQ(GetWindowLongA(second, GWL_USERDATA), 0);
    // Every kind of message still arrives; none may reach the freed editor.
    test_host::reset();
    // The clock moves on, so a timer still armed on either window would be due during the pumps
    // below.
    win32_stand_in::advanceClock(100);
    for (HWND window : {first, second}) {
        SendMessageA(window, WM_SIZE, 0, MAKELPARAM(300, 300));
        InvalidateRect(window, nullptr, FALSE);
        win32_stand_in::pumpMessages();
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(61, 125));
        SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(61, 100));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(61, 100));
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(61, 125));
    }
    // No host calls means that none of these messages reached editor code that talks to the host.
    EXPECT_TRUE(test_host::calls().empty());
    EXPECT_TRUE(DestroyWindow(host));
    // Destroying the host frame takes both orphaned child windows with it.
    EXPECT_EQ(win32_stand_in::liveWindowCount(), 0u);
}

TEST_F(Lifetime, AnEditorKeepsItsWindowWhenAnotherEditorGoes) {
    VeloscaProbe kept;
    auto gone = std::make_unique<VeloscaProbe>();
    HWND keptWindow = open(kept, host);
    open(*gone, host);
    // Freeing the second plug-in must clear only its own window's slot.
    gone.reset();
    EXPECT_EQ(GetWindowLongA(keptWindow, GWL_USERDATA), reinterpret_cast<LONG_PTR>(kept.guiEditor));
}

TEST_F(Lifetime, UnloadDestroysTheWindowsLeftAndRemovesTheClass) {
    VeloscaProbe plugin;
    HWND window = open(plugin, host);
    plugin.getAeffect()->dispatcher(plugin.getAeffect(), effEditClose, 0, 0, nullptr, 0.0f);
    WNDCLASSW registered;
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"VeloscaClass", &registered));  // the window held it

    // releaseWindowClass destroys the windows of the class that are still open, leaves the host's
    // window, and unregisters the class.
    releaseWindowClass();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindow(host));
    EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), L"VeloscaClass", &registered));
    // The next load registers its own procedure and opens as usual.
    HWND next = open(plugin, host);
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"VeloscaClass", &registered));
    EXPECT_EQ(registered.lpfnWndProc, &Editor::windowProc);
    // The reopened window gets its timer again, exactly once.
    EXPECT_EQ(win32_stand_in::timers(next).size(), 1u);
}

// Reuses the EditorWindow fixture's plug-in, opened editor and message helpers under its own name.
class RenderFailure : public EditorWindow {};

TEST_F(RenderFailure, AWidthWhosePixelsDontFitKeepsTheLastRenderingAndAsksForItsSize) {
    HWND window = openEditor();
    send(WM_SIZE, 0, MAKELPARAM(250, 250));
    test_host::reset();
    const HBITMAP last = editor().bitmapHandle;
    const size_t bitmaps = win32_stand_in::liveBitmapCount();
    win32_stand_in::clearBlits();

    // 65535 × 65535 pixels at 4 bytes each can't be made. WM_SIZE then answers 0 and keeps the 250
    // × 250 bitmap rather than leaving the window blank.
    EXPECT_EQ(send(WM_SIZE, 0, MAKELPARAM(65535, 65535)), 0);
    EXPECT_EQ(editor().bitmapHandle, last);
    EXPECT_EQ(editor().skinBitmap.width(), 250);
    EXPECT_EQ(win32_stand_in::liveBitmapCount(), bitmaps);
    // Still on screen, and the host is asked to give the window back its size.
    const auto blits = win32_stand_in::blits();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].source, last);
    const auto asked = hostCalls(audioMasterSizeWindow);
    ASSERT_EQ(asked.size(), 1u);
    // The host is asked to set the window back to the 250 × 250 size that was last rendered.
    EXPECT_EQ(asked[0].index, 250);
    EXPECT_EQ(asked[0].value, 250);

    // A tick after that renders at the size that works.
    editor().needsRedraw = true;
    // With needsRedraw set, the tick renders again at the size the bitmap kept.
    send(WM_TIMER, 1);
    EXPECT_NE(editor().bitmapHandle, last);
    EXPECT_EQ(editor().skinBitmap.width(), 250);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(RenderFailure, ATickWithoutMemoryForThePixelsShowsTheLastRenderingAndTriesAgain) {
    HWND window = openEditor();
    send(WM_TIMER, 1);
    const HBITMAP last = editor().bitmapHandle;
    // The parameter change and needsHostUpdate make the tick's host update due, apart from the
    // rendering.
    plugin.setParameter(kMix, 0.9f);
    test_host::reset();
    editor().needsHostUpdate = true;

    // Sets the hook so that the array for a 400 × 400 image at 4 bytes a pixel fails on the first
    // try. failAfter goes back to −1 right after the tick.
    allocation::failFrom = 400 * 400 * 4;
    allocation::failAfter = 0;
    EXPECT_EQ(send(WM_TIMER, 1), 0);
    allocation::failAfter = -1;
    EXPECT_EQ(editor().bitmapHandle, last);
    EXPECT_EQ(editor().skinBitmap.width(), 400);
    // needsRedraw stays set so the next tick tries again, and no region is invalidated for a
    // rendering that never happened.
    EXPECT_TRUE(editor().needsRedraw);
    EXPECT_FALSE(win32_stand_in::updateRect(window).has_value());
    EXPECT_EQ(hostCalls(audioMasterUpdateDisplay).size(), 1u);  // the value did change

    // With allocation working again, this tick renders a new bitmap and clears the flag.
    send(WM_TIMER, 1);
    EXPECT_NE(editor().bitmapHandle, last);
    EXPECT_FALSE(editor().needsRedraw);
}

}  // namespace
#endif
