// The host window natively: not available yet.
#if !defined(_WIN32)
#include "host_window.h"

HostWindow::~HostWindow() {}
bool HostWindow::create(int, int, std::string& error) {
    error = "no window system in the native build";
    return false;
}
void HostWindow::destroy() {}
HWND HostWindow::editorWindow() const { return nullptr; }
bool HostWindow::setClientSize(int, int) { return false; }
bool HostWindow::clientSize(int&, int&) const { return false; }
bool HostWindow::editorSize(int&, int&) const { return false; }
POINT HostWindow::editorToScreen(int x, int y) const { return {x, y}; }
void HostWindow::focusEditor() {}
void HostWindow::pump(int) {}
RgbaImage HostWindow::captureEditor() const { return {}; }
namespace user_input {
bool moveTo(POINT) { return false; }
void pressLeft() {}
void releaseLeft() {}
void turnWheel(int) {}
void keyDown(Key) {}
void keyUp(Key) {}
}  // namespace user_input
#endif
