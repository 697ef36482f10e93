// The host window natively: on the plug-in's stand-in window system, which the
// host program carries and exports (see tools/CMakeLists.txt), so that the
// plug-in library's calls reach the same windows, as USER32 is one per process.
// Its clock moves only when we advance it; input goes through its queue.
#if !defined(_WIN32)
#include "host_window.h"

#include "stand_in_state.h"
#include "win32_stand_in.h"

namespace {

const wchar_t kHostClass[] = L"VeloscaHostWindow";
const uint64_t kTickMs = 34;

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HostWindow::~HostWindow() { destroy(); }

bool HostWindow::create(int width, int height, std::string& error) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.lpszClassName = kHostClass;
    RegisterClassW(&windowClass);  // fails harmlessly when registered before
    window_ = CreateWindowExW(0, kHostClass, L"Velosca", WS_VISIBLE, 40, 40, width, height, nullptr, nullptr,
                              nullptr, nullptr);
    if (!window_) error = "cannot create the host window";
    return window_ != nullptr;
}

void HostWindow::destroy() {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    win32_stand_in::pumpMessages();
}

// The stand-in has no GetWindow: its own record of the window's children serves.
HWND HostWindow::editorWindow() const {
    using namespace win32_stand_in::detail;
    Guard guard(lock());
    Window* window = findWindow(state(), window_);
    return window && !window->children.empty() ? window->children.front() : nullptr;
}

bool HostWindow::setClientSize(int width, int height) {
    return SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) != 0;
}

static bool windowSize(HWND window, int& width, int& height) {
    RECT rect = {};
    if (!window || !GetClientRect(window, &rect)) return false;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return true;
}

bool HostWindow::clientSize(int& width, int& height) const { return windowSize(window_, width, height); }

bool HostWindow::editorSize(int& width, int& height) const { return windowSize(editorWindow(), width, height); }

POINT HostWindow::editorToScreen(int x, int y) const {
    const POINT origin = win32_stand_in::screenOrigin(editorWindow());
    return {origin.x + x, origin.y + y};
}

void HostWindow::focusEditor() {}

void HostWindow::pump(int ticks) {
    win32_stand_in::pumpMessages();
    win32_stand_in::advanceClock(static_cast<uint64_t>(ticks) * kTickMs);
    win32_stand_in::pumpMessages();
}

RgbaImage HostWindow::captureEditor() const {
    RgbaImage image;
    const HWND editor = editorWindow();
    if (!editor) return image;
    const win32_stand_in::Surface surface = win32_stand_in::screenPixels(editor);
    image.width = surface.width;
    image.height = surface.height;
    image.pixels.resize(surface.pixels.size());
    for (size_t i = 0; i + 3 < surface.pixels.size(); i += 4) {
        image.pixels[i] = surface.pixels[i + 2];
        image.pixels[i + 1] = surface.pixels[i + 1];
        image.pixels[i + 2] = surface.pixels[i];
        image.pixels[i + 3] = 255;  // the screen is opaque
    }
    return image;
}

namespace user_input {

bool moveTo(POINT screen) {
    win32_stand_in::moveMouse(screen.x, screen.y);
    POINT now = {};
    return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
}

void pressLeft() { win32_stand_in::pressLeftButton(); }
void releaseLeft() { win32_stand_in::releaseLeftButton(); }
void turnWheel(int delta) { win32_stand_in::turnWheel(delta); }
void keyDown(Key key) { win32_stand_in::setKeyDown(key == kShift ? VK_SHIFT : VK_CONTROL, true); }
void keyUp(Key key) { win32_stand_in::setKeyDown(key == kShift ? VK_SHIFT : VK_CONTROL, false); }

}  // namespace user_input
#endif
