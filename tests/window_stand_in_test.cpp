// The Linux stand-in's windows behave as Win32's do where the editor relies on it.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <vector>

#include "win32_stand_in.h"

namespace {

// One message exactly as recordingProc received it; seen keeps these in arrival order.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> seen;

// Logs every message. WM_PAINT is answered with a BeginPaint/EndPaint pair; everything else goes
// on to the default procedure, which is how the wheel reaches the parent in
// DefaultHandlingPassesTheWheelToTheParent.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({window, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowStandIn : public ::testing::Test {
protected:
    // Every test starts with two classes, a visible 400 by 300 top window at screen (100,50) and a
    // 100 by 80 child at (10,20) inside it. Creation messages are pumped and then forgotten, so
    // each test sees only its own.
    void SetUp() override {
        win32_stand_in::reset();
        seen.clear();
        for (const wchar_t* name : {L"Plain", L"Clicks"}) {
            WNDCLASSW c = {};
            c.lpfnWndProc = recordingProc;
            c.lpszClassName = name;
            // Only the class whose name starts with C, "Clicks", gets CS_DBLCLKS.
            c.style = name[0] == L'C' ? CS_DBLCLKS : 0;
            ASSERT_TRUE(RegisterClassW(&c));
        }
        top = CreateWindowExW(0, L"Plain", L"", WS_VISIBLE, 100, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
        child = CreateWindowExW(0, L"Clicks", L"", WS_CHILD | WS_VISIBLE, 10, 20, 100, 80, top, nullptr, nullptr,
                                nullptr);
        win32_stand_in::pumpMessages();
        seen.clear();
    }
    void TearDown() override { win32_stand_in::reset(); }

    std::vector<UINT> messagesOf(HWND window) const {
        std::vector<UINT> found;
        for (const Seen& s : seen) {
            if (s.window == window) found.push_back(s.message);
        }
        return found;
    }

    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(WindowStandIn, ClassesAndCreation) {
    WNDCLASSW again = {};
    again.lpfnWndProc = recordingProc;
    again.lpszClassName = L"Plain";
    // Registering a name twice fails, and a class cannot be unregistered while one of its windows
    // is alive.
    EXPECT_FALSE(RegisterClassW(&again));
    EXPECT_FALSE(UnregisterClassW(L"Clicks", nullptr));  // a window of it exists
    WNDCLASSW found;
    // A null module handle finds no class; the module's own handle does.
    EXPECT_FALSE(GetClassInfoW(nullptr, L"Plain", &found));  // no system class
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"Plain", &found));
    EXPECT_EQ(found.lpfnWndProc, &recordingProc);
    EXPECT_FALSE(CreateWindowExW(0, L"Nobody", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));

    HWND made = CreateWindowExW(0, L"Plain", L"", WS_CHILD, 0, 0, 30, 40, top, nullptr, nullptr, nullptr);
    // Sent before CreateWindowExW returned, in this order.
    EXPECT_EQ(messagesOf(made), (std::vector<UINT>{WM_CREATE, WM_SIZE}));
    // The last message, WM_SIZE, carries the 30 by 40 client size packed with MAKELPARAM.
    EXPECT_EQ(seen.back().lParam, MAKELPARAM(30, 40));
    // The child's screen origin is the top window's (100,50) plus its own (10,20), which is
    // (110,70).
    EXPECT_EQ(win32_stand_in::screenOrigin(child).x, 110);
    EXPECT_EQ(win32_stand_in::screenOrigin(child).y, 70);
}

TEST_F(WindowStandIn, DestroyingAParentTakesItsChildrenAndTheirTimers) {
    ASSERT_TRUE(SetTimer(child, 7, 34, nullptr));
    EXPECT_TRUE(DestroyWindow(top));
    // seen holds exactly two messages: WM_DESTROY to the top window, then one to the child. Once
    // both are gone, "Clicks" can be unregistered and a second destroy of the top window fails.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].window, top);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(seen[1].window, child);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(win32_stand_in::liveWindowCount(), 0u);
    EXPECT_TRUE(UnregisterClassW(L"Clicks", nullptr));
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowStandIn, SizeMessagesOnlyForANewSize) {
    // Passing the size the child already has sends nothing. 120 by 90 sends one WM_SIZE with the
    // new size, and SWP_NOMOVE ignores the 5,5 given, so the origin stays at x 110.
    SetWindowPos(child, nullptr, 5, 5, 100, 80, SWP_NOMOVE);
    EXPECT_TRUE(seen.empty());
    SetWindowPos(child, nullptr, 5, 5, 120, 90, SWP_NOMOVE);
    ASSERT_EQ(messagesOf(child), (std::vector<UINT>{WM_SIZE}));
    EXPECT_EQ(seen[0].lParam, MAKELPARAM(120, 90));
    EXPECT_EQ(win32_stand_in::screenOrigin(child).x, 110);  // not moved
}

TEST_F(WindowStandIn, TimersTickOnTheTestClock) {
    // The timer fires every 34 ms. After 33 ms nothing has fired; 35 more takes the clock to 68,
    // giving two ticks, each with the timer id 1 in wParam.
    ASSERT_EQ(SetTimer(child, 1, 34, nullptr), 1u);
    win32_stand_in::advanceClock(33);
    EXPECT_TRUE(seen.empty());
    win32_stand_in::advanceClock(35);
    EXPECT_EQ(messagesOf(child), (std::vector<UINT>{WM_TIMER, WM_TIMER}));
    EXPECT_EQ(seen[0].wParam, 1u);
    EXPECT_TRUE(KillTimer(child, 1));
    // A timer can be killed only once. With setTimerFails set, SetTimer returns 0.
    EXPECT_FALSE(KillTimer(child, 1));
    win32_stand_in::setTimerFails(true);
    EXPECT_EQ(SetTimer(child, 1, 34, nullptr), 0u);
}

