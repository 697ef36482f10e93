// A host window on the stand-in's screen, a plug-in, and its editor opened
// into that window through the dispatcher, as a host does.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "editor.h"
#include "test_host.h"
#include "win32_stand_in.h"

struct HostMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<HostMessage>& hostMessages() {
    static std::vector<HostMessage> received;
    return received;
}

inline LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    hostMessages().push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// The host's calls of one kind, oldest first.
inline std::vector<RecordedHostCall> hostCalls(VstInt32 opcode) {
    std::vector<RecordedHostCall> found;
    for (const RecordedHostCall& call : test_host::calls()) {
        if (call.opcode == opcode) found.push_back(call);
    }
    return found;
}

class EditorWindow : public ::testing::Test {
protected:
    // Where the host's window lies on the screen.
    static constexpr int kHostX = 300;
    static constexpr int kHostY = 200;

    EditorWindow() {
        win32_stand_in::reset();
        hostMessages().clear();
        WNDCLASSW hostClass = {};
        hostClass.lpfnWndProc = hostWindowProc;
        hostClass.lpszClassName = L"TestHostFrame";
        RegisterClassW(&hostClass);
        host = CreateWindowExW(0, L"TestHostFrame", L"", WS_OVERLAPPED | WS_VISIBLE, kHostX, kHostY, 900, 700,
                               nullptr, nullptr, nullptr, nullptr);
        test_host::reset();
    }

    ~EditorWindow() override {
        // The host's window goes before the plug-in, as hosts close.
        win32_stand_in::reset();
    }

    VstIntPtr dispatch(VstInt32 opcode, void* ptr = nullptr) {
        return plugin.getAeffect()->dispatcher(plugin.getAeffect(), opcode, 0, 0, ptr, 0.0f);
    }

    // effEditOpen into the host's window; the editor's window, shown and painted.
    HWND openEditor() {
        EXPECT_EQ(dispatch(effEditOpen, host), 1);
        win32_stand_in::pumpMessages();
        return editor().windowHandle;
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(editor().windowHandle, message, wParam, lParam);
    }

    // The pointer to a client point of the editor window.
    void pointAt(int x, int y) {
        const POINT origin = win32_stand_in::screenOrigin(editor().windowHandle);
        SetCursorPos(origin.x + x, origin.y + y);
        // These tests deliver the mouse messages themselves.
        win32_stand_in::discardInput();
    }

    // A press at a client point, as the platform delivers it.
    void pressAt(int x, int y) {
        pointAt(x, y);
        send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }

    void releaseAt(int x, int y) { send(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

    // A move of the pointer to a client point, delivered at once.
    void moveTo(int x, int y) {
        pointAt(x, y);
        send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        win32_stand_in::discardInput();  // the pointer put back
    }

    // Tests may give the plug-in another editor.
    Editor& editor() const { return *plugin.guiEditor; }

    VeloscaProbe plugin;
    HWND host = nullptr;
};
