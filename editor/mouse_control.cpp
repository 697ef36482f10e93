// Mouse control of the parameters: drag a control vertically, turn the wheel
// over it, drag the lower right corner to resize.
#include <algorithm>

#include "editor.h"
#include "velosca.h"

namespace {

// Finer steps with Shift and Ctrl held during a drag.
double dragDivisor(bool ctrl, bool shift) {
    if (ctrl && shift) return 64.0;
    if (ctrl) return 32.0;
    if (shift) return 8.0;
    return 2.0;
}

// By the wheel message's key-state word: finer only with Shift, Ctrl or both
// and no other flag.
double wheelDivisor(WORD keyState) {
    switch (keyState) {
        case MK_SHIFT: return 32.0;
        case MK_CONTROL: return 128.0;
        case MK_CONTROL | MK_SHIFT: return 256.0;
        default: return 8.0;
    }
}

double clampToScale(double t) {
    if (t < 0.0) return 0.0;
    if (t > kMouseValueScale) return kMouseValueScale;
    return t;
}

POINT clientCursor(HWND window) {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window, &at);
    return at;
}

}  // namespace

int Editor::hitTest(int x, int y) const {
    const double width = skinBitmap.width();
    const double height = skinBitmap.height();
    for (int i = 0; i < kMaxControls && controlType[i] != kControlNone; ++i) {
        if (x > width * hitLeft[i] && y > height * hitTop[i] && x < width * hitRight[i] &&
            y < height * hitBottom[i]) {
            return i;
        }
    }
    return -1;
}

void Editor::pressButton(HWND window, int x, int y) {
    GetCursorPos(&savedCursor);
    if (x > kResizeCornerFraction * skinBitmap.width() && y > kResizeCornerFraction * skinBitmap.height()) {
        resizing = true;
        SetCapture(window);
    }
    const int control = hitTest(x, y);
    if (control < 0) return;
    SetCursor(nullptr);
    activeControl = control;
    dragging = true;
    SetCapture(window);
    dragStartY = clientCursor(window).y;
    dragValue = plugin->getParameter(control);
    plugin->beginEdit(control);
}

void Editor::movePointer(HWND window) {
    if (resizing) {
        // Square, following the pointer's x; the size message renders and tells the host.
        const int size = std::max<int>(clientCursor(window).x, kMinEditorSize);
        SetWindowPos(window, nullptr, 0, 0, size, size, SWP_NOMOVE);
    }
    if (dragging) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const double divisor = dragDivisor(ctrl, shift);
        POINT at;
        GetCursorPos(&at);
        const bool away = at.x != savedCursor.x || at.y != savedCursor.y;
        ScreenToClient(window, &at);
        const int dy = dragStartY - at.y;
        dragValue = clampToScale(dy / divisor + dragValue * kMouseValueScale) / kMouseValueScale;
        // Back to where the drag started, so the next move measures only itself.
        // Only from elsewhere: some window systems report every SetCursorPos as
        // a move, and a pointer held still would keep feeding our own queue.
        if (away) SetCursorPos(savedCursor.x, savedCursor.y);
        needsHostUpdate = true;
        editing = true;
        needsRedraw = true;
        plugin->setParameter(activeControl, static_cast<float>(dragValue));
    }
}

void Editor::releaseButton() {
    if (dragging) {
        dragging = false;
        editing = false;
        plugin->endEdit(activeControl);
        ReleaseCapture();
    }
    if (resizing) {
        resizing = false;
        ReleaseCapture();
    }
    ShowCursor(TRUE);
}

void Editor::turnWheel(HWND window, WPARAM wParam, LPARAM lParam) {
    // A running drag owns the value.
    if (dragging) return;
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(window, &at);
    // Over no control the wheel turns the control last used.
    const int control = hitTest(at.x, at.y);
    if (control >= 0) activeControl = control;
    const double divisor = wheelDivisor(LOWORD(wParam));
    const double value = plugin->getParameter(activeControl);
    const double t = clampToScale(static_cast<short>(HIWORD(wParam)) / divisor + value * kMouseValueScale);
    editing = true;
    needsRedraw = true;
    needsHostUpdate = true;
    plugin->setParameter(activeControl, static_cast<float>(t / kMouseValueScale));
}
