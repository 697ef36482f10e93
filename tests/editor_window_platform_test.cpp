// The editor window against the platform at hand: the real USER32 and GDI32
// in the Windows build, the stand-in natively. Both must agree.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "editor.h"
#include "test_host.h"
#include "window_class.h"
#if !defined(_WIN32)
#include "win32_stand_in.h"
#endif

namespace {

// Host window procedure that leaves every message to the default one;
// AClassLeftWithAnotherProcedureIsReplaced also uses it as the foreign procedure of a left-over
// VeloscaClass.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The windows there are: on Windows this thread's, top-level ones with all
// that they hold.
#if defined(_WIN32)
BOOL CALLBACK countWindow(HWND, LPARAM count) {
    // The LPARAM is the address of windowCount's counter, passed through both enumerations;
    // returning TRUE keeps the enumeration going.
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}
BOOL CALLBACK countWindowAndChildren(HWND window, LPARAM count) {
    countWindow(window, count);
    // EnumThreadWindows reaches only top-level windows, so each one's children and their
    // descendants are counted here as well.
    EnumChildWindows(window, countWindow, count);
    return TRUE;
}
size_t windowCount() {
    size_t count = 0;
    // The count covers the host frames and editor children that this thread's tests create, so a
    // failed open that left a window behind would show as a difference.
    EnumThreadWindows(GetCurrentThreadId(), countWindowAndChildren, reinterpret_cast<LPARAM>(&count));
    return count;
}
#else
size_t windowCount() { return win32_stand_in::liveWindowCount(); }
#endif

class PlatformWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test_host::reset();
        WNDCLASSW hostClass = {};
        hostClass.lpfnWndProc = hostProc;
        hostClass.lpszClassName = L"VeloscaTestHost";
        // Registration fails harmlessly when an earlier test in the same process already
        // registered the class; creation only needs it to exist.
        RegisterClassW(&hostClass);  // or already there
        host = CreateWindowExW(0, L"VeloscaTestHost", L"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 700, 700, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(host, nullptr);
    }
    // Tests may destroy the host themselves, hence the IsWindow check; destroying it also takes
    // the editor's child window with it.
    void TearDown() override {
        if (IsWindow(host)) DestroyWindow(host);
        // As UnloadLeavesNoWindowAndNoClass expects, this leaves no editor window and no
        // VeloscaClass, so each test starts without a registration.
        releaseWindowClass();
    }

    static HWND open(VeloscaProbe& plugin, HWND parent) {
        // EXPECT rather than ASSERT, so a failed open still returns the editor's handle, possibly
        // null, for the caller to check.
        EXPECT_EQ(plugin.getAeffect()->dispatcher(plugin.getAeffect(), effEditOpen, 0, 0, parent, 0.0f), 1);
        return plugin.guiEditor->windowHandle;
    }
    static void close(VeloscaProbe& plugin) {
        plugin.getAeffect()->dispatcher(plugin.getAeffect(), effEditClose, 0, 0, nullptr, 0.0f);
    }
    // True only when the class exists with Editor::windowProc as its procedure; a class of that
    // name with any other procedure counts as absent.
    static bool classRegistered() {
        WNDCLASSW found;
        // A class registered without a module belongs to the program's.
        return GetClassInfoW(GetModuleHandleW(nullptr), L"VeloscaClass", &found) &&
               found.lpfnWndProc == &Editor::windowProc;
    }

    HWND host = nullptr;
};

