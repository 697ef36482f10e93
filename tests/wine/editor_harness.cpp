/*
 * Drives a loaded plug-in's editor through a plug-in host and a window, step by step as a user
 * would. load opens the library and routes the plug-in's window-size requests to the window;
 * openEditor asks the editor for its rectangle, makes a window that size and opens the editor in
 * it; unload undoes both. Each input step sends one input through user_input and pumps one tick,
 * while gestures and parameter changes pump four so redraws land. Host-call counts start at mark_,
 * and check tallies failures in a file-level counter that failedChecks reports.
 */
#include "editor_harness.h"

#include <cstdio>

#include "png_image.h"

namespace {

// Tick counts handed to window_.pump.
const int kStepTicks = 1;    // after each input step
const int kSettleTicks = 4;  // after a whole gesture: every redraw is on the screen
int failures = 0;

int editorMoves = 0;
WNDPROC editorProcedure = nullptr;

// Stands in front of the editor's own procedure while moves are counted.
LRESULT CALLBACK countingMoves(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // editorProcedure must already hold the editor's previous procedure, since every message is
    // forwarded to it.
    if (message == WM_MOUSEMOVE) ++editorMoves;
    return CallWindowProcW(editorProcedure, window, message, wParam, lParam);
}

}  // namespace

void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

int failedChecks() { return failures; }

bool EditorHarness::load(const std::string& dllPath) {
    std::string error;
    if (!host_.open(dllPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // Size requests from the plug-in resize the window's client area. unload clears this handler
    // before closing, so it never outlives this harness.
    PluginHost::onSizeWindow([this](int width, int height) { return window_.setClientSize(width, height); });
    return true;
}

bool EditorHarness::openEditor() {
    int width = 0, height = 0;
    std::string error;
    if (!reportedSize(width, height) || !window_.create(width, height, error)) {
        std::fprintf(stderr, "no window for the editor: %s\n", error.c_str());
        return false;
    }
    host_.dispatch(effEditOpen, 0, 0, window_.handle());
    open_ = true;
    window_.focusEditor();
    window_.pump(kSettleTicks);
    // Success means the editor made its own window inside the harness window.
    return window_.editorWindow() != nullptr;
}

void EditorHarness::closeEditor() {
    if (open_) host_.dispatch(effEditClose);
    open_ = false;
    window_.destroy();
}

void EditorHarness::unload() {
    closeEditor();
    PluginHost::onSizeWindow(nullptr);
    host_.close();
}

float EditorHarness::value(int index) const {
    AEffect* effect = host_.effect();
    return effect->getParameter(effect, index);
}

void EditorHarness::setValue(int index, float value) {
    AEffect* effect = host_.effect();
    effect->setParameter(effect, index, value);
    settle();
}

bool EditorHarness::reportedSize(int& width, int& height) {
    ERect* rect = nullptr;
    // effEditGetRect hands back a pointer to the plug-in's rectangle. A zero answer or a null
    // pointer counts as no size; for example, left 0 and right 400 give a width of 400.
    if (!host_.dispatch(effEditGetRect, 0, 0, &rect) || !rect) return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}

POINT EditorHarness::screenPoint(SkinPoint point) const {
    int width = 0, height = 0;
    window_.editorSize(width, height);
    // Skin points lie in a 400-unit square scaled to the editor's actual size. At 250 px wide, x
    // 200 maps to 125, truncated toward zero.
    return window_.editorToScreen(static_cast<int>(point.x * width / 400.0), static_cast<int>(point.y * height / 400.0));
}

void EditorHarness::holdKeys(Keys keys) {
    if (keys & kShiftKey) user_input::keyDown(user_input::kShift);
    if (keys & kControlKey) user_input::keyDown(user_input::kControl);
    window_.pump(kStepTicks);
}

void EditorHarness::releaseKeys(Keys keys) {
    // Keys are released in the reverse of the order holdKeys pressed them.
    if (keys & kControlKey) user_input::keyUp(user_input::kControl);
    if (keys & kShiftKey) user_input::keyUp(user_input::kShift);
    window_.pump(kStepTicks);
}

bool EditorHarness::moveTo(POINT screen) {
    const bool there = user_input::moveTo(screen);
    window_.pump(kStepTicks);
    return there;
}

void EditorHarness::press() {
    user_input::pressLeft();
    window_.pump(kStepTicks);
}

void EditorHarness::release() {
    user_input::releaseLeft();
    window_.pump(kStepTicks);
}

void EditorHarness::turnWheel(int delta) {
    user_input::turnWheel(delta);
    window_.pump(kStepTicks);
}

void EditorHarness::settle() { window_.pump(kSettleTicks); }

int EditorHarness::editorMovesDuring(int ticks) {
    const HWND editor = window_.editorWindow();
    editorMoves = 0;
    // The editor window's procedure is swapped for countingMoves only while the ticks are pumped,
    // then put back. The returned old procedure is what countingMoves forwards to.
    editorProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingMoves)));
    window_.pump(ticks);
    SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editorProcedure));
    return editorMoves;
}

int EditorHarness::callsSinceMark(VstInt32 opcode, VstInt32 index) const {
    const auto& calls = PluginHost::calls();
    int count = 0;
    for (size_t i = mark_; i < calls.size(); ++i) {
        // A negative index counts the opcode at any index.
        if (calls[i].opcode == opcode && (index < 0 || calls[i].index == index)) ++count;
    }
    return count;
}

bool EditorHarness::lastSizeRequest(int& width, int& height) const {
    const auto& calls = PluginHost::calls();
    // Walks back from the newest call down to mark_, so the latest audioMasterSizeWindow wins. Its
    // width is in index and its height in value.
    for (size_t i = calls.size(); i-- > mark_;) {
        if (calls[i].opcode == audioMasterSizeWindow) {
            width = calls[i].index;
            height = static_cast<int>(calls[i].value);
            return true;
        }
    }
    return false;
}

RgbaImage EditorHarness::screenshot(const std::string& folder, const std::string& name) {
    RgbaImage image = window_.captureEditor();
    const std::string path = folder + "/" + name + ".png";
    // An empty capture counts as a failed check; the image is returned either way.
    check(!image.pixels.empty() && writePng(path, image), "screenshot saved: " + path);
    return image;
}
