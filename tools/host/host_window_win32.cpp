// The host window on the real window system, with input through SendInput.
#if defined(_WIN32)
#include "host_window.h"

#include <cstring>

namespace {

// Both registerHostClass and CreateWindowExW use this class name, so a second create after destroy
// finds the class already there.
const wchar_t kHostClass[] = L"VeloscaHostWindow";
// outerSize and create must use the same style, or the client area would not come out at the size
// asked for. WS_CLIPCHILDREN keeps the host's own painting off the editor's child window.
const DWORD kHostStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// One period of the editor's timer; pump turns its tick count into milliseconds with this.
const DWORD kTickMs = 34;
// How many extra timer periods pump may spend draining a queue that never goes idle.
const DWORD kIdleWaitTicks = 3;

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the editor covers the client area
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool registerHostClass() {
    WNDCLASSW windowClass;
    std::memset(&windowClass, 0, sizeof(windowClass));
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kHostClass;
    // An existing class counts as success, so the window can be created again when the editor is
    // reopened.
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The outer size of a window of ours whose client area is width × height.
SIZE outerSize(int width, int height) {
    RECT rect = {0, 0, width, height};
    // Grows the rectangle by the caption and borders of kHostStyle, with no menu and no extended
    // style, matching what CreateWindowExW gets.
    AdjustWindowRectEx(&rect, kHostStyle, FALSE, 0);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void windowSize(HWND window, int& width, int& height) {
    RECT rect = {0, 0, 0, 0};
    // The rectangle starts at zero, so a failed GetClientRect reports 0 × 0.
    GetClientRect(window, &rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

// Dispatches what is waiting; false when nothing was.
bool dispatchOne() {
    MSG message;
    // A null window takes messages for every window of this thread, the plug-in editor's included.
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
    INPUT input;
    std::memset(&input, 0, sizeof(input));
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

void sendKey(WORD virtualKey, DWORD flags) {
    INPUT input;
    std::memset(&input, 0, sizeof(input));
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // The scan code is filled in from the virtual key, so code that reads scan codes sees the same
    // key.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

WORD virtualKey(user_input::Key key) { return key == user_input::kShift ? VK_SHIFT : VK_CONTROL; }

// Absolute mouse coordinates run from 0 to 65535 over the primary screen;
// rounding up makes the platform's scaling land on the very pixel.
LONG normalised(LONG pixel, int screenPixels) {
    // For example, pixel 100 on a 1920-pixel screen gives (6553600 + 1919) / 1920 = 3414, which
    // scales back to pixel 100.
    return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + screenPixels - 1) / screenPixels);
}

}  // namespace

HostWindow::~HostWindow() { destroy(); }

bool HostWindow::create(int width, int height, std::string& error) {
    if (!registerHostClass()) {
        error = "cannot register the host window class";
        return false;
    }
    const SIZE outer = outerSize(width, height);
    window_ = CreateWindowExW(0, kHostClass, L"Velosca", kHostStyle, 40, 40, outer.cx, outer.cy, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_) {
        error = "cannot create the host window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The window is brought to the foreground so that keys sent through SendInput reach it.
    // UpdateWindow paints it before the first capture.
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    UpdateWindow(window_);
    return true;
}

void HostWindow::destroy() {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    // Dispatches what the destruction left in the queue: with zero ticks, pump only drains until
    // the queue is idle or three periods have passed.
    pump(0);
}

// GW_CHILD gives the child at the top of the z-order, which is the editor's window.
HWND HostWindow::editorWindow() const { return window_ ? GetWindow(window_, GW_CHILD) : nullptr; }

bool HostWindow::setClientSize(int width, int height) {
    const SIZE outer = outerSize(width, height);
    // The outer size is computed so the client area ends up at width × height. SWP_NOACTIVATE
    // leaves activation as it was.
    return SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool HostWindow::clientSize(int& width, int& height) const {
    if (!window_) return false;
    windowSize(window_, width, height);
    return true;
}

bool HostWindow::editorSize(int& width, int& height) const {
    const HWND editor = editorWindow();
    if (!editor) return false;
    windowSize(editor, width, height);
    return true;
}

POINT HostWindow::editorToScreen(int x, int y) const {
    POINT point = {x, y};
    ClientToScreen(editorWindow(), &point);
    return point;
}

void HostWindow::focusEditor() {
    SetForegroundWindow(window_);
    // Focus on the editor's window is needed for key and wheel messages to go to it rather than to
    // ours.
    if (const HWND editor = editorWindow()) SetFocus(editor);
}

void HostWindow::pump(int ticks) {
    const DWORD start = GetTickCount();
    const DWORD span = static_cast<DWORD>(ticks) * kTickMs;
    // passed is an unsigned difference, so it stays right when GetTickCount wraps around. When the
    // queue is empty, the wait sleeps until input arrives or the remaining span runs out, so the
    // loop does not spin.
    for (DWORD passed = 0; passed < span; passed = GetTickCount() - start) {
        if (!dispatchOne()) MsgWaitForMultipleObjects(0, nullptr, FALSE, span - passed, QS_ALLINPUT);
    }
    // Then until the queue is idle. A plug-in that keeps feeding its own queue
    // (a drag that puts the pointer back where it already is, on a window
    // system that reports each such call as a move) never lets it be idle:
    // give it a few periods more at most.
    const DWORD limit = span + kIdleWaitTicks * kTickMs;
    while (GetTickCount() - start < limit && dispatchOne()) {
    }
}

RgbaImage HostWindow::captureEditor() const {
    RgbaImage image;
    const HWND editor = editorWindow();
    if (!editor) return image;
    int width = 0, height = 0;
    windowSize(editor, width, height);
    if (width <= 0 || height <= 0) return image;

    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // BitBlt copies from this DC, so the capture is what the editor's client area shows on the
    // screen.
    const HDC screen = GetDC(editor);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && bits) {
        const HGDIOBJ kept = SelectObject(memory, section);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        // Makes sure batched GDI drawing has reached bits before they are read.
        GdiFlush();
        image.width = width;
        image.height = height;
        image.pixels.resize(static_cast<size_t>(width) * height * 4);
        const uint8_t* from = static_cast<const uint8_t*>(bits);
        // The DIB rows are in B, G, R order. They are swapped into RGBA, and alpha is set to 255
        // because BI_RGB leaves that byte unset.
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = from[i + 2];
            image.pixels[i + 1] = from[i + 1];
            image.pixels[i + 2] = from[i];
            image.pixels[i + 3] = 255;
        }
        // The old bitmap is put back before the section is deleted, since a bitmap that is still
        // selected cannot be deleted.
        SelectObject(memory, kept);
    }
    if (section) DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(editor, screen);
    return image;
}

namespace user_input {

bool moveTo(POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // Absolute coordinates are scaled against the primary screen only, through normalised.
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, normalised(screen.x, width), normalised(screen.y, height));
    POINT now;
    // Reports true only when the pointer landed on exactly the asked-for pixel.
    return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
}

void pressLeft() { sendMouse(MOUSEEVENTF_LEFTDOWN); }
void releaseLeft() { sendMouse(MOUSEEVENTF_LEFTUP); }
// A negative delta is cast to DWORD, and mouseData reads it back as a signed wheel amount toward
// the user.
void turnWheel(int delta) { sendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta)); }
void keyDown(Key key) { sendKey(virtualKey(key), 0); }
void keyUp(Key key) { sendKey(virtualKey(key), KEYEVENTF_KEYUP); }

}  // namespace user_input
#endif
