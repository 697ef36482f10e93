// The stand-in's own state, shared by its files. One lock guards it all; it is
// never held while a window procedure or timer callback runs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win32_stand_in.h"

namespace win32_stand_in::detail {

struct WindowClass {
    WNDCLASSW record;  // hInstance: the module it belongs to, never null
    int windows = 0;
};

struct TimerState {
    UINT period;
    uint64_t due;
    TIMERPROC callback;
};

struct Window {
    std::wstring className;
    WNDPROC procedure;
    UINT classStyle;
    DWORD style;
    HWND parent;
    std::vector<HWND> children;  // oldest first, so the last is on top
    int x, y, width, height;     // in the parent's client area, or on the screen
    LONG_PTR userData = 0;
    bool visible;
    bool destroying = false;
    bool invalid = false;
    bool erase = false;
    RECT update = {};
    std::map<UINT_PTR, TimerState> timers;
    std::vector<uint8_t> surface;  // width × height B, G, R, A
};

struct InputEvent {
    UINT message;  // WM_MOUSEMOVE takes the pointer's position when it is delivered
    POINT at;
    uint64_t time;
    int wheelDelta;
};

struct BitmapState {
    win32_stand_in::Bitmap bitmap;
    HDC selectedInto = nullptr;
};

enum class DcKind { memory, window, paint };

struct DcState {
    DcKind kind;
    HWND window;
    HGDIOBJ selected;
    RECT clip;
};

struct State {
    std::map<std::wstring, WindowClass> classes;
    std::map<HWND, Window> windows;
    std::vector<HWND> topLevel;  // oldest first
    uintptr_t lastHandle = 0;
    ATOM lastAtom = 0xC000;

    std::vector<win32_stand_in::PostedMessage> posted;  // the record
    std::deque<win32_stand_in::PostedMessage> queue;    // still to be delivered
    std::deque<InputEvent> input;
    uint64_t now = 0;
    bool timerFails = false;
    std::vector<win32_stand_in::MessageBoxShown> boxes;

    HWND capture = nullptr;
    POINT cursor = {0, 0};
    bool leftDown = false;
    HWND lastPressWindow = nullptr;
    POINT lastPressAt = {0, 0};
    uint64_t lastPressTime = 0;
    bool lastPressCounts = false;  // may start a double click
    int displayCount = 0;
    HCURSOR cursorShape = nullptr;
    std::map<int, bool> keys;

    std::map<HGDIOBJ, BitmapState> bitmaps;
    std::map<HDC, DcState> dcs;
    std::vector<win32_stand_in::Blit> blits;
};

// The module handle of the program; a class registered without one belongs to it.
const HINSTANCE programModule = reinterpret_cast<HINSTANCE>(0x400000);

State& state();
std::mutex& lock();
using Guard = std::lock_guard<std::mutex>;

// A new handle value, distinct from every earlier one.
uintptr_t newHandle(State& s);
// With the lock held: the live window, or null.
Window* findWindow(State& s, HWND handle);
POINT originOf(State& s, HWND handle);
// Marks the window's whole client area for repainting.
void invalidateAll(Window& window, bool erase);

// Without the lock: calls the window's procedure (0 when it is gone).
LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// For the message loop in the window files.
bool deliverNextInput();
// For reset: forgets the DCs and blits that belong to windows.
void forgetWindowDcs(State& s, HWND window);

}  // namespace win32_stand_in::detail