TEST_F(PlatformWindow, OpenResizeCloseAndTheHostsDestruction) {
    VeloscaProbe plugin;
    Editor& editor = *plugin.guiEditor;
    HWND window = open(plugin, host);
    ASSERT_TRUE(IsWindow(window));
    // The window is created by the editor itself, so the base editor's open state stays false.
    EXPECT_FALSE(editor.isOpen());
    // The window carries the editor's address in its user data; messages find their editor through
    // it.
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&editor));
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 400);
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0), 1);

    test_host::reset();
    // A 250 x 300 request: the skin follows the width and stays square, and the last host call
    // asks for 250 in its index.
    SetWindowPos(window, nullptr, 0, 0, 250, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(editor.skinBitmap.width(), 250);
    EXPECT_EQ(editor.skinBitmap.height(), 250);
    ASSERT_FALSE(test_host::calls().empty());
    EXPECT_EQ(test_host::calls().back().opcode, audioMasterSizeWindow);
    EXPECT_EQ(test_host::calls().back().index, 250);
    // A 60 x 60 size message yields 100, the smallest side the skin takes.
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(60, 60));
    EXPECT_EQ(editor.skinBitmap.width(), 100);

    // The first close leaves the class registered while the window exists; only after the host's
    // destruction takes the child does a second close remove it.
    close(plugin);
    EXPECT_TRUE(classRegistered());
    EXPECT_TRUE(DestroyWindow(host));
    EXPECT_FALSE(IsWindow(window));
    close(plugin);
    EXPECT_FALSE(classRegistered());
}

TEST_F(PlatformWindow, OpenWithoutAUsableParentFailsAndLeavesNoWindow) {
    HWND gone = CreateWindowExW(0, L"VeloscaTestHost", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));
    VeloscaProbe plugin;
    const size_t before = windowCount();
    // Both a null parent and a destroyed one must make the dispatcher return 0, leave windowHandle
    // null and leave no window behind.
    for (HWND parent : {HWND{nullptr}, gone}) {
        EXPECT_EQ(plugin.getAeffect()->dispatcher(plugin.getAeffect(), effEditOpen, 0, 0, parent, 0.0f), 0)
            << "parent " << parent;
        EXPECT_EQ(plugin.guiEditor->windowHandle, nullptr);
        EXPECT_EQ(windowCount(), before);
    }
    // The registration left behind serves the next open.
    HWND window = open(plugin, host);
    ASSERT_TRUE(IsWindow(window));
    // Exactly one new window: the editor's child.
    EXPECT_EQ(windowCount(), before + 1);
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(plugin.guiEditor));
    EXPECT_TRUE(classRegistered());
}

TEST_F(PlatformWindow, AnEditorDeletedBeforeItsWindowIsNeverReached) {
    auto plugin = std::make_unique<VeloscaProbe>();
    HWND window = open(*plugin, host);
    // Deleting the plug-in deletes its editor while the window remains a child of the host.
    plugin.reset();
    // Cleared user data means later messages find no editor and must not reach freed memory.
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), 0);
    // Timer, size and press messages are all sent to the orphaned window; the timer is answered
    // with 0.
    EXPECT_EQ(SendMessageA(window, WM_TIMER, 1, 0), 0);
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 300));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(61, 125));
    EXPECT_TRUE(DestroyWindow(host));
}

TEST_F(PlatformWindow, UnloadLeavesNoWindowAndNoClass) {
    VeloscaProbe plugin;
    HWND window = open(plugin, host);
    close(plugin);
    // Close and release together remove both the child window and the class but leave the host
    // alive; a later open registers the class again.
    releaseWindowClass();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindow(host));
    EXPECT_FALSE(classRegistered());
    HWND again = open(plugin, host);
    EXPECT_TRUE(IsWindow(again));
    EXPECT_TRUE(classRegistered());
}

TEST_F(PlatformWindow, AClassLeftWithAnotherProcedureIsReplaced) {
    // As an earlier load of the library could have left it.
    WNDCLASSW leftOver = {};
    // hostProc stands in for any procedure other than the editor's; open must re-register the
    // class so classRegistered sees Editor::windowProc.
    leftOver.lpfnWndProc = hostProc;
    leftOver.lpszClassName = L"VeloscaClass";
    ASSERT_TRUE(RegisterClassW(&leftOver));
    VeloscaProbe plugin;
    HWND window = open(plugin, host);
    EXPECT_TRUE(classRegistered());
    EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(plugin.guiEditor));
    // The window created after the replacement answers erase with 1 and carries the editor, so it
    // uses the editor's procedure.
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0), 1);
}

}  // namespace
