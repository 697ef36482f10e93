// The pointer, mouse capture, the keyboard's state, and the user's mouse input.
#include <cstdlib>

#include "stand_in_state.h"

using namespace win32_stand_in::detail;

namespace {

const HCURSOR arrowCursor = reinterpret_cast<HCURSOR>(0x7F00);
constexpr uint64_t kDoubleClickTime = 500;  // ms, the platform's default
constexpr int kDoubleClickDistance = 2;     // pixels either way

bool contains(State& s, HWND handle, POINT at) {
    Window* w = findWindow(s, handle);
    if (!w || !w->visible || w->destroying) return false;
    const POINT origin = originOf(s, handle);
    return at.x >= origin.x && at.y >= origin.y && at.x < origin.x + w->width && at.y < origin.y + w->height;
}

// The deepest visible window under the point; later windows lie on top.
HWND windowAt(State& s, POINT at) {
    const std::vector<HWND>* candidates = &s.topLevel;
    HWND found = nullptr;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (auto it = candidates->rbegin(); it != candidates->rend(); ++it) {
            if (contains(s, *it, at)) {
                found = *it;
                candidates = &findWindow(s, found)->children;
                deeper = true;
                break;
            }
        }
    }
    return found;
}

WPARAM mouseKeys(State& s) {
    WPARAM keys = 0;
    if (s.leftDown) keys |= MK_LBUTTON;
    if (s.keys[VK_SHIFT]) keys |= MK_SHIFT;
    if (s.keys[VK_CONTROL]) keys |= MK_CONTROL;
    return keys;
}

// With the lock held. A move waiting at the end of the queue already takes the
// pointer's latest position.
void queueInput(State& s, UINT message, int wheelDelta = 0) {
    if (message == WM_MOUSEMOVE && !s.input.empty() && s.input.back().message == WM_MOUSEMOVE) return;
    s.input.push_back({message, s.cursor, s.now, wheelDelta});
}

}  // namespace

namespace win32_stand_in::detail {

bool deliverNextInput() {
    HWND target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    {
        Guard guard(lock());
        State& s = state();
        if (s.input.empty()) return false;
        InputEvent event = s.input.front();
        s.input.pop_front();
        if (event.message == WM_MOUSEMOVE) event.at = s.cursor;
        target = s.capture ? s.capture : windowAt(s, event.at);
        if (!target) return true;
        message = event.message;
        wParam = mouseKeys(s);
        if (message == WM_LBUTTONUP) wParam &= ~static_cast<WPARAM>(MK_LBUTTON);
        if (message == WM_MOUSEWHEEL) {
            // Wheel messages carry the screen position.
            wParam = MAKEWPARAM(wParam, event.wheelDelta);
            lParam = MAKELPARAM(event.at.x, event.at.y);
        } else {
            const POINT origin = originOf(s, target);
            lParam = MAKELPARAM(event.at.x - origin.x, event.at.y - origin.y);
        }
        if (message == WM_LBUTTONDOWN) {
            Window* w = findWindow(s, target);
            const bool second = s.lastPressCounts && s.lastPressWindow == target &&
                                event.time - s.lastPressTime <= kDoubleClickTime &&
                                std::abs(event.at.x - s.lastPressAt.x) <= kDoubleClickDistance &&
                                std::abs(event.at.y - s.lastPressAt.y) <= kDoubleClickDistance;
            if (second && (w->classStyle & CS_DBLCLKS)) message = WM_LBUTTONDBLCLK;
            // The press after a double click starts a new one.
            s.lastPressCounts = !second;
            s.lastPressWindow = target;
            s.lastPressAt = event.at;
            s.lastPressTime = event.time;
        }
    }
    // Without a capture, the window under the pointer chooses its shape first.
    if (message == WM_MOUSEMOVE && !GetCapture()) {
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), 0);
    }
    deliver(target, message, wParam, lParam);
    return true;
}

}  // namespace win32_stand_in::detail

HWND SetCapture(HWND handle) {
    Guard guard(lock());
    HWND previous = state().capture;
    if (findWindow(state(), handle)) state().capture = handle;
    return previous;
}

BOOL ReleaseCapture() {
    Guard guard(lock());
    state().capture = nullptr;
    return TRUE;
}

HWND GetCapture() {
    Guard guard(lock());
    return state().capture;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    Guard guard(lock());
    *point = state().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    Guard guard(lock());
    State& s = state();
    // The platform tells the window under the pointer that it moved, also when
    // it was there already: Wine reports every call as a move.
    s.cursor = {x, y};
    queueInput(s, WM_MOUSEMOVE);
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
    if (!point) return FALSE;
    Guard guard(lock());
    if (!findWindow(state(), handle)) return FALSE;
    const POINT origin = originOf(state(), handle);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int ShowCursor(BOOL show) {
    Guard guard(lock());
    return state().displayCount += show ? 1 : -1;
}

HCURSOR SetCursor(HCURSOR cursor) {
    Guard guard(lock());
    HCURSOR previous = state().cursorShape;
    state().cursorShape = cursor;
    return previous;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return !instance && name == IDC_ARROW ? arrowCursor : nullptr;
}

SHORT GetKeyState(int key) {
    Guard guard(lock());
    return state().keys[key] ? static_cast<SHORT>(-128) : 0;  // high bit set while down
}

namespace win32_stand_in {

void moveMouse(int screenX, int screenY) { SetCursorPos(screenX, screenY); }

void pressLeftButton() {
    Guard guard(lock());
    state().leftDown = true;
    queueInput(state(), WM_LBUTTONDOWN);
}

void releaseLeftButton() {
    Guard guard(lock());
    state().leftDown = false;
    queueInput(state(), WM_LBUTTONUP);
}

void turnWheel(int delta) {
    Guard guard(lock());
    queueInput(state(), WM_MOUSEWHEEL, delta);
}

void discardInput() {
    Guard guard(lock());
    state().input.clear();
}

void setKeyDown(int virtualKey, bool down) {
    Guard guard(lock());
    state().keys[virtualKey] = down;
}

int cursorDisplayCount() {
    Guard guard(lock());
    return state().displayCount;
}

HCURSOR currentCursor() {
    Guard guard(lock());
    return state().cursorShape;
}

}  // namespace win32_stand_in
