// A top-level window of the host's that holds a plug-in's editor, the user's
// mouse and keys on it, and what it shows on the screen. On Windows these are
// the real window system and real input; natively, the plug-in's stand-in.
#pragma once

#include <windows.h>

#include <string>

#include "png_image.h"

class HostWindow {
public:
    HostWindow() = default;
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // A visible top-level window whose client area is width × height pixels.
    bool create(int width, int height, std::string& error);
    void destroy();

    HWND handle() const { return window_; }
    // The editor's window: the first child of ours, or null.
    HWND editorWindow() const;
    // What a host does for a plug-in's size request.
    bool setClientSize(int width, int height);
    bool clientSize(int& width, int& height) const;
    bool editorSize(int& width, int& height) const;
    // Screen position of a point in the editor window's client area.
    POINT editorToScreen(int x, int y) const;
    // Keys and wheel go to the editor window.
    void focusEditor();

    // Runs the message loop until at least `ticks` periods of the editor's
    // 34 ms timer have passed and the queue is idle.
    void pump(int ticks);
    // The editor window's pixels as they are on the screen.
    RgbaImage captureEditor() const;

private:
    HWND window_ = nullptr;
};

// The user's hand on the mouse and the keyboard.
namespace user_input {

enum Key { kShift, kControl };

// Puts the pointer at a screen position; false when it didn't get there.
bool moveTo(POINT screen);
void pressLeft();
void releaseLeft();
// One wheel turn of delta (120 a notch, positive away from the user).
void turnWheel(int delta);
void keyDown(Key key);
void keyUp(Key key);

}  // namespace user_input
