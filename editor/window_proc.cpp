// The editor window's procedure and its window-side steps: the redraw timer,
// painting, the tick and resizing.
#include <algorithm>
#include <exception>
#include <utility>

#include "editor.h"
#include "velosca.h"
#include "window_class.h"

LRESULT CALLBACK Editor::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) try {
    Editor* editor = editorOf(window);
    switch (message) {
        case WM_CREATE:
            startRedrawTimer(window);
            break;
        case WM_DESTROY:
            stopRedrawTimer(window);
            forgetWindow(window);
            break;
        case WM_SIZE:
            if (editor) editor->resizeTo(window, LOWORD(lParam));
            break;
        case WM_PAINT:
            if (!editor) break;
            editor->paint(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the bitmap covers the window; erasing first would only flicker
        case WM_TIMER:
            if (editor) editor->tick(window);
            return 0;
        case WM_LBUTTONDOWN:
            if (editor) {
                editor->pressButton(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            }
            break;
        case WM_MOUSEMOVE:
            if (editor) editor->movePointer(window);
            break;
        case WM_LBUTTONUP:
            if (editor) editor->releaseButton();
            break;
        case WM_MOUSEWHEEL:
            if (editor) editor->turnWheel(window, wParam, lParam);
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
} catch (...) {
    // Nothing may unwind through the platform's dispatcher.
    return 0;
}

Editor* Editor::editorOf(HWND window) {
    // Null until open has stored it, and again once the editor is gone.
    return reinterpret_cast<Editor*>(GetWindowLongA(window, GWL_USERDATA));
}

void Editor::startRedrawTimer(HWND window) {
    if (!SetTimer(window, kRedrawTimerId, kRedrawIntervalMs, nullptr)) {
        MessageBoxA(window, "Could not SetTimer()!", "Error", MB_ICONEXCLAMATION | MB_OK);
    }
}

void Editor::stopRedrawTimer(HWND window) { KillTimer(window, kRedrawTimerId); }

void Editor::resizeTo(HWND window, int width) {
    const int size = std::max(width, kMinEditorSize);
    // When the rendering can't be made the last one stays, and the host is
    // asked for its size.
    renderAtSize(size, size);
    HDC dc = GetDC(window);
    copyBitmapTo(dc);
    ReleaseDC(window, dc);
    resizeHost(skinBitmap.width(), skinBitmap.height());
}

void Editor::paint(HWND window) {
    PAINTSTRUCT paintCycle;
    HDC dc = BeginPaint(window, &paintCycle);
    copyBitmapTo(dc);
    EndPaint(window, &paintCycle);
}

void Editor::tick(HWND window) {
    // Cleared before the render: a knob turned meanwhile is drawn by a later tick.
    if (!needsRedraw.exchange(false)) return;
    InvalidateRect(window, nullptr, FALSE);
    // A render that failed for lack of memory is tried again on a later tick.
    if (!renderAtSize(skinBitmap.width(), skinBitmap.height())) needsRedraw = true;
    paint(window);
    if (needsHostUpdate) {
        needsHostUpdate = false;
        plugin->updateDisplay();
    }
}

bool Editor::renderAtSize(int width, int height) {
    SvgBitmap image;
    try {
        image = renderSkin(width, height);
    } catch (const std::exception&) {
        return false;  // no memory for the pixels: bad_alloc, or a length past what the library can index
    }
    if (image.isNull()) return false;
    // Made before the old one goes, so a failure leaves the last rendering whole.
    HBITMAP next = CreateBitmap(image.width(), image.height(), 1, 32, image.data());
    if (!next) return false;
    skinBitmap = std::move(image);
    DeleteObject(bitmapHandle);
    bitmapHandle = next;
    return true;
}

void Editor::copyBitmapTo(HDC dc) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ kept = SelectObject(memory, bitmapHandle);
    BitBlt(dc, 0, 0, skinBitmap.width(), skinBitmap.height(), memory, 0, 0, SRCCOPY);
    SelectObject(memory, kept);
    DeleteDC(memory);
}

bool Editor::resizeHost(int width, int height) { return hostEffect->sizeWindow(width, height); }