TEST_F(WindowStandIn, PaintingCoversWhatWasMarked) {
    std::vector<uint8_t> red(4 * 4 * 4, 0);
    // Bitmap bytes go B, G, R, A, so setting byte 2 of each pixel makes all 16 pixels red, with
    // alpha left at 0.
    for (size_t i = 2; i < red.size(); i += 4) red[i] = 255;
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, red.data());
    // Right and bottom are exclusive, so this marks only pixels (1,1) and (2,1). The full 4 by 4
    // BitBlt lands only there, which leaves (0,1) and (1,2) at 0.
    RECT part = {1, 1, 3, 2};
    InvalidateRect(child, &part, FALSE);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(child, &paint);
    // BeginPaint takes the marked area, leaving the window with no update rectangle.
    EXPECT_FALSE(win32_stand_in::updateRect(child).has_value());
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ kept = SelectObject(memory, bitmap);
    // A bitmap cannot be deleted while selected into a DC; once selected out again, DeleteObject
    // succeeds.
    EXPECT_FALSE(DeleteObject(bitmap));  // selected
    BitBlt(dc, 0, 0, 4, 4, memory, 0, 0, SRCCOPY);
    SelectObject(memory, kept);
    DeleteDC(memory);
    EndPaint(child, &paint);
    EXPECT_EQ(win32_stand_in::liveDcCount(), 0u);

    const auto screen = win32_stand_in::screenPixels(child);
    // Screen pixels are 4 bytes each with red at offset 2, in rows screen.width pixels long.
    auto redAt = [&](int x, int y) { return screen.pixels[(static_cast<size_t>(y) * screen.width + x) * 4 + 2]; };
    EXPECT_EQ(redAt(1, 1), 255);
    EXPECT_EQ(redAt(2, 1), 255);
    EXPECT_EQ(redAt(0, 1), 0);
    EXPECT_EQ(redAt(1, 2), 0);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(WindowStandIn, MouseInputGoesUnderThePointerOrToTheCapture) {
    // Screen (115,75) minus the child's origin (110,70) is client (5,5).
    win32_stand_in::moveMouse(115, 75);  // child's client (5, 5)
    win32_stand_in::pressLeftButton();
    win32_stand_in::pumpMessages();
    // The pointer's shape is chosen before each move while nothing holds the capture.
    EXPECT_EQ(messagesOf(child), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN}));
    EXPECT_EQ(seen.back().lParam, MAKELPARAM(5, 5));

    SetCapture(child);
    seen.clear();
    // With the capture held, the move goes only to the child, without WM_SETCURSOR. Its client
    // coordinates go negative: 50−110 = −60 and 40−70 = −30. LOWORD and HIWORD are cast to short
    // to get the sign back.
    win32_stand_in::moveMouse(50, 40);  // outside both windows
    win32_stand_in::pumpMessages();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].window, child);
    EXPECT_EQ(static_cast<short>(LOWORD(seen[0].lParam)), -60);
    EXPECT_EQ(static_cast<short>(HIWORD(seen[0].lParam)), -30);
}

TEST_F(WindowStandIn, DoubleClicksOnlyForClassesThatAskAndOnlyInTime) {
    win32_stand_in::moveMouse(115, 75);
    // Three quick clicks on the "Clicks" child give down, up, double click, up, down, up: the
    // second press becomes WM_LBUTTONDBLCLK and the third is plain again. A press after 600 ms is
    // plain too.
    for (int press = 0; press < 3; ++press) {
        win32_stand_in::pressLeftButton();
        win32_stand_in::releaseLeftButton();
        win32_stand_in::pumpMessages();
    }
    win32_stand_in::advanceClock(600);
    win32_stand_in::pressLeftButton();
    win32_stand_in::pumpMessages();
    EXPECT_EQ(messagesOf(child),
              (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                 WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN}));
    seen.clear();
    win32_stand_in::moveMouse(300, 200);  // over the parent, whose class has no double clicks
    // Over the top window, two presses with no release between them both arrive as WM_LBUTTONDOWN,
    // because "Plain" has no CS_DBLCLKS.
    for (int press = 0; press < 2; ++press) win32_stand_in::pressLeftButton();
    win32_stand_in::pumpMessages();
    EXPECT_EQ(messagesOf(top), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(WindowStandIn, DefaultHandlingPassesTheWheelToTheParent) {
    // The child's procedure passes the wheel to DefWindowProcA, which sends it on to the parent.
    // The default answer to WM_ERASEBKGND is 0.
    SendMessageA(child, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(115, 75));
    EXPECT_EQ(messagesOf(top), (std::vector<UINT>{WM_MOUSEWHEEL}));
    EXPECT_EQ(DefWindowProcA(child, WM_ERASEBKGND, 0, 0), 0);
}

TEST_F(WindowStandIn, PointerKeysAndMessageBoxes) {
    // ShowCursor returns the display count after the change: from 0, TRUE gives 1 and FALSE gives
    // 0 again.
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(ShowCursor(FALSE), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    win32_stand_in::setKeyDown(VK_SHIFT, true);
    // A key held down makes GetKeyState negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    POINT at = {0, 0};
    ScreenToClient(child, &at);
    // Screen (0,0) in the child's client area is x −110, the negative of its screen origin.
    EXPECT_EQ(at.x, -110);
    EXPECT_EQ(MessageBoxA(child, "text", "caption", MB_OK), IDOK);
    ASSERT_EQ(win32_stand_in::messageBoxes().size(), 1u);
    EXPECT_EQ(win32_stand_in::messageBoxes()[0].caption, "caption");
}

}  // namespace
#endif
