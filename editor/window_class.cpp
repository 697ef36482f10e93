#include "window_class.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "editor.h"

const wchar_t kWindowClassName[] = L"VeloscaClass";

namespace {

std::mutex windowsLock;
std::vector<HWND> liveWindows;

std::vector<HWND> windowsNow() {
    std::lock_guard<std::mutex> guard(windowsLock);
    return liveWindows;
}

WNDCLASSW windowClass() {
    WNDCLASSW record = {};
    record.style = CS_DBLCLKS;
    record.lpfnWndProc = Editor::windowProc;
    record.cbClsExtra = 0;
    record.cbWndExtra = 0;
    record.hInstance = nullptr;
    record.hIcon = nullptr;
    record.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    record.hbrBackground = nullptr;
    record.lpszMenuName = nullptr;
    record.lpszClassName = kWindowClassName;
    return record;
}

}  // namespace

void registerWindowClass() {
    const WNDCLASSW record = windowClass();
    if (RegisterClassW(&record)) return;
    // Registered already: by another editor of this load, which serves, or with a
    // procedure that isn't ours (left by an earlier load), which must not create
    // our windows. Registered without a module, the class is the program's.
    WNDCLASSW existing = {};
    if (GetClassInfoW(GetModuleHandleW(nullptr), kWindowClassName, &existing) &&
        existing.lpfnWndProc != Editor::windowProc &&
        UnregisterClassW(kWindowClassName, nullptr)) {
        RegisterClassW(&record);
    }
}

void rememberWindow(HWND window) {
    std::lock_guard<std::mutex> guard(windowsLock);
    liveWindows.push_back(window);
}

void forgetWindow(HWND window) {
    std::lock_guard<std::mutex> guard(windowsLock);
    liveWindows.erase(std::remove(liveWindows.begin(), liveWindows.end(), window), liveWindows.end());
}

void detachEditor(const Editor* editor) {
    for (HWND window : windowsNow()) {
        if (GetWindowLongA(window, GWL_USERDATA) == reinterpret_cast<LONG_PTR>(editor)) {
            SetWindowLongA(window, GWL_USERDATA, 0);
        }
    }
}

void releaseWindowClass() {
    for (HWND window : windowsNow()) {
        // Only the window's own thread may destroy it. Elsewhere the window is
        // left to the default procedure, which lives as long as the platform.
        if (DestroyWindow(window)) continue;
        SetWindowLongA(window, GWL_USERDATA, 0);
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
        SetClassLongA(window, GCL_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
        forgetWindow(window);
    }
    UnregisterClassW(kWindowClassName, nullptr);
}

bool Editor::open(void* ptr) {
    registerWindowClass();
    HWND window = CreateWindowExW(0, kWindowClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, skinBitmap.width(),
                                  skinBitmap.height(), static_cast<HWND>(ptr), nullptr, nullptr, nullptr);
    // No parent, or one that is gone: the host must not believe the editor is
    // up. The registration stays for the next open.
    if (!window) return false;
    windowHandle = window;
    rememberWindow(window);
    // Only now: every message of the creation found no editor.
    SetWindowLongA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window, SW_SHOWNORMAL);
    return true;
}

void Editor::close() {
    // Refused while the window exists; the registration then serves the next open.
    UnregisterClassW(kWindowClassName, nullptr);
}
